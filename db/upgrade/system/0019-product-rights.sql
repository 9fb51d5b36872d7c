-- The product record's rights (see db/seed/system-stock.sql).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.02.01', 'New Product', '', 'FInvRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.02.02', 'Change Product', '', 'FInvRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.02.02');
