-- A representative's invoices of a period are read from this index alone, not from the year's.
CREATE INDEX IF NOT EXISTS QEL0008SA_REPID ON QEL0008SA_ (REPID, BDATE, PRTYCODE);
CREATE INDEX IF NOT EXISTS QEL0008SA_{Y}REPID ON QEL0008SA_{Y} (REPID, BDATE, PRTYCODE);
