-- The travel invoice save's confirmation.
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 81, 'EN', 'Invoice saved', 'The invoice has been saved', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 81 AND LID = 'EN');
