-- Rights of the supplier bill: the bill list's branch, deleting a bill, saving a new one and saving
-- a stored one again.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.03', 'Purchase', '', 'FPurchFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.03.01', 'Delete Supplier Bill', '', 'FPurchFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.03.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.03.02', 'New Supplier Bill', '', 'FPurchFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.03.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.03.03', 'Change Supplier Bill', '', 'FPurchFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.03.03');
-- Rights of the BSP bill: Delete, Hold and Save.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.13.02.01', 'Delete BSP Bill', '', 'FBSPReconcile', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.13.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.13.02.02', 'Hold BSP Bill', '', 'FBSPReconcile', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.13.02.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.13.02.03', 'Save BSP Bill', '', 'FBSPReconcile', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.13.02.03');
-- Rights of the commission claim (Delete, Hold, Save) and of the card-terminal settlement's Save.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.16.01', 'Delete Travel Commission', '', 'FTravelCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.16.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.16.02', 'Hold Travel Commission', '', 'FTravelCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.16.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.16.03', 'Save Travel Commission', '', 'FTravelCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.16.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.07.03.01', 'Save Credit Card Reconciliation', '', 'FCreditRecon', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.03.01');
