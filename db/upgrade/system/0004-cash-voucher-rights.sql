-- The modules whose rights the cash voucher window checks before a save.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.07', 'Customer Receipts and Payments', '', 'FAgeIng', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.07');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.07.02', 'Save Customer Cash Voucher', 'BtnSave', 'FTran', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.07.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.06', 'Supplier Receipts and Payments', '', 'FAgeIng', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.06');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.06.02', 'Save Supplier Cash Voucher', 'BtnSave', 'FTran', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.06.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '04.05', 'Nominal Transactions', '', 'FTran', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '04.05');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '04.05.02', 'Save Nominal Voucher', 'BtnSave', 'FTran', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '04.05.02');
