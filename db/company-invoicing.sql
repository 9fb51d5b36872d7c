-- Tarvik company database: the purchase orders and the extra account rows of sales documents, which
-- travel invoicing writes for every sale. Per-year families: template tables named by their base name ending
-- in "_".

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
    NETAMT NUMERIC(19,4) DEFAULT 0,
    FRIGHTPUR NUMERIC(19,4) DEFAULT 0,
    INVAMTPUR NUMERIC(19,4) DEFAULT 0,
    FOLDERNO VARCHAR(20),
    PID VARCHAR(20),
    POSTED INTEGER,
    POSTEDYN VARCHAR(1) DEFAULT '',
    STATUS VARCHAR(10),
    COMONLY VARCHAR(1)
);
CREATE INDEX QEL0008PO_TRANID ON QEL0008PO_ (TRANID);
CREATE INDEX QEL0008PO_BNO ON QEL0008PO_ (BNO);
CREATE INDEX QEL0008PO_PRTYCODE ON QEL0008PO_ (PRTYCODE);
CREATE INDEX QEL0008PO_BDATE ON QEL0008PO_ (BDATE);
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
    REFE VARCHAR(50)
);
CREATE INDEX QEL0009PO_TRANID ON QEL0009PO_ (TRANID);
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
