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
-- Deleting a voucher from the voucher window and from the receipts and payments window.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.07.01', 'Delete Customer Voucher', 'BtnDelete', 'FTran', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.06.01', 'Delete Supplier Voucher', 'BtnDelete', 'FTran', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04.05.01', 'Delete Nominal Voucher', 'BtnDelete', 'FTran', '');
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
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.09', 'Customer Write Off', '', 'FWriteOff', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.08', 'Supplier Write Off', '', 'FWriteOffSupp', '');
-- Card payments: the processor and card type windows and their rights, and the card dialog's
-- catalogue messages.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07', 'Credit Cards', '', 'FList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07.01', 'Credit Card Processors', '', 'FCreditCard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.07.01.01', 'Delete Credit Card Processor', 'BtnDelete', 'FCreditCard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.07.01.02', 'Save Credit Card Processor', 'BtnSave', 'FCreditCard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07.02', 'Credit Card Types', '', 'FCard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.07.02.01', 'Save Credit Card Type', 'BtnSave', 'FCard', '');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES (7, 'EN', 'Invalid date', 'Invalid Date', 'Information', 'T');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES (86, 'EN', 'Card payment without processor', 'Please select the Credit Card (PDQ)', 'Information', 'T');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES (87, 'EN', 'Card payment without party', 'Please select the Customer or Supplier', 'Information', 'T');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES (88, 'EN', 'Card payment without card type', 'Please select the Card Type', 'Information', 'T');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES (89, 'EN', 'Card payment without amount', 'Please enter the Amount', 'Information', 'T');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES (90, 'EN', 'Card amount differs from the voucher', 'The Card Amount must equal the Amount of the Receipt or Payment', 'Information', 'T');
-- Bank desk: saving bank vouchers with VAT lines, the pay-in slip's commands and the bank
-- reconciliation's delete and save.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.05.01.01', 'Save Bank Payment', 'BtnSave', 'FBank', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.05.02.01', 'Save Bank Receipt', 'BtnSave', 'FBank', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.01.01', 'Delete Pay-in-Slip', 'BtnDelete', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.01.02', 'Print Pay-in-Slip', 'BtnPrint', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.01.03', 'Save Pay-in-Slip', 'BtnUpdate', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.06.01', 'Delete Bank Reconcilation', 'CmdDelete', 'FBankReconcile', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.06.02', 'Save Bank Reconcilation', 'CmdSave', 'FBankReconcile', '');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES (1091, 'EN', 'Allocation above the open balance', 'Invoice <<1>> has only <<2>> open; nothing was saved.', 'Information', 'T');
