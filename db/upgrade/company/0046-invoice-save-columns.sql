-- The travel invoice save: credit notes share the invoice numbers, so an invoice row carries its
-- voucher type (10 invoice, 11 credit note); the BSP register gains the memo and void columns.
ALTER TABLE Invoice ADD COLUMN IF NOT EXISTS VRTYPE INTEGER DEFAULT 10;
UPDATE Invoice SET VRTYPE = 10 WHERE VRTYPE IS NULL;
ALTER TABLE QBSP200 ADD COLUMN IF NOT EXISTS Remarks VARCHAR(255);
ALTER TABLE QBSP200 ADD COLUMN IF NOT EXISTS MODE VARCHAR(20);
UPDATE QBSP200 SET SELC = '' WHERE SELC IS NULL;
