-- Tarvik per-year views of the company database; {Y} stands for the four-digit year id.
-- Vat_{Y}: one row per VAT register line of the year (TAXTAB_{Y}); VRTYPE as text, SIDE 'input'
-- for input VAT on a sales voucher (an invoice's agent commission), MODE 'H' is given to no row.
CREATE VIEW Vat_{Y} AS
SELECT CAST(VRTYPE AS VARCHAR(3)) AS VRTYPE,
       TDATE AS BDATE,
       AMOUNT AS GTAmt,
       TAX AS GtTax,
       CAST(NULL AS CHAR(1)) AS MODE,
       CAST(CASE WHEN VATSIDE = 'I' THEN 'input' ELSE '' END AS VARCHAR(5)) AS SIDE
FROM TAXTAB_{Y};

-- QPOPSummary_{Y}: one row per purchase order of the year; a missing posting mark reads '' and the
-- status 4 (never printed) or 0 for any other mark, so the reports' status pieces hold for every
-- order. The status is compared as text, so the view stands whether the column holds numbers or
-- the bill-match marks. Over the order tables only, so that rebuilding a master table never meets
-- a view that depends on it.
CREATE VIEW QPOPSummary_{Y} AS
SELECT TRANID, BNO, BDATE, PRTYCODE, PRTYNAME, NETAMT, COALESCE(POSTEDYN, '') AS POSTEDYN,
       CASE WHEN CAST(STATUS AS VARCHAR(10)) = '4' THEN 4 ELSE 0 END AS STATUS
FROM QEL0008PO_{Y};

-- QPOPDetails_{Y}: one row per purchase order line, with the order's columns.
CREATE VIEW QPOPDetails_{Y} AS
SELECT H.TRANID, H.BNO, H.BDATE, H.PRTYCODE, H.PRTYNAME,
       COALESCE(H.POSTEDYN, '') AS POSTEDYN, CASE WHEN CAST(H.STATUS AS VARCHAR(10)) = '4' THEN 4 ELSE 0 END AS STATUS,
       L.SLNO, L.PMCODE, L.DESCRIPTION, L.PMUNIT, L.QTY, L.RATE, L.AMT
FROM QEL0008PO_{Y} H INNER JOIN QEL0009PO_{Y} L ON L.TRANID = H.TRANID;

-- PCashPay_{Y}: one row per petty cash voucher line of the year with its voucher's box and date.
-- Over the voucher tables only; the report joins the box and account names.
CREATE VIEW PCashPay_{Y} AS
SELECT H.DocNo, H.PID, H.PDate, L.SLNO, L.NACCODE, L.Narr, L.Net, L.TaxRate, L.Gross - L.Net AS Tax,
       L.Gross
FROM QPCAS200_{Y} H INNER JOIN QPCAS201_{Y} L ON L.DocNo = H.DocNo;
