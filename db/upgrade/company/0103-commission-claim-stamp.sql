-- A commission claim's stamp, moved on with every Hold, Save and delete of held lines: a window
-- that loaded the claim stores or deletes it only while the stored claim still has the stamp it
-- loaded. Claims stored before start at 0.
ALTER TABLE QTRCOM100 ADD COLUMN IF NOT EXISTS STAMP BIGINT DEFAULT 0;
