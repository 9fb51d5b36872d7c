-- Receipts, payments, bank and cards: the modules whose rights the cash voucher window checks
-- before a save, by the mode it was opened in (customers, suppliers, nominal accounts).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.07', 'Customer Receipts and Payments', '', 'FAgeIng', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.07.02', 'Save Customer Cash Voucher', 'BtnSave', 'FTran', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.06', 'Supplier Receipts and Payments', '', 'FAgeIng', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.06.02', 'Save Supplier Cash Voucher', 'BtnSave', 'FTran', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04.05', 'Nominal Transactions', '', 'FTran', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04.05.02', 'Save Nominal Voucher', 'BtnSave', 'FTran', '');
-- Petty cash: deleting and saving a voucher, and the box setup.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('06.01.01', 'Delete Petty Cash Voucher', 'BtnDelete', 'FPettyCash', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('06.01.02', 'Save Petty Cash Voucher', 'BtnSave', 'FPettyCash', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('06.02', 'Petty Cash Setup', '', 'FPettycashsetup', '');
-- Corrections: saving an advance allocation (and its Delete button), Delete Transaction by side
-- (the same modules as the voucher windows' delete, so seeded only when missing), and the
-- write-off of price differences.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.06', 'Customer Advance Allocation', '', 'FAllocation', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.06.01', 'Delete Customer Allocation', 'BtnDelete', 'FAllocation', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.06.02', 'Save Customer Allocation', 'BtnSave', 'FAllocation', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.05', 'Supplier Advance Allocation', '', 'FAllocation', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.05.01', 'Delete Supplier Allocation', 'BtnDelete', 'FAllocation', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.05.02', 'Save Supplier Allocation', 'BtnSave', 'FAllocation', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '02.07.01', 'Delete Customer Transaction', 'BtnDelete', 'FDelete', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.07.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '03.06.01', 'Delete Supplier Transaction', 'BtnDelete', 'FDelete', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.06.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.08', 'Customer Write Off', '', 'FWriteOff', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.08', 'Supplier Write Off', '', 'FWriteOffSupp', '');
