-- Tarvik per-year views of the company database; {Y} stands for the four-digit year id.
-- Vat_{Y}: one row per VAT register line of the year (TAXTAB_{Y}); VRTYPE as text, MODE 'H' is given to no row.
CREATE VIEW Vat_{Y} AS
SELECT CAST(VRTYPE AS VARCHAR(3)) AS VRTYPE,
       TDATE AS BDATE,
       AMOUNT AS GTAmt,
       TAX AS GtTax,
       CAST(NULL AS CHAR(1)) AS MODE
FROM TAXTAB_{Y};

-- QPOPSummary_{Y}: one row per purchase order of the year; a missing posting mark reads '' and a
-- missing status 0, so the reports' status pieces hold for them. Over the order tables only, so
-- that rebuilding a master table never meets a view that depends on it.
CREATE VIEW QPOPSummary_{Y} AS
SELECT TRANID, BNO, BDATE, PRTYCODE, PRTYNAME, NETAMT, COALESCE(POSTEDYN, '') AS POSTEDYN,
       COALESCE(STATUS, 0) AS STATUS
FROM QEL0008PO_{Y};

-- QPOPDetails_{Y}: one row per purchase order line, with the order's columns.
CREATE VIEW QPOPDetails_{Y} AS
SELECT H.TRANID, H.BNO, H.BDATE, H.PRTYCODE, H.PRTYNAME,
       COALESCE(H.POSTEDYN, '') AS POSTEDYN, COALESCE(H.STATUS, 0) AS STATUS,
       L.SLNO, L.PMCODE, L.DESCRIPTION, L.PMUNIT, L.QTY, L.RATE, L.AMT
FROM QEL0008PO_{Y} H INNER JOIN QEL0009PO_{Y} L ON L.TRANID = H.TRANID;
