-- The folder window: setting another user's default branch, and the question on leaving a new folder.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.12.01.12', 'Default Branch of Another User', 'cmdBook', 'FFolder', '2' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.12.01.12');
INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) SELECT 1, 'EN', 'Leaving an unsaved entry', 'Do you want to close without saving?', 'Question', 'T' WHERE NOT EXISTS (SELECT 1 FROM QMES100 WHERE ID = 1 AND LID = 'EN');
