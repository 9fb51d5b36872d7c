-- The right the instant trial balance asks for (see db/seed/system-final.sql).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '11.03', 'Instant Trial Balance', '', 'FEntryTrialBalance', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '11.03');
