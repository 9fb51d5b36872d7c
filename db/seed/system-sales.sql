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
-- The manual sales window: its opening rights and, below each, 01 prints, 02 deletes, 03 saves a
-- new document, 04 saves a change.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.02', 'Manual Sales', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.02.01', 'Print Manual Sales Invoice', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.02.02', 'Delete Manual Sales Invoice', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.02.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.02.03', 'New Manual Sales Invoice', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.02.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.02.04', 'Change Manual Sales Invoice', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.02.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.02', 'Manual Sales Return', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.02.01', 'Print Manual Sales Return', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.02.02', 'Delete Manual Sales Return', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.02.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.02.03', 'New Manual Sales Return', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.02.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.02.04', 'Change Manual Sales Return', '', 'FSales2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.02.04');
-- Service documents: 02 deletes, 03 saves a new document, 04 saves a change.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07', 'Service', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.02', 'Delete Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.03', 'New Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.07.04', 'Change Service Document', '', 'FService', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.07.04');
