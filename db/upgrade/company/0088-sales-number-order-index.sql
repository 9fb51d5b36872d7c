-- The invoices in the order of their numbers as the stock explorer lists them, so its first block
-- reads no more invoices than it shows. A year table's copy is named by the back end's own rule.
CREATE INDEX IF NOT EXISTS QEL0008SA_NUMBERORDER ON QEL0008SA_ ((LENGTH(TRIM(BNO))), (TRIM(BNO)), TRANID);
CREATE INDEX IF NOT EXISTS QEL0008SA_{Y}NUMBERORDER ON QEL0008SA_{Y} ((LENGTH(TRIM(BNO))), (TRIM(BNO)), TRANID);
