-- Tarvik company database: the purchase-order lines and the extra account rows of sales documents, which
-- travel invoicing writes for every sale. Per-year families: template tables named by their base name ending
-- in "_".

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

-- Travel invoice lines, in the least form the travel reports read; travel invoicing defines the
-- rest. Refund lines carry negated amounts; COMONLY other than NULL or 'N' marks a
-- commission-only line; TYPEOFINV is the line's ATOL category.
CREATE TABLE IF NOT EXISTS InvoiceDetails (
    FOLDERNO VARCHAR(20) NOT NULL,
    INVOICENO BIGINT,
    YEARID VARCHAR(4),
    INVDATE DATE,
    PMCODE BIGINT,
    Description VARCHAR(500),
    BUYAMT NUMERIC(19,4) DEFAULT 0,
    COMMAMT NUMERIC(19,4) DEFAULT 0,
    SELLAMT NUMERIC(19,4) DEFAULT 0,
    PAIDAMT NUMERIC(19,4) DEFAULT 0,
    Balance NUMERIC(19,4) DEFAULT 0,
    CREDITAMT NUMERIC(19,4) DEFAULT 0,
    COMONLY VARCHAR(1),
    TYPEOFINV INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS InvoiceDetails_FOLDERNO ON InvoiceDetails (FOLDERNO);
CREATE INDEX IF NOT EXISTS InvoiceDetails_INVDATE ON InvoiceDetails (INVDATE);
