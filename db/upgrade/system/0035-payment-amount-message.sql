-- Message 91 is the invoice save's missing payment amount; the allocation check's own text moves
-- to 1091.
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 1091, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG FROM QMES100 WHERE ID = 91 AND DESCRIPTION = 'Allocation above the open balance' AND NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 1091);
DELETE FROM QMES100 WHERE ID = 91 AND DESCRIPTION = 'Allocation above the open balance';
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 91, 'EN', 'Cash or bank payment without amount', 'Please enter the amount paid.', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 91 AND LID = 'EN');
