-- The travel invoice save: credit notes share the invoice numbers, so an invoice row carries its
-- voucher type (10 invoice, 11 credit note); the BSP register gains the memo and void columns and
-- the indexes its readers use.
ALTER TABLE Invoice ADD COLUMN VRTYPE INTEGER DEFAULT 10;
UPDATE Invoice SET VRTYPE = 10 WHERE VRTYPE IS NULL;
ALTER TABLE QBSP200 ADD COLUMN Remarks VARCHAR(255);
ALTER TABLE QBSP200 ADD COLUMN MODE VARCHAR(20);
UPDATE QBSP200 SET SELC = '' WHERE SELC IS NULL;
CREATE INDEX IF NOT EXISTS QBSP200_TKTNO ON QBSP200 (TKTNO, FOLDER);
CREATE INDEX IF NOT EXISTS QBSP200_INVNO_TKTDTE ON QBSP200 (INVNO, TKTDTE);
