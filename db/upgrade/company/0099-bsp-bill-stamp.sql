-- A BSP bill's stamp, moved on with every Hold, Save and delete of held lines: a window that
-- loaded the bill stores or deletes it only while the stored bill still has the stamp it loaded.
-- Bills stored before start at 0.
ALTER TABLE QBSP100 ADD COLUMN IF NOT EXISTS STAMP BIGINT DEFAULT 0;
