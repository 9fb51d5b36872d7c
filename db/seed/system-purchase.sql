-- Rights of the purchase window by mode: below each document code 01 deletes, 02 saves a new
-- document (and clears a shown one), 03 saves a change.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.04', 'Purchase Invoice', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.04.01', 'Delete Purchase Invoice', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.04.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.04.02', 'New Purchase Invoice', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.04.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.04.03', 'Change Purchase Invoice', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.04.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.03.01', 'Delete Purchase Return', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.03.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.03.02', 'New Purchase Return', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.03.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.03.03', 'Change Purchase Return', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.03.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.01', 'Purchase Order', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.01.01', 'Delete Purchase Order', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.01.02', 'New Purchase Order', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.01.03', 'Change Purchase Order', '', 'FPurch', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.01.03');
-- Rights of the manual purchase window by mode: below each document code 01 deletes, 02 saves
-- a new document (and clears a shown one), 03 saves a change.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.05', 'Manual Purchase Invoice', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.05');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.05.01', 'Delete Manual Purchase Invoice', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.05.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.05.02', 'New Manual Purchase Invoice', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.05.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.05.03', 'Change Manual Purchase Invoice', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.05.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.04', 'Manual Purchase Return', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.04.01', 'Delete Manual Purchase Return', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.04.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.04.02', 'New Manual Purchase Return', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.04.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.06.04.03', 'Change Manual Purchase Return', '', 'FPurch2', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.06.04.03');
