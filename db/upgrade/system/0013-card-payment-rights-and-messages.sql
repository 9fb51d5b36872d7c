-- Card payments: the rights of the processor and card type windows, and the card dialog's
-- catalogue messages.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07', 'Credit Cards', '', 'FList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07.01', 'Credit Card Processors', '', 'FCreditCard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07.01.01', 'Delete Credit Card Processor', 'BtnDelete', 'FCreditCard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07.01.02', 'Save Credit Card Processor', 'BtnSave', 'FCreditCard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07.02', 'Credit Card Types', '', 'FCard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '05.07.02.01', 'Save Credit Card Type', 'BtnSave', 'FCard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.07.02.01');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 7, 'EN', 'Invalid date', 'Invalid Date', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 7 AND LID = 'EN');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 86, 'EN', 'Card payment without processor', 'Please select the Credit Card (PDQ)', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 86 AND LID = 'EN');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 87, 'EN', 'Card payment without party', 'Please select the Customer or Supplier', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 87 AND LID = 'EN');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 88, 'EN', 'Card payment without card type', 'Please select the Card Type', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 88 AND LID = 'EN');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 89, 'EN', 'Card payment without amount', 'Please enter the Amount', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 89 AND LID = 'EN');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 90, 'EN', 'Card amount differs from the voucher', 'The Card Amount must equal the Amount of the Receipt or Payment', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 90 AND LID = 'EN');
