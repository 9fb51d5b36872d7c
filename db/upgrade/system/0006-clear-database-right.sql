-- The right that opens the clear-database form.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '13.10', 'Clear Database', '', 'FClearDatabase', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '13.10');
