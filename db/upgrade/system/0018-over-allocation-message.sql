-- The refusal of an allocation above what is still open of the invoice.
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 91, 'EN', 'Allocation above the open balance', 'Invoice <<1>> has only <<2>> open; nothing was saved.', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 91 AND LID = 'EN');
