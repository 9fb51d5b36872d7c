-- Bank desk: the modules whose rights the bank window, the pay-in slip and the bank
-- reconciliation check.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.05.01.01', 'Save Bank Payment', 'BtnSave', 'FBank', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.05.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.05.02.01', 'Save Bank Receipt', 'BtnSave', 'FBank', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.05.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.08.01.01', 'Delete Pay-in-Slip', 'BtnDelete', 'FChequePayinslip', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.08.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.08.01.02', 'Print Pay-in-Slip', 'BtnPrint', 'FChequePayinslip', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.08.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.08.01.03', 'Save Pay-in-Slip', 'BtnUpdate', 'FChequePayinslip', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.08.01.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.06.01', 'Delete Bank Reconcilation', 'CmdDelete', 'FBankReconcile', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.06.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.06.02', 'Save Bank Reconcilation', 'CmdSave', 'FBankReconcile', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.06.02');
