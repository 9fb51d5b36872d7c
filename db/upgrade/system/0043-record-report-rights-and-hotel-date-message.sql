-- The record forms' rights to save a new party, nominal or bank account and a bank account's
-- changes, the ATOL save, the customer aged balance and the inventory explorers' reports; the
-- message of a hotel night date that is not a date.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '02.02.01', 'New Customer Record', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '03.02.01', 'New Supplier Record', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '04.02.01', 'New Nominal Record', '', 'FNomRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '04.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.02.01', 'New Bank Record', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.03.01', 'New Bank Account', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.03.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.03.02', 'Change Bank Account', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.03.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.02.01.01', 'Save ATOL Return', '', 'FAtol', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.02.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '02.05.01', 'Show Customer Aged Balance', '', 'FAgedBalance', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.05.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.08', 'Inventory Reports', '', 'FInvoiceList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.08');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.03', 'SOP Product Boom', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.04', 'SOP Inventory Reports', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.03', 'POP Product Boom', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.04', 'POP Inventory Reports', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.04');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 54, 'EN', 'Hotel night date not a date', 'Invalid Date', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 54 AND LID = 'EN');
