-- The ATOL range report's queries, work tables and view; the customer sales summary, card
-- reconciliation and per-year petty cash views. A company that took the schema files of this
-- version already has them.
DROP VIEW IF EXISTS AtolPackage;
DROP VIEW IF EXISTS Query8;
DROP VIEW IF EXISTS QryOwn;
DROP VIEW IF EXISTS CustSalesSum;
DROP VIEW IF EXISTS CCReStmt;
DROP VIEW IF EXISTS PCashPay_{Y};
-- ATOL range report. Query8 and QryOwn give one row per invoice and category of the folders not
-- cancelled: the first flight date of its folder (the folder date when it has no flights), the
-- invoice number, its payable, the ATOL category, the supplier and the folder's passengers.
-- QryOwn holds what is sold under the agency's own licence (Scheduled Bonded 1, Fully Bonded 3),
-- Query8 what is sold under another holder's (Supplier ATOL 2, ATOL to ATOL 6).
CREATE VIEW Query8 AS
SELECT COALESCE(A.FIRSTAIR, M.FOLDERDATE) AS AirDate, I.INVOICENO AS InvoiceNo,
       SUM(I.PAYABLE) AS SumOfPayable, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS
FROM InvoiceDetails I
INNER JOIN FolderMaster M ON M.FOLDERNO = I.FOLDERNO
LEFT JOIN FolderPriceDetails P ON P.FOLDERNO = I.FOLDERNO AND P.ITEMNO = I.ITEMNO
LEFT JOIN (SELECT FOLDERNO, MIN(AIRDATE) AS FIRSTAIR FROM AirSegDetails GROUP BY FOLDERNO) A
       ON A.FOLDERNO = I.FOLDERNO
WHERE I.TYPEOFINV IN (2, 6) AND M.STATUS <> 4
GROUP BY COALESCE(A.FIRSTAIR, M.FOLDERDATE), I.INVOICENO, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS;

CREATE VIEW QryOwn AS
SELECT COALESCE(A.FIRSTAIR, M.FOLDERDATE) AS AirDate, I.INVOICENO AS InvoiceNo,
       SUM(I.PAYABLE) AS SumOfPayable, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS
FROM InvoiceDetails I
INNER JOIN FolderMaster M ON M.FOLDERNO = I.FOLDERNO
LEFT JOIN FolderPriceDetails P ON P.FOLDERNO = I.FOLDERNO AND P.ITEMNO = I.ITEMNO
LEFT JOIN (SELECT FOLDERNO, MIN(AIRDATE) AS FIRSTAIR FROM AirSegDetails GROUP BY FOLDERNO) A
       ON A.FOLDERNO = I.FOLDERNO
WHERE I.TYPEOFINV IN (1, 3) AND M.STATUS <> 4
GROUP BY COALESCE(A.FIRSTAIR, M.FOLDERDATE), I.INVOICENO, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS;

-- The range report's work tables, one set of rows per run of the program (SESSIONID): the
-- invoices of each query in the range and one row with the range and the two totals.
CREATE TABLE IF NOT EXISTS AtolReport (
    SESSIONID BIGINT NOT NULL,
    INVOICENO BIGINT,
    PAYABLE NUMERIC(19,4) DEFAULT 0,
    TYPEOFINV INTEGER,
    SUPPNAME VARCHAR(100),
    NOOFPASS BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolReport_SESSIONID ON AtolReport (SESSIONID);
CREATE TABLE IF NOT EXISTS AtolReportOwn (
    SESSIONID BIGINT NOT NULL,
    INVOICENO BIGINT,
    PAYABLE NUMERIC(19,4) DEFAULT 0,
    TYPEOFINV INTEGER,
    SUPPNAME VARCHAR(100),
    NOOFPASS BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolReportOwn_SESSIONID ON AtolReportOwn (SESSIONID);
CREATE TABLE IF NOT EXISTS Atol (
    SESSIONID BIGINT NOT NULL PRIMARY KEY,
    STARTDATE DATE,
    ENDDATE DATE,
    OWNTOTAL NUMERIC(19,4) DEFAULT 0,
    OTHERTOTAL NUMERIC(19,4) DEFAULT 0
);

-- What the range report prints: the run's Atol row with the invoices of both tables under it
-- (KIND 1 own licence, 2 other holders); a run without invoices still gives its Atol row.
CREATE VIEW AtolPackage AS
SELECT T.SESSIONID, T.STARTDATE, T.ENDDATE, T.OWNTOTAL, T.OTHERTOTAL, R.KIND, R.KINDNAME,
       R.INVOICENO, R.PAYABLE, R.TYPEOFINV, R.SUPPNAME, R.NOOFPASS
FROM Atol T
LEFT JOIN (SELECT SESSIONID, 1 AS KIND, 'Own ATOL' AS KINDNAME, INVOICENO, PAYABLE, TYPEOFINV,
                  SUPPNAME, NOOFPASS FROM AtolReportOwn
           UNION ALL
           SELECT SESSIONID, 2 AS KIND, 'Other ATOL holders' AS KINDNAME, INVOICENO, PAYABLE,
                  TYPEOFINV, SUPPNAME, NOOFPASS FROM AtolReport) R
       ON R.SESSIONID = T.SESSIONID;

-- Customer sales summary: one row per travel invoice or credit note (credit notes negative).
-- Over the invoice table only; the report joins the party names.
CREATE VIEW CustSalesSum AS
SELECT INVDATE AS VRDATE, PRTYCODE, INVOICENO, FOLDERNO, YEARID, NETAMOUNT, BALANCE
FROM Invoice;

-- Card reconciliation statement: one row per saved card entry with its processor (Cardno).
CREATE VIEW CCReStmt AS
SELECT C.CARDDATE, C.CARDNO AS Cardno, P.PDID, C.CARDNAME, C.CARDTYPE, C.CARDNUMBER,
       C.PRTYCODE, C.PRTYNAME, C.AMOUNT, C.COMMISSION, C.TOTAL, C.AUTHORISATION, C.INVOICENO,
       C.CREDITNO, C.CREDITVRTYPE, COALESCE(C.RECONCILED, 'N') AS RECONCILED, C.YEARID
FROM TCUSTCARD C LEFT JOIN TCPDQ P ON P.CARDNO = C.CARDNO;
-- PCashPay_{Y}: one row per petty cash voucher line of the year with its voucher's box and date.
-- Over the voucher tables only; the report joins the box and account names.
CREATE VIEW PCashPay_{Y} AS
SELECT H.DocNo, H.PID, H.PDate, L.SLNO, L.NACCODE, L.Narr, L.Net, L.TaxRate, L.Gross - L.Net AS Tax,
       L.Gross
FROM QPCAS200_{Y} H INNER JOIN QPCAS201_{Y} L ON L.DocNo = H.DocNo;
