-- The package invoice save's folder check and confirmation.
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 84, 'EN', 'Folder not saved for package invoicing', 'The folder must be saved before it can be invoiced as a package', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 84 AND LID = 'EN');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 85, 'EN', 'Package invoice saved', 'The package invoice has been saved', 'Information', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 85 AND LID = 'EN');
