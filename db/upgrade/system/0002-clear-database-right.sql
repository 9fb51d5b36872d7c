-- The right that opens the clear-database form.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('13.10', 'Clear Database', '', 'FClearDatabase', '');
