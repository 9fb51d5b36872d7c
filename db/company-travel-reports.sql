-- Travel statements: one row per open item of the travel ledger, customers from TACR (the folder
-- number in ASSIGN), suppliers from TACP (the folder or order reference in ORDNO). BALANCE is the
-- part still open (0 once settled); SO1 to SO4 order a party's lines by year, folder, voucher
-- type and voucher number.
CREATE VIEW CustStmt AS
SELECT TACR.PRTYCODE, QEL0002.PRTYNAME, TACR.ASSIGN AS FOLDERNO, TACR.VRDATE, TACR.VRTYPE,
       TACR.VRNO, TACR.VRREF, TACR.ORDNO, TACR.YEARID, TACR.AMOUNT, TACR.BALANCE,
       TACR.YEARID AS SO1, COALESCE(TACR.ASSIGN, '') AS SO2, TACR.VRTYPE AS SO3, TACR.VRNO AS SO4
FROM TACR LEFT JOIN QEL0002 ON QEL0002.PRTYCODE = TACR.PRTYCODE;

CREATE VIEW SuppStmt AS
SELECT TACP.PRTYCODE, QEL0002.PRTYNAME, TACP.ORDNO AS FOLDERNO, TACP.VRDATE, TACP.VRTYPE,
       TACP.VRNO, TACP.VRREF, TACP.SUPINVNO, TACP.YEARID, TACP.AMOUNT, TACP.BALANCE,
       TACP.YEARID AS SO1, COALESCE(TACP.ORDNO, '') AS SO2, TACP.VRTYPE AS SO3, TACP.VRNO AS SO4
FROM TACP LEFT JOIN QEL0002 ON QEL0002.PRTYCODE = TACP.PRTYCODE;

-- The air ticket reports select a folder's air items by supplier and find its destination city,
-- the first city code of its name, from the city index alone.
CREATE INDEX IF NOT EXISTS FolderPriceDetails_SUPPPRTYCODE ON FolderPriceDetails (SUPPPRTYCODE);
CREATE INDEX IF NOT EXISTS CityCodes_CITYNAME ON CityCodes (CITYNAME, CITYCODE);
CREATE INDEX IF NOT EXISTS FolderMaster_BOOKEDBY ON FolderMaster (FOLDERNO, BOOKEDBY);
-- The plain air ticket detail walks the folders in number order and finds each one's invoices of
-- the period, in date order, from this index alone.
CREATE INDEX IF NOT EXISTS Invoice_FOLDERNO_INVDATE ON Invoice (FOLDERNO, INVDATE, INVOICENO);

