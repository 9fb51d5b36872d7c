-- Rights of the stock sales window by mode: below each document code 01 prints, 02 deletes,
-- 03 saves a new document, 04 saves a change.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.01.01', 'Print Sales Invoice', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.01.02', 'Delete Sales Invoice', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.01.03', 'New Sales Invoice', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.01.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.01.04', 'Change Sales Invoice', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.01.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.01.01', 'Print Sales Return', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.01.02', 'Delete Sales Return', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.01.03', 'New Sales Return', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.01.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.01.04', 'Change Sales Return', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.01.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.01', 'Sales Order', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.01.01', 'Print Sales Order', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.01.02', 'Delete Sales Order', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.01.03', 'New Sales Order', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.01.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.01.04', 'Change Sales Order', '', 'FSales', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.01.04');
-- Service documents: 02 deletes, 03 saves a new document, 04 saves a change.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07', 'Service', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.02', 'Delete Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.03', 'New Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.04', 'Change Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.04');
