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
-- Card payments. TCRED: the card types (CARDID the highest + 1 when created).
CREATE TABLE TCRED (
    CARDID BIGINT NOT NULL PRIMARY KEY,
    CRDDESP VARCHAR(100)
);

-- Card processors (terminals): CARDNO the highest + 1 when created, PDID the user's id, unique;
-- NACCODEAC the clearing account, NACCODECOM the commission account, with the names as picked.
CREATE TABLE TCPDQ (
    CARDNO BIGINT NOT NULL PRIMARY KEY,
    PDID VARCHAR(50) NOT NULL,
    ADDRESS1 VARCHAR(100),
    ADDRESS2 VARCHAR(100),
    ADDRESS3 VARCHAR(100),
    ADDRESS4 VARCHAR(100),
    NACCODEAC BIGINT DEFAULT 0,
    NACCODEACNAME VARCHAR(100),
    NACCODECOM BIGINT DEFAULT 0,
    NACCODECOMNAME VARCHAR(100)
);
CREATE UNIQUE INDEX TCPDQ_PDID ON TCPDQ (PDID);

-- Card types a processor accepts, replaced together with the processor: CARDDESP a copy of the
-- description as picked; RATE percent of the amount, AMOUNT the fixed charge when RATE is 0;
-- Posting 'Y' posts the commission to the processor's commission account.
CREATE TABLE TCPDQCARD (
    CARDNO BIGINT NOT NULL,
    CARDID BIGINT NOT NULL,
    CARDDESP VARCHAR(100),
    DATEF DATE,
    DATET DATE,
    RATE NUMERIC(19,4) DEFAULT 0,
    AMOUNT NUMERIC(19,4) DEFAULT 0,
    Posting VARCHAR(1)
);
CREATE INDEX TCPDQCARD_CARDNO ON TCPDQCARD (CARDNO, CARDID);

-- Saved card payments, all years: CREDITNO the card voucher's VRNO (type CREDITVRTYPE 50 or 51) in
-- year YEARID; RECONCILED 'N' saved, 'Y' settled, 'D' voucher deleted. The card number is kept
-- masked to its last four digits and the security code is never stored (SECUCODE stays empty).
CREATE TABLE TCUSTCARD (
    CARDNO BIGINT NOT NULL,
    CARDNAME VARCHAR(50),
    CARDDATE DATE,
    PRTYCODE BIGINT DEFAULT 0,
    PRTYNAME VARCHAR(100),
    CARDTYPE VARCHAR(100),
    CARDID BIGINT DEFAULT 0,
    CARDNUMBER VARCHAR(30),
    VALIDFROM DATE,
    VALIDTO DATE,
    SECUCODE VARCHAR(10),
    ISSUENO BIGINT DEFAULT 0,
    AMOUNT NUMERIC(19,4) DEFAULT 0,
    COMMISSION NUMERIC(19,4) DEFAULT 0,
    TOTAL NUMERIC(19,4) DEFAULT 0,
    AUTHORISATION VARCHAR(50),
    INVOICENO BIGINT DEFAULT 0,
    VRTYPE INTEGER DEFAULT 0,
    CREDITNO BIGINT NOT NULL,
    CREDITVRTYPE INTEGER NOT NULL,
    RECONCILED VARCHAR(1) DEFAULT 'N',
    USERID BIGINT,
    YEARID VARCHAR(4) NOT NULL,
    Posting VARCHAR(1)
);
CREATE UNIQUE INDEX TCUSTCARD_CREDITNO ON TCUSTCARD (CREDITNO, CREDITVRTYPE, YEARID);
CREATE INDEX TCUSTCARD_INVOICENO ON TCUSTCARD (INVOICENO, VRTYPE);
CREATE INDEX TCUSTCARD_SETTLEMENT ON TCUSTCARD (CARDNO, RECONCILED, CARDDATE);