-- The air ticket summaries' running rows: the invoiced air lines of folders not cancelled, counted
-- and summed by invoice month (yyyy-mm) per supplier name (KIND 'S'), destination ('D'), customer
-- name ('C') and folder ('F'); KEYNULL 1 stands for a missing name. Each folder's own share sits
-- beside them, so a save moves the running rows by what it changed (core AirTicketTotals).
CREATE TABLE IF NOT EXISTS AirTicketMonths (
    KIND CHAR(1) NOT NULL,
    KEYNULL INTEGER NOT NULL,
    KEYNAME VARCHAR(100) NOT NULL,
    INVMONTH VARCHAR(7) NOT NULL,
    TICKETS BIGINT DEFAULT 0,
    BUYAMT NUMERIC(19,4) DEFAULT 0,
    COMMAMT NUMERIC(19,4) DEFAULT 0,
    SELLAMT NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (KIND, KEYNULL, KEYNAME, INVMONTH)
);
CREATE TABLE IF NOT EXISTS AirTicketFolderMonths (
    FOLDERNO VARCHAR(20) NOT NULL,
    INVMONTH VARCHAR(7) NOT NULL,
    SUPPNAME VARCHAR(100),
    DESTINAION VARCHAR(100),
    CUSTOMERNAME VARCHAR(100),
    TICKETS BIGINT DEFAULT 0,
    BUYAMT NUMERIC(19,4) DEFAULT 0,
    COMMAMT NUMERIC(19,4) DEFAULT 0,
    SELLAMT NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AirTicketFolderMonths_FOLDERNO ON AirTicketFolderMonths (FOLDERNO);
-- The folder-wise summary finds the first and last folder of each month of its period here, so its
-- walk of the running rows in folder order starts and stops at the period's folders. Folder rows
-- only, so the other summaries keep reading their kind's rows from the key.
CREATE INDEX IF NOT EXISTS AirTicketMonths_MONTH ON AirTicketMonths (INVMONTH, KEYNAME)
    WHERE KIND = 'F' AND KEYNULL = 0;
-- The agent profit summaries' running rows: the invoice lines of every folder, counted and summed
-- (sell, profit with and without the card charges) per booker by invoice month (yyyy-mm) and by
-- invoice day, so a period reads its whole months and its odd days from rows, never the lines;
-- KEYNULL 1 stands for a folder without a booker. Each folder's own share by invoice day sits
-- beside them, so a save moves the running rows by what it changed (core AgentTotals).
CREATE TABLE IF NOT EXISTS AgentMonths (
    KEYNULL INTEGER NOT NULL,
    BOOKEDBY VARCHAR(40) NOT NULL,
    INVMONTH VARCHAR(7) NOT NULL,
    LINES BIGINT DEFAULT 0,
    SELLAMT NUMERIC(19,4) DEFAULT 0,
    PROFIT NUMERIC(19,4) DEFAULT 0,
    PROFITWOCC NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (KEYNULL, BOOKEDBY, INVMONTH)
);
CREATE TABLE IF NOT EXISTS AgentDays (
    INVDATE DATE NOT NULL,
    KEYNULL INTEGER NOT NULL,
    BOOKEDBY VARCHAR(40) NOT NULL,
    LINES BIGINT DEFAULT 0,
    SELLAMT NUMERIC(19,4) DEFAULT 0,
    PROFIT NUMERIC(19,4) DEFAULT 0,
    PROFITWOCC NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (INVDATE, KEYNULL, BOOKEDBY)
);
CREATE TABLE IF NOT EXISTS AgentFolderDays (
    FOLDERNO VARCHAR(20) NOT NULL,
    INVDATE DATE NOT NULL,
    BOOKEDBY VARCHAR(40),
    LINES BIGINT DEFAULT 0,
    SELLAMT NUMERIC(19,4) DEFAULT 0,
    PROFIT NUMERIC(19,4) DEFAULT 0,
    PROFITWOCC NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (FOLDERNO, INVDATE)
);
-- The agent summaries walk the folders in booker order and total each one's lines of the period
-- from the second index alone, so a booker's row is ready without sorting the year; the folder
-- reports walk the folders in number order and find each one's lines of the period the same way;
-- the ATOL summaries and actuals read a folder's lines from it without visiting them.
CREATE INDEX IF NOT EXISTS FolderMaster_BOOKER ON FolderMaster (BOOKEDBY, FOLDERNO);
CREATE INDEX IF NOT EXISTS InvoiceDetails_FOLDERNO_AMOUNTS ON InvoiceDetails (FOLDERNO, INVDATE,
                                                                              SELLAMT, BUYAMT,
                                                                              CREDITAMT, TYPEOFINV,
                                                                              INVOICENO);
-- The folder query and the ATOL summaries read their rows in print order: the folders in number
-- order with the date and status tested on the index entries, and the invoice lines in invoice
-- number order with what the summary totals. The air ticket detail finds each folder's own columns
-- here too, without visiting the folder rows.
CREATE INDEX IF NOT EXISTS FolderMaster_FOLDERNO_DATE ON FolderMaster (FOLDERNO, FOLDERDATE, STATUS,
                                                                       CUSTOMERNAME, PRTYCODE,
                                                                       DESTINAION);
-- The folder query's lead passenger of a folder: the first entry here, blank names as empty.
CREATE INDEX IF NOT EXISTS PassengerMaster_LEAD ON PassengerMaster (FOLDERNO, (COALESCE(LASTNAME, '')),
                                                                   (COALESCE(FIRSTNAME, '')),
                                                                   LASTNAME, FIRSTNAME);
CREATE INDEX IF NOT EXISTS InvoiceDetails_INVOICENO_AMOUNTS ON InvoiceDetails (INVOICENO, FOLDERNO,
                                                                               INVDATE, BUYAMT,
                                                                               SELLAMT, TYPEOFINV);

-- The ATOL summaries' running rows: each dated folder's invoice lines grouped by invoice and
-- category, with the folder's month (yyyy-mm), date and status, the earliest invoice date, buy and
-- sell summed exactly in ten-thousandths, and the line count. A month's summary by invoice reads
-- its invoices in order from the first index with nothing sorted (core AtolTotals).
CREATE TABLE IF NOT EXISTS AtolFolderInvoices (
    FOLDERMONTH VARCHAR(7) NOT NULL,
    INVOICENO BIGINT,
    FOLDERNO VARCHAR(20) NOT NULL,
    TYPEOFINV INTEGER,
    FOLDERDATE DATE,
    STATUS BIGINT,
    INVDATE DATE,
    BUYUNITS BIGINT,
    SELLUNITS BIGINT,
    LINES BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolFolderInvoices_MONTH ON AtolFolderInvoices (FOLDERMONTH, INVOICENO,
                                                                           FOLDERNO, TYPEOFINV,
                                                                           FOLDERDATE, STATUS,
                                                                           INVDATE, BUYUNITS,
                                                                           SELLUNITS);
CREATE INDEX IF NOT EXISTS AtolFolderInvoices_FOLDERNO ON AtolFolderInvoices (FOLDERNO);
-- A longer period's summary by invoice walks every dated folder's rows in invoice order, the date,
-- status and category tested on the index entries.
CREATE INDEX IF NOT EXISTS AtolFolderInvoices_INVOICENO ON AtolFolderInvoices (INVOICENO,
                                                                               FOLDERNO,
                                                                               FOLDERDATE, STATUS,
                                                                               TYPEOFINV, INVDATE,
                                                                               BUYUNITS,
                                                                               SELLUNITS);
-- Each dated folder's invoices whole, their categories together, with the folder's month: the
-- summary of every category over a longer period walks one row an invoice, the date and status
-- tested on the index entries; the summary by folder of a month reads its folders in number order
-- from the month's entries of the second index.
CREATE TABLE IF NOT EXISTS AtolInvoiceTotals (
    FOLDERMONTH VARCHAR(7),
    INVOICENO BIGINT,
    FOLDERNO VARCHAR(20) NOT NULL,
    FOLDERDATE DATE,
    STATUS BIGINT,
    INVDATE DATE,
    BUYUNITS BIGINT,
    SELLUNITS BIGINT,
    LINES BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolInvoiceTotals_INVOICENO ON AtolInvoiceTotals (INVOICENO, FOLDERNO,
                                                                            FOLDERDATE, STATUS,
                                                                            INVDATE, BUYUNITS,
                                                                            SELLUNITS);
CREATE INDEX IF NOT EXISTS AtolInvoiceTotals_MONTH_FOLDERNO ON AtolInvoiceTotals (FOLDERMONTH,
                                                                                  FOLDERNO,
                                                                                  INVOICENO,
                                                                                  FOLDERDATE,
                                                                                  STATUS, INVDATE,
                                                                                  BUYUNITS,
                                                                                  SELLUNITS);
CREATE INDEX IF NOT EXISTS AtolInvoiceTotals_MONTH_INVOICENO ON AtolInvoiceTotals (FOLDERMONTH,
                                                                                   INVOICENO,
                                                                                   FOLDERNO,
                                                                                   FOLDERDATE,
                                                                                   STATUS, INVDATE,
                                                                                   BUYUNITS,
                                                                                   SELLUNITS);
CREATE INDEX IF NOT EXISTS AtolInvoiceTotals_FOLDERNO ON AtolInvoiceTotals (FOLDERNO);

-- The range report's running rows: the lines of categories 1, 2, 3 and 6 of each folder not
-- cancelled, per invoice, category, supplier of the line's priced item and the folder's
-- passengers, the payable summed exactly in ten-thousandths, under the folder's first flight date
-- (its own date when it has no flight). A range's rows are read from the first index together,
-- in the order the report groups them (core AtolTotals).
CREATE TABLE IF NOT EXISTS AtolRangeInvoices (
    AIRDATE DATE NOT NULL,
    FOLDERNO VARCHAR(20) NOT NULL,
    INVOICENO BIGINT,
    TYPEOFINV INTEGER,
    SUPPNAME VARCHAR(100),
    NOOFPASS BIGINT,
    PAYABLEUNITS BIGINT,
    LINES BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolRangeInvoices_AIRDATE ON AtolRangeInvoices (AIRDATE, INVOICENO,
                                                                           TYPEOFINV, SUPPNAME,
                                                                           NOOFPASS, PAYABLEUNITS);
CREATE INDEX IF NOT EXISTS AtolRangeInvoices_FOLDERNO ON AtolRangeInvoices (FOLDERNO);

-- The ATOL return's running rows: the invoice lines of the dated folders per folder month and
-- category, sell summed exactly in ten-thousandths, the line count and the passengers of the
-- folders with a line of the category (each folder once, a refund or cancellation copy not at
-- all). Each folder's share per category is kept beside them, from which a save moves them (core
-- AtolTotals).
CREATE TABLE IF NOT EXISTS AtolMonths (
    FOLDERMONTH VARCHAR(7) NOT NULL,
    TYPEOFINV INTEGER NOT NULL,
    LINES BIGINT DEFAULT 0,
    SELLUNITS BIGINT DEFAULT 0,
    PASSENGERS BIGINT DEFAULT 0,
    PRIMARY KEY (FOLDERMONTH, TYPEOFINV)
);
CREATE TABLE IF NOT EXISTS AtolFolderCategories (
    FOLDERNO VARCHAR(20) NOT NULL,
    TYPEOFINV INTEGER NOT NULL,
    FOLDERMONTH VARCHAR(7) NOT NULL,
    LINES BIGINT DEFAULT 0,
    SELLUNITS BIGINT DEFAULT 0,
    PASSENGERS BIGINT DEFAULT 0,
    PRIMARY KEY (FOLDERNO, TYPEOFINV)
);

-- ATOL variation returns: one header per version and, per version, one row for each of the four
-- categories (ATOLTYP) and quarters (SDATE to EDATE). CURRENT and NEW are keywords on some back
-- ends and are always quoted.
CREATE TABLE IF NOT EXISTS ATOLHEADER (
    VERSION BIGINT NOT NULL PRIMARY KEY,
    LICHOLDER VARCHAR(100),
    ATOL VARCHAR(20),
    VAL NUMERIC(19,4) DEFAULT 0,
    EXPIRYDATE DATE,
    DESCR VARCHAR(1000)
);
CREATE TABLE IF NOT EXISTS ATOLDETAIL (
    VERSION BIGINT NOT NULL,
    ATOLTYP INTEGER NOT NULL,
    SDATE DATE NOT NULL,
    EDATE DATE,
    "CURRENT" NUMERIC(19,4) DEFAULT 0,
    CHANGE NUMERIC(19,4) DEFAULT 0,
    "NEW" NUMERIC(19,4) DEFAULT 0,
    ACTUAL NUMERIC(19,4) DEFAULT 0,
    PER1 NUMERIC(19,4) DEFAULT 0,
    PASSCUR NUMERIC(19,4) DEFAULT 0,
    PASSCHNG NUMERIC(19,4) DEFAULT 0,
    PASSNEW NUMERIC(19,4) DEFAULT 0,
    PASSACTUAL NUMERIC(19,4) DEFAULT 0,
    PER2 NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (VERSION, ATOLTYP, SDATE)
);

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

CREATE INDEX IF NOT EXISTS QTRCOM200_FIDATE ON QTRCOM200 (FIDATE);

-- Hotel reports. The guest list: one row per hotel item with its folder's first invoice date
-- and the folder's sales, cost and commission with the item's supplier. The booking report: one
-- row per night of a folder's hotel items. The inventory status: per night and room type of a
-- contract its allotment, what is booked and what is left.
CREATE VIEW QHotelGuestList AS
SELECT D.FOLDERNO, D.HOTELLOC, D.HOTELNAME, D.PID, D.PName, D.Guest, D.TYPE, D.ROOMS, D.NOPAX,
       D.DATEIN, D.DATEOUT, D.NIGHTS, D.SUPPNAME, D.PAYABLE AS PURCHASE, M.PRTYCODE,
       M.CUSTOMERNAME, M.STATUS, I.INVDATE, COALESCE(P.SELLAMT, 0) AS SALES,
       COALESCE(P.BUYAMT, 0) AS COST, COALESCE(P.COMMAMT, 0) AS COMMISSION
FROM HotelDetails D
INNER JOIN FolderMaster M ON M.FOLDERNO = D.FOLDERNO
LEFT JOIN (SELECT FOLDERNO, MIN(INVDATE) AS INVDATE FROM Invoice GROUP BY FOLDERNO) I
       ON I.FOLDERNO = D.FOLDERNO
LEFT JOIN (SELECT FOLDERNO, SUPPPRTYCODE, SUM(SELLAMT) AS SELLAMT, SUM(BUYAMT) AS BUYAMT,
                  SUM(COMMAMT) AS COMMAMT
           FROM FolderPriceDetails GROUP BY FOLDERNO, SUPPPRTYCODE) P
       ON P.FOLDERNO = D.FOLDERNO AND P.SUPPPRTYCODE = D.SUPPRTYCODE;

CREATE VIEW QHotelBookingReport AS
SELECT T.ROOMDATE, T.FOLDERNO, T.ROOMS, T.RATE, T.TOTLC, D.HOTELLOC, D.HOTELNAME, D.PID, D.PName,
       COALESCE(D.Guest, '') AS Guest, D.TYPE, D.DATEIN, D.DATEOUT, M.PRTYCODE, M.CUSTOMERNAME,
       M.STATUS
FROM HOTELTRANS T
INNER JOIN FolderMaster M ON M.FOLDERNO = T.FOLDERNO
INNER JOIN HotelDetails D ON D.FOLDERNO = T.FOLDERNO;

CREATE VIEW QHotelInvStatus AS
SELECT H4.RBDate, H2.HID, H2.PID, H2.PRTYCODE, H4.TYPE, H4.Commitment, H4.Booked, H4.Balance
FROM HOTE104 H4 INNER JOIN HOTE102 H2 ON H2.RRID = H4.RRID;

-- Agent commission: one row per invoice line with the folder's customer and booker (BOOKEDBY)
-- and the booker's commission percent (COMM100); the profit families count the card charges
-- (CREDITAMT) in the profit unless they are "woCC"; the product families carry the product.
-- AgentLines is the join they share: the folders come first (CROSS JOIN keeps SQLite to that
-- order), so a summary per booker walks them in booker order. The percent is divided by 100.0:
-- whole amounts are stored as integers on SQLite, where "/ 100" would drop the cents.
CREATE VIEW AgentLines AS
SELECT I.INVDATE, I.FOLDERNO, I.INVOICENO, I.PMCODE, I.DESCRIPTION, M.PRTYCODE, M.CUSTOMERNAME,
       M.BOOKEDBY, I.SELLAMT, I.BUYAMT, I.CREDITAMT, COALESCE(C.Commission, 0) AS COMMPER
FROM FolderMaster M
CROSS JOIN InvoiceDetails I
LEFT JOIN COMM100 C ON C."User" = M.BOOKEDBY
WHERE I.FOLDERNO = M.FOLDERNO;

CREATE VIEW QAgentSC4 AS
SELECT INVDATE, FOLDERNO, INVOICENO, PRTYCODE, CUSTOMERNAME, BOOKEDBY, SELLAMT, COMMPER,
       SELLAMT * COMMPER / 100.0 AS COMMISSION
FROM AgentLines;

CREATE VIEW QAgentSCProfit4 AS
SELECT INVDATE, FOLDERNO, INVOICENO, PRTYCODE, CUSTOMERNAME, BOOKEDBY, SELLAMT, BUYAMT, CREDITAMT,
       SELLAMT + CREDITAMT - BUYAMT AS PROFIT, COMMPER,
       (SELLAMT + CREDITAMT - BUYAMT) * COMMPER / 100.0 AS COMMISSION
FROM AgentLines;

CREATE VIEW QAgentSCProfitwoCC4 AS
SELECT INVDATE, FOLDERNO, INVOICENO, PRTYCODE, CUSTOMERNAME, BOOKEDBY, SELLAMT, BUYAMT, CREDITAMT,
       SELLAMT - BUYAMT AS PROFIT, COMMPER, (SELLAMT - BUYAMT) * COMMPER / 100.0 AS COMMISSION
FROM AgentLines;

CREATE VIEW QAgentPC4 AS
SELECT INVDATE, FOLDERNO, INVOICENO, PMCODE, DESCRIPTION, PRTYCODE, CUSTOMERNAME, BOOKEDBY,
       SELLAMT, COMMPER, SELLAMT * COMMPER / 100.0 AS COMMISSION
FROM AgentLines;

CREATE VIEW QAgentPCProfit4 AS
SELECT INVDATE, FOLDERNO, INVOICENO, PMCODE, DESCRIPTION, PRTYCODE, CUSTOMERNAME, BOOKEDBY,
       SELLAMT, BUYAMT, CREDITAMT, SELLAMT + CREDITAMT - BUYAMT AS PROFIT, COMMPER,
       (SELLAMT + CREDITAMT - BUYAMT) * COMMPER / 100.0 AS COMMISSION
FROM AgentLines;

CREATE VIEW QAgentPCProfitwoCC4 AS
SELECT INVDATE, FOLDERNO, INVOICENO, PMCODE, DESCRIPTION, PRTYCODE, CUSTOMERNAME, BOOKEDBY,
       SELLAMT, BUYAMT, CREDITAMT, SELLAMT - BUYAMT AS PROFIT, COMMPER,
       (SELLAMT - BUYAMT) * COMMPER / 100.0 AS COMMISSION
FROM AgentLines;

-- Top parties: customers by their travel invoices and credit notes (NETAMOUNT, credit notes
-- negative), suppliers by the cost of the invoiced items they supplied; the report sums them per
-- party over the chosen dates and joins the names.
CREATE VIEW QTOPCust AS
SELECT INVDATE AS VRDATE, PRTYCODE, INVOICENO, FOLDERNO, NETAMOUNT AS AMOUNT
FROM Invoice;

CREATE VIEW QTOPSupp AS
SELECT I.INVDATE AS VRDATE, P.SUPPPRTYCODE AS PRTYCODE, I.INVOICENO, I.FOLDERNO,
       I.BUYAMT AS AMOUNT
FROM InvoiceDetails I
INNER JOIN FolderPriceDetails P ON P.FOLDERNO = I.FOLDERNO AND P.ITEMNO = I.ITEMNO;
