-- Petty cash: the modules whose rights the petty cash windows check.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '06.01.01', 'Delete Petty Cash Voucher', 'BtnDelete', 'FPettyCash', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '06.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '06.01.02', 'Save Petty Cash Voucher', 'BtnSave', 'FPettyCash', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '06.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '06.02', 'Petty Cash Setup', '', 'FPettycashsetup', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '06.02');
