-- Each nominal line keeps the account of its voucher's first line on the other side (debit lines
-- the first credit line's, credit lines the first debit line's, in SLNO and account order), and
-- the account index carries it, so a ledger names every line's other side from the index alone.
-- The lines are filled before the index is built again. A year table's copy of the index is
-- named by the back end's own rule (SQLite, then PostgreSQL).
ALTER TABLE QEL0013_ ADD COLUMN IF NOT EXISTS CONTRACODE BIGINT;
ALTER TABLE QEL0013_{Y} ADD COLUMN IF NOT EXISTS CONTRACODE BIGINT;
DROP INDEX IF EXISTS QEL0013_NACCODE;
CREATE INDEX QEL0013_NACCODE ON QEL0013_ (NACCODE, VRDATE, VRNO, SLNO, VRTYPE, DRAMT, CRAMT, PCID, TRANID, NARR, CONTRACODE);
DROP INDEX IF EXISTS QEL0013_{Y}NACCODE;
DROP INDEX IF EXISTS qel0013_{Y}_naccode_vrdate_vrno_slno_vrtype_dramt_cramt_pc_idx;
UPDATE QEL0013_{Y} SET CONTRACODE = CASE
    WHEN DRAMT > 0 THEN (SELECT C.NACCODE FROM QEL0013_{Y} C WHERE C.VRTYPE = QEL0013_{Y}.VRTYPE AND C.VRNO = QEL0013_{Y}.VRNO AND C.CRAMT > 0 ORDER BY C.SLNO, C.NACCODE LIMIT 1)
    WHEN NOT DRAMT > 0 AND CRAMT > 0 THEN (SELECT C.NACCODE FROM QEL0013_{Y} C WHERE C.VRTYPE = QEL0013_{Y}.VRTYPE AND C.VRNO = QEL0013_{Y}.VRNO AND C.DRAMT > 0 ORDER BY C.SLNO, C.NACCODE LIMIT 1)
    END;
CREATE INDEX QEL0013_{Y}NACCODE ON QEL0013_{Y} (NACCODE, VRDATE, VRNO, SLNO, VRTYPE, DRAMT, CRAMT, PCID, TRANID, NARR, CONTRACODE);
