-- An account's lines in ledger order with all the ledger shows, and its totals, of one profit
-- centre too, read from the index alone. A year table's copy of the index is named by the back
-- end's own rule (SQLite, then PostgreSQL).
DROP INDEX IF EXISTS QEL0013_NACCODE;
CREATE INDEX QEL0013_NACCODE ON QEL0013_ (NACCODE, VRDATE, VRNO, SLNO, VRTYPE, DRAMT, CRAMT, PCID, TRANID, NARR);
DROP INDEX IF EXISTS QEL0013_{Y}NACCODE;
DROP INDEX IF EXISTS qel0013_{Y}_naccode_vrdate_dramt_cramt_pcid_idx;
CREATE INDEX QEL0013_{Y}NACCODE ON QEL0013_{Y} (NACCODE, VRDATE, VRNO, SLNO, VRTYPE, DRAMT, CRAMT, PCID, TRANID, NARR);
