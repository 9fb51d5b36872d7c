-- Corrections: the modules whose rights the advance allocation, Delete Transaction and the
-- write-off windows check.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.06', 'Customer Advance Allocation', '', 'FAllocation', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.06');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.06.01', 'Delete Customer Allocation', 'BtnDelete', 'FAllocation', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.06.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.06.02', 'Save Customer Allocation', 'BtnSave', 'FAllocation', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.06.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.05', 'Supplier Advance Allocation', '', 'FAllocation', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.05');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.05.01', 'Delete Supplier Allocation', 'BtnDelete', 'FAllocation', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.05.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.05.02', 'Save Supplier Allocation', 'BtnSave', 'FAllocation', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.05.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.07.01', 'Delete Customer Transaction', 'BtnDelete', 'FDelete', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.07.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.06.01', 'Delete Supplier Transaction', 'BtnDelete', 'FDelete', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.06.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.08', 'Customer Write Off', '', 'FWriteOff', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.08');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.08', 'Supplier Write Off', '', 'FWriteOffSupp', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.08');
