-- A period's cash and bank receipts per customer are summed from the party lines' party index
-- alone: it carries the voucher type. A year table's copy of an index is named by the back end's
-- own rule (SQLite, then PostgreSQL).
DROP INDEX IF EXISTS QEL0023_PRTYCODE;
CREATE INDEX QEL0023_PRTYCODE ON QEL0023_ (PRTYCODE, VRDATE, DRAMT, CRAMT, VRTYPE);
DROP INDEX IF EXISTS QEL0023_{Y}PRTYCODE;
DROP INDEX IF EXISTS qel0023_{Y}_prtycode_vrdate_dramt_cramt_idx;
CREATE INDEX QEL0023_{Y}PRTYCODE ON QEL0023_{Y} (PRTYCODE, VRDATE, DRAMT, CRAMT, VRTYPE);
