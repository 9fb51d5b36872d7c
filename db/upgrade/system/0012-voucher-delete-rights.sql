-- The modules whose rights the voucher window and the receipts and payments window check
-- before deleting a voucher.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.07.01', 'Delete Customer Voucher', 'BtnDelete', 'FTran', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.07.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.06.01', 'Delete Supplier Voucher', 'BtnDelete', 'FTran', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.06.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '04.05.01', 'Delete Nominal Voucher', 'BtnDelete', 'FTran', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '04.05.01');
