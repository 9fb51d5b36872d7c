-- The commission claim's and the card settlement's rights (see db/seed/system-supplier.sql).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.16.01', 'Delete Travel Commission', '', 'FTravelCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.16.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.16.02', 'Hold Travel Commission', '', 'FTravelCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.16.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.16.03', 'Save Travel Commission', '', 'FTravelCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.16.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.07.03.01', 'Save Credit Card Reconciliation', '', 'FCreditRecon', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.03.01');
