-- The stock transfers' rights (see db/seed/system-stock.sql).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.04.01', 'Delete Stock Inwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.04.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.04.02', 'New Stock Inwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.04.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.04.03', 'Change Stock Inwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.04.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.05.01', 'Delete Stock Outwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.05.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.05.02', 'New Stock Outwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.05.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.05.03', 'Change Stock Outwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.05.03');
