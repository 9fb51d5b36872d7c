-- Tarvik company database: petty cash vouchers. Per-year families: template tables named by their base name
-- ending in "_".

-- Petty cash voucher header: DocNo is the voucher number (VRNO of its lines), unique in the year; Opening
-- and Closing the box's balance before and after it.
CREATE TABLE QPCAS200_ (
    DocNo BIGINT NOT NULL,
    PID VARCHAR(20),
    PDate DATE,
    Opening NUMERIC(19,4) DEFAULT 0,
    Closing NUMERIC(19,4) DEFAULT 0,
    PLimit NUMERIC(19,4) DEFAULT 0,
    UID BIGINT,
    LUPDATE DATE
);
CREATE UNIQUE INDEX QPCAS200_DocNo ON QPCAS200_ (DocNo);

-- Petty cash voucher lines: Gross = Net + Net x TaxRate / 100, to two decimals; SLNO is that of the line's
-- debit in QEL0013_.
CREATE TABLE QPCAS201_ (
    DocNo BIGINT NOT NULL,
    SLNO INTEGER,
    NACCODE BIGINT,
    Narr VARCHAR(255),
    Net NUMERIC(19,4) DEFAULT 0,
    TAXNO BIGINT,
    TaxRate NUMERIC(19,4) DEFAULT 0,
    Gross NUMERIC(19,4) DEFAULT 0
);
CREATE UNIQUE INDEX QPCAS201_DocNo ON QPCAS201_ (DocNo, SLNO);

-- Cost centres offered by the cash voucher grid's pick lists; the code is what a line stores in
-- COSTCENTRE1 / COSTCENTRE2.
CREATE TABLE QEL0100 (
    CCCODE VARCHAR(20) NOT NULL PRIMARY KEY,
    CCDESC VARCHAR(100)
);


-- Petty cash boxes, for all years: PID the box code (capitals), NACCODE its cash account (group 19),
-- PLimit the limit of one voucher line (0 none), UserID the user it belongs to ('' every user),
-- Blocked 1 keeps it out of the vouchers' list, Balance the cash in it.
CREATE TABLE QPCAS100 (
    PID VARCHAR(20) NOT NULL PRIMARY KEY,
    Pettycash VARCHAR(100),
    Type INTEGER DEFAULT 60,
    NACCODE BIGINT DEFAULT 0,
    PLimit NUMERIC(19,4) DEFAULT 0,
    UserID VARCHAR(20),
    UNAME VARCHAR(100),
    Blocked INTEGER DEFAULT 0,
    Balance NUMERIC(19,4) DEFAULT 0,
    UID BIGINT,
    LUPDATE DATE
);
CREATE INDEX QPCAS100_Pettycash ON QPCAS100 (Pettycash);

-- Delete log of Delete Transaction, all years: one row per deleted voucher line. The first 21 columns
-- are those of QEL0013_ in the same order and kinds; then the deleted voucher's year, the user who
-- deleted it and the moment of the deletion. Only the database clearing tool empties it.
CREATE TABLE QEL0013_DeleteLog (
    VRDATE DATE NOT NULL,
    SLNO INTEGER,
    VRNO BIGINT NOT NULL,
    VRTYPE INTEGER NOT NULL,
    VRREF VARCHAR(50),
    NACCODE BIGINT NOT NULL,
    ACGRPCODE BIGINT,
    CRNCYCODE BIGINT,
    CRNCYAMT NUMERIC(19,4),
    DRAMT NUMERIC(19,4) DEFAULT 0,
    CRAMT NUMERIC(19,4) DEFAULT 0,
    NARR VARCHAR(255),
    TRANID BIGINT,
    AGEINGTRAN CHAR(1),
    TAXCODE BIGINT,
    COSTCENTRE1 VARCHAR(20),
    COSTCENTRE2 VARCHAR(20),
    ASSIGN BIGINT,
    BRID VARCHAR(10),
    PCID VARCHAR(10),
    BAID VARCHAR(10),
    YEARID VARCHAR(4) NOT NULL,
    UID BIGINT,
    LUPDATE DATE,
    LUPTIME VARCHAR(20)
);
CREATE INDEX QEL0013_DeleteLog_VRNO ON QEL0013_DeleteLog (VRNO, VRTYPE, YEARID);
