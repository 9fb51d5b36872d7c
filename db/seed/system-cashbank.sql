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
-- Bank desk: saving bank vouchers with VAT lines, the pay-in slip's commands and the bank
-- reconciliation's delete and save.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.05.01.01', 'Save Bank Payment', 'BtnSave', 'FBank', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.05.02.01', 'Save Bank Receipt', 'BtnSave', 'FBank', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.01.01', 'Delete Pay-in-Slip', 'BtnDelete', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.01.02', 'Print Pay-in-Slip', 'BtnPrint', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.01.03', 'Save Pay-in-Slip', 'BtnUpdate', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.06.01', 'Delete Bank Reconcilation', 'CmdDelete', 'FBankReconcile', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.06.02', 'Save Bank Reconcilation', 'CmdSave', 'FBankReconcile', '');
