-- Tarvik company database: travel invoices and their lines, the purchase orders and the extra
-- account rows of sales documents, which travel invoicing writes for every sale. Per-year families:
-- template tables named by their base name ending in "_".

-- Purchase order headers (VRTYPE 15), raised by travel invoicing for each line a supplier bills and
-- by the purchase window. STATUS is the bill-match mark of a folder order ('GR' open, 'IR' taken by
-- a supplier bill, 'D' dropped by a cancellation); POSTED 1 once a bill has taken the order;
-- COMONLY 'N' on the orders of folder lines. The purchase order reports read POSTEDYN.
CREATE TABLE QEL0008PO_ (
    TRANID BIGINT NOT NULL,
    VRTYPE INTEGER,
    VRREF VARCHAR(50),
    BNO VARCHAR(30),
    BDATE DATE,
    PRTYCODE BIGINT,
    PRTYNAME VARCHAR(100),
    PRTYADD1 VARCHAR(100),
    PRTYADD2 VARCHAR(100),
    PRTYADD3 VARCHAR(100),
    MODE VARCHAR(2),
    NETAMT NUMERIC(19,4) DEFAULT 0,
    BATCHNO BIGINT DEFAULT 0,
    FRIGHTPUR NUMERIC(19,4) DEFAULT 0,
    INVAMTPUR NUMERIC(19,4) DEFAULT 0,
    ORDDATE DATE,
    LUPDATE DATE,
    UID BIGINT,
    NETTAXPUR NUMERIC(19,4) DEFAULT 0,
    DISC VARCHAR(255),
    INVTYPE SMALLINT DEFAULT 0,
    FOLDERNO VARCHAR(20),
    PID VARCHAR(20),
    PName VARCHAR(100),
    POSTED INTEGER,
    TRANID_PORDER BIGINT DEFAULT 0,
    POSTEDYN VARCHAR(1) DEFAULT '',
    STATUS VARCHAR(10),
    COMONLY VARCHAR(1)
);
CREATE INDEX QEL0008PO_TRANID ON QEL0008PO_ (TRANID);
CREATE INDEX QEL0008PO_BNO ON QEL0008PO_ (BNO);
CREATE INDEX QEL0008PO_PRTYCODE ON QEL0008PO_ (PRTYCODE, POSTED);
CREATE INDEX QEL0008PO_BDATE ON QEL0008PO_ (BDATE);
CREATE INDEX QEL0008PO_TRANID_PORDER ON QEL0008PO_ (TRANID_PORDER);
CREATE INDEX QEL0008PO_FOLDERNO ON QEL0008PO_ (FOLDERNO);

