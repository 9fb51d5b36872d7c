-- The manual purchase window's rights by mode (see db/seed/system-purchase.sql).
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
