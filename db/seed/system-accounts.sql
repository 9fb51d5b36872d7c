-- Account masters: the payment terms save and the membership save ask for these rights.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.15.01.01', 'Save Payment Terms', 'BtnSave', 'FPayTerms', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.15.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '02.08', 'Member Details', '', 'FMemberDetails', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.08');
