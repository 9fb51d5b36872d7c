-- The representative reports sum a period's credit sales per customer from this index alone:
-- it carries the payment mode, the net amount and the amount still open. A year table's copy of
-- an index is named by the back end's own rule (SQLite, then PostgreSQL).
DROP INDEX IF EXISTS QEL0008SA_REPID;
CREATE INDEX QEL0008SA_REPID ON QEL0008SA_ (REPID, BDATE, PRTYCODE, MODE, NETAMT, SRECURING);
DROP INDEX IF EXISTS QEL0008SA_{Y}REPID;
DROP INDEX IF EXISTS qel0008sa_{Y}_repid_bdate_prtycode_idx;
CREATE INDEX QEL0008SA_{Y}REPID ON QEL0008SA_{Y} (REPID, BDATE, PRTYCODE, MODE, NETAMT, SRECURING);
