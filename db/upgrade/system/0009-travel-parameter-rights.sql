-- Rights of the travel parameters and the staff commission schemes.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.15', 'Travel Settings', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.15');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.15.04', 'Travel Parameter', '', 'FTrParameter', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.15.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.15.05', 'Staff Commission Setup', '', 'FAgentCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.15.05');