-- Purchase order lines (VRTYPE 15). BNO is the document that raised the order (a travel invoice's number).
CREATE TABLE QEL0009PO_ (
    TRANID BIGINT NOT NULL,
    VRTYPE INTEGER,
    PMCODE BIGINT,
    PMUNIT VARCHAR(20),
    QTY NUMERIC(19,6) DEFAULT 0,
    RATE NUMERIC(19,4) DEFAULT 0,
    AMT NUMERIC(19,4) DEFAULT 0,
    SLNO INTEGER,
    DESCRIPTION VARCHAR(255),
    TAXNO BIGINT,
    TAXPER NUMERIC(19,4) DEFAULT 0,
    BNO VARCHAR(30),
    BDATE DATE,
    PRTYCODE BIGINT,
    MODE VARCHAR(2),
    PGRCODE BIGINT DEFAULT 0,
    BRID VARCHAR(10),
    PCID VARCHAR(10),
    FREE NUMERIC(19,6) DEFAULT 0,
    QTY_CONVERT NUMERIC(19,6) DEFAULT 0,
    REFE VARCHAR(50),
    PMBATCH VARCHAR(30),
    MANUDATE DATE,
    EXPDATE DATE
);
CREATE INDEX QEL0009PO_TRANID ON QEL0009PO_ (TRANID, SLNO);
CREATE INDEX QEL0009PO_PMCODE ON QEL0009PO_ (PMCODE);

-- Extra account rows (additional charges) of a sales document or return, under its TRANID.
CREATE TABLE QEL0089SA_ (
    NACCODE BIGINT,
    NANAME VARCHAR(100),
    DRAMT NUMERIC(19,4) DEFAULT 0,
    CRAMT NUMERIC(19,4) DEFAULT 0,
    TRANID BIGINT NOT NULL
);
CREATE INDEX QEL0089SA_TRANID ON QEL0089SA_ (TRANID);

-- Travel invoices and credit notes, one row each; not per year: YEARID names the document's year.
-- RETURNAMT is what sales returns took back; BALANCE is lowered by receipts and allocations.
-- VRTYPE 10 invoice, 11 credit note: the two share one number space.
CREATE TABLE IF NOT EXISTS Invoice (
    INVOICENO BIGINT,
    FOLDERNO VARCHAR(20),
    INVDATE DATE,
    PRTYCODE BIGINT,
    NETAMOUNT NUMERIC(19,4) DEFAULT 0,
    BALANCE NUMERIC(19,4) DEFAULT 0,
    CREDITAMT NUMERIC(19,4) DEFAULT 0,
    PONO VARCHAR(50),
    CCNO BIGINT,
    YEARID VARCHAR(4),
    BRID VARCHAR(10),
    BAID VARCHAR(10),
    MCID VARCHAR(10),
    AGTCOMSUM NUMERIC(19,4) DEFAULT 0,
    AGTCOMVAT NUMERIC(19,4) DEFAULT 0,
    RETURNAMT NUMERIC(19,4) DEFAULT 0,
    VRTYPE INTEGER DEFAULT 10
);
CREATE INDEX IF NOT EXISTS Invoice_FOLDERNO ON Invoice (FOLDERNO);
CREATE INDEX IF NOT EXISTS Invoice_INVDATE ON Invoice (INVDATE);
CREATE INDEX IF NOT EXISTS Invoice_INVOICENO ON Invoice (INVOICENO, YEARID);
CREATE INDEX IF NOT EXISTS Invoice_PRTYCODE ON Invoice (PRTYCODE);

-- One row per handled line of a travel invoice or credit note (a credit note's amounts negative),
-- plus the lines later writers add to a folder: price differences of supplier bills, BSP bills
-- and commission claims, and airline debit and credit memos. STATUS is 'R', 'PR' or 'C' once
-- the line was refunded, partly refunded or cancelled. BALANCE is read by the folder reports and
-- written by no save here.
CREATE TABLE IF NOT EXISTS InvoiceDetails (
    INVOICENO BIGINT,
    FOLDERNO VARCHAR(20),
    INVDATE DATE,
    PRTYCODE BIGINT,
    ITEMNO BIGINT DEFAULT 0,
    PMCODE BIGINT,
    DESCRIPTION VARCHAR(255),
    BUYAMT NUMERIC(19,4) DEFAULT 0,
    COMMAMT NUMERIC(19,4) DEFAULT 0,
    SELLAMT NUMERIC(19,4) DEFAULT 0,
    VATAMT NUMERIC(19,4) DEFAULT 0,
    PAYABLE NUMERIC(19,4) DEFAULT 0,
    PAIDAMT NUMERIC(19,4) DEFAULT 0,
    BALANCE NUMERIC(19,4) DEFAULT 0,
    TYPEOFINV INTEGER DEFAULT 0,
    MODE INTEGER DEFAULT 0,
    PAYM VARCHAR(50),
    PACKDES VARCHAR(255),
    CREDITPER NUMERIC(19,4) DEFAULT 0,
    CREDITAMT NUMERIC(19,4) DEFAULT 0,
    PONO VARCHAR(50),
    YEARID VARCHAR(4),
    BOOKEDBY VARCHAR(40),
    BRID VARCHAR(10),
    CCNO VARCHAR(10),
    COMONLY VARCHAR(1) DEFAULT 'N',
    BAID VARCHAR(10),
    MCID VARCHAR(10),
    VATCODE BIGINT DEFAULT 0,
    STATUS VARCHAR(2) DEFAULT ''
);
-- A folder item's invoice lines, with the invoice that holds each: the folder query and the air
-- ticket reports read which invoices bill an item from here alone.
CREATE INDEX IF NOT EXISTS InvoiceDetails_FOLDERNO ON InvoiceDetails (FOLDERNO, ITEMNO, INVOICENO);
CREATE INDEX IF NOT EXISTS InvoiceDetails_INVOICENO ON InvoiceDetails (INVOICENO, YEARID);
CREATE INDEX IF NOT EXISTS InvoiceDetails_INVDATE ON InvoiceDetails (INVDATE);
CREATE INDEX IF NOT EXISTS InvoiceDetails_PRTYCODE ON InvoiceDetails (PRTYCODE);

-- Commission receivables: one row per folder line whose supplier pays the agency a commission
-- (all years, the year in YEARID). DOCNO is the commission claim that took the line, 0 while open;
-- COMMREC starts equal to COMMAMT; Status is the bill-match mark ('GR' open, 'IR' claimed, 'D'
-- dropped by a cancellation).
CREATE TABLE QTRCOM200 (
    DOCNO BIGINT DEFAULT 0,
    FIDATE DATE,
    FOLDERNO VARCHAR(20),
    INVOICENO BIGINT,
    PASSNAME VARCHAR(100),
    DESCRIPTION VARCHAR(255),
    ITEMNO BIGINT,
    PMCODE BIGINT,
    UNIT VARCHAR(20),
    QTY NUMERIC(19,6) DEFAULT 0,
    RATE NUMERIC(19,4) DEFAULT 0,
    AMT NUMERIC(19,4) DEFAULT 0,
    VAT NUMERIC(19,4) DEFAULT 0,
    TOTAMT NUMERIC(19,4) DEFAULT 0,
    COMMPER NUMERIC(19,4) DEFAULT 0,
    COMMAMT NUMERIC(19,4) DEFAULT 0,
    COMMREC NUMERIC(19,4) DEFAULT 0,
    SUPPPRTYCODE BIGINT,
    PID VARCHAR(20),
    REF VARCHAR(50),
    Status VARCHAR(2),
    BRID VARCHAR(10),
    PCID VARCHAR(10),
    SELC VARCHAR(1),
    YEARID VARCHAR(4)
);
CREATE INDEX QTRCOM200_FOLDERNO ON QTRCOM200 (FOLDERNO, Status);
CREATE INDEX QTRCOM200_ITEM ON QTRCOM200 (FOLDERNO, ITEMNO);
CREATE INDEX QTRCOM200_CLAIM ON QTRCOM200 (YEARID, DOCNO, FIDATE);
-- A folder's money (its receipts' open items) is found by the folder number in VRREF.
CREATE INDEX TACR_VRREF ON TACR (VRREF);
