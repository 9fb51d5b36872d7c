-- The service documents' rights: 02 deletes, 03 saves a new document, 04 saves a change.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07', 'Service', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.02', 'Delete Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.03', 'New Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.04', 'Change Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.04');
