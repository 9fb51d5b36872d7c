-- A travel or package invoice (INVTYPE 1) keeps its payment mode's position in MODE (0 credit,
-- 1 card, 2 cash, 3 bank), where a stock sale keeps 1 for credit: the month rows count the credit
-- sales by that meaning from now on, so every year's rows are built again from their sources.
-- The reports that count credit sales read them so too.
-- The sales' party and representative indexes carry INVTYPE beside MODE, so the reports still sum
-- a period's credit sales from the index alone. A year table's copy of an index is named by the
-- back end's own rule (SQLite, then PostgreSQL).
DROP INDEX IF EXISTS QEL0008SA_REPID;
CREATE INDEX QEL0008SA_REPID ON QEL0008SA_ (REPID, PRTYCODE, BDATE, MODE, INVTYPE, NETAMT, SRECURING);
DROP INDEX IF EXISTS QEL0008SA_{Y}REPID;
DROP INDEX IF EXISTS qel0008sa_{Y}_repid_prtycode_bdate_mode_netamt_srecuring_idx;
CREATE INDEX QEL0008SA_{Y}REPID ON QEL0008SA_{Y} (REPID, PRTYCODE, BDATE, MODE, INVTYPE, NETAMT, SRECURING);
DROP INDEX IF EXISTS QEL0008SA_PRTYCODE;
CREATE INDEX QEL0008SA_PRTYCODE ON QEL0008SA_ (PRTYCODE, BDATE, MODE, INVTYPE, NETAMT);
DROP INDEX IF EXISTS QEL0008SA_{Y}PRTYCODE;
DROP INDEX IF EXISTS qel0008sa_{Y}_prtycode_bdate_mode_netamt_idx;
CREATE INDEX QEL0008SA_{Y}PRTYCODE ON QEL0008SA_{Y} (PRTYCODE, BDATE, MODE, INVTYPE, NETAMT);
-- The open credit invoices' index takes a travel invoice by its own mode too: its WHERE is the
-- receivable ageing's condition word for word.
DROP INDEX IF EXISTS QEL0008SA_OPEN;
CREATE INDEX QEL0008SA_OPEN ON QEL0008SA_ (PRTYCODE, SRECURING, MODE, INVTYPE) WHERE +SRECURING > 0 AND (MODE = '1' AND COALESCE(INVTYPE, 0) <> 1 OR MODE = '0' AND INVTYPE = 1);
DROP INDEX IF EXISTS QEL0008SA_{Y}OPEN;
DROP INDEX IF EXISTS qel0008sa_{Y}_prtycode_srecuring_mode_idx;
CREATE INDEX QEL0008SA_{Y}OPEN ON QEL0008SA_{Y} (PRTYCODE, SRECURING, MODE, INVTYPE) WHERE +SRECURING > 0 AND (MODE = '1' AND COALESCE(INVTYPE, 0) <> 1 OR MODE = '0' AND INVTYPE = 1);
-- The rows are built from the sources by a later upgrade, in the shape it gives them.
