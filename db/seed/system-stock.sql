-- Rights of the product record: a new product and a change to a stored one.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.02.01', 'New Product', '', 'FInvRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.02.02', 'Change Product', '', 'FInvRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.02.02');
-- Rights of stock transfers: delete, new, change; inwards and outwards.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.04.01', 'Delete Stock Inwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.04.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.04.02', 'New Stock Inwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.04.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.04.03', 'Change Stock Inwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.04.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.05.01', 'Delete Stock Outwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.05.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.05.02', 'New Stock Outwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.05.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.05.03', 'Change Stock Outwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.05.03');
