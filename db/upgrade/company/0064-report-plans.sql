-- The VAT return groups a period's rows per document from the date index alone, in its order. A
-- year table's copy of the index is named by the back end's own rule (SQLite, then PostgreSQL).
DROP INDEX IF EXISTS TAXTAB_TDATE;
CREATE INDEX TAXTAB_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX);
DROP INDEX IF EXISTS TAXTAB_{Y}TDATE;
DROP INDEX IF EXISTS taxtab_{Y}_tdate_idx;
CREATE INDEX TAXTAB_{Y}TDATE ON TAXTAB_{Y} (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX);
