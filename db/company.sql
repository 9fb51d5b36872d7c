-- Tarvik company database (connection voConData): year row and counters, settings row, core shared tables, posting tables.
-- Per-year families are template tables named by their base name ending in "_"; their index names start with that base name.

-- Schema version of this database, one row, written by the program (platform/SchemaUpgrade.h).
CREATE TABLE COMPANYVERSION (
    VERSION INTEGER NOT NULL
);

-- ---------------------------------------------------------------------------------------------
-- Financial years and number series
-- ---------------------------------------------------------------------------------------------

-- One row per financial year, keyed by YEARID (the four-digit start year, as text).
-- Columns 1 to 77 in the order that year end copies them; then the columns outside the 77.
-- Counter columns hold the number the next GetNextNumber returns (Null counts as 1); the account
-- and group counters start at 100, above the delivered accounts and groups.
CREATE TABLE QEL0001 (
    SDATE DATE,
    EDATE DATE,
    NRECTNO BIGINT DEFAULT 1,
    NPYMTNO BIGINT DEFAULT 1,
    NJRNLNO BIGINT DEFAULT 1,
    PRTYCODENO BIGINT DEFAULT 1,
    NACCODENO BIGINT DEFAULT 100,
    NBNKRECTNO BIGINT DEFAULT 1,
    NBNKPYMTNO BIGINT DEFAULT 1,
    ACGRPNO BIGINT DEFAULT 100,
    TRANID BIGINT DEFAULT 1,
    SALESVRNO BIGINT DEFAULT 1,
    SALESREVRNO BIGINT DEFAULT 1,
    QUOTATIONNO BIGINT DEFAULT 1,
    PURCHASEVRNO BIGINT DEFAULT 1,
    PURCHASERENO BIGINT DEFAULT 1,
    PURCHASEORDERNO BIGINT DEFAULT 1,
    SERVICENO BIGINT DEFAULT 1,
    SERVICEORDERNO BIGINT DEFAULT 1,
    SERVICEPERNO BIGINT DEFAULT 1,
    OPBALVRNO BIGINT DEFAULT 1,
    TAXNO BIGINT DEFAULT 1,
    PMGRNO BIGINT DEFAULT 1,
    PMNO BIGINT DEFAULT 1,
    BATCHNOINV BIGINT DEFAULT 1,
    REPRESENTCODE BIGINT DEFAULT 1,
    CHEAD VARCHAR(100),
    CSTREET VARCHAR(100),
    YRCLOSEDYN SMALLINT DEFAULT 0,
    AUTOCUST BIGINT DEFAULT 1,
    AUTOSUPP BIGINT DEFAULT 1,
    AUTONOMINAL BIGINT DEFAULT 1,
    AUTOBANK BIGINT DEFAULT 1,
    STKTRAN_31 BIGINT DEFAULT 1,
    STKTRAN_32 BIGINT DEFAULT 1,
    STKTRAN_33 BIGINT DEFAULT 1,
    STKTRAN_34 BIGINT DEFAULT 1,
    STKTRAN_35 BIGINT DEFAULT 1,
    STKTRAN_36 BIGINT DEFAULT 1,
    STKTRAN_41 BIGINT DEFAULT 1,
    STKTRAN_42 BIGINT DEFAULT 1,
    STKTRAN_43 BIGINT DEFAULT 1,
    STKTRAN_44 BIGINT DEFAULT 1,
    STKTRAN_45 BIGINT DEFAULT 1,
    STKTRAN_46 BIGINT DEFAULT 1,
    YEARID VARCHAR(4) NOT NULL PRIMARY KEY,
    CDLNO1 VARCHAR(30),
    CDLNO2 VARCHAR(30),
    SUPPALLOC BIGINT DEFAULT 1,
    CUSTALLOC BIGINT DEFAULT 1,
    MANPURCHVRNO BIGINT DEFAULT 1,
    MANPURCHRENO BIGINT DEFAULT 1,
    MANSALESVRNO BIGINT DEFAULT 1,
    MANSALESREVRNO BIGINT DEFAULT 1,
    BSPVRNO BIGINT DEFAULT 1,
    PETTYPAYVRNO BIGINT DEFAULT 1,
    Logo BLOBTYPE,
    InvoiceFooter BLOBTYPE,
    CPHONE VARCHAR(40),
    CFAX VARCHAR(40),
    CEMAIL VARCHAR(100),
    CWEB VARCHAR(100),
    PRDVRNO BIGINT DEFAULT 1,
    PAYISLIPVRNO BIGINT DEFAULT 1,
    CREDITCARDNO BIGINT DEFAULT 1,
    CREDITPAYNO BIGINT DEFAULT 1,
    FOLDERNO BIGINT DEFAULT 1,
    INVOICENO BIGINT DEFAULT 1,
    UPLOADNO BIGINT DEFAULT 1,
    ATOLNO BIGINT DEFAULT 1,
    HRRMVRNO BIGINT DEFAULT 1,
    CSTREET2 VARCHAR(100),
    CTOWN VARCHAR(60),
    CCOUNTRY VARCHAR(60),
    CPIN VARCHAR(20),
    CVATNO VARCHAR(30),
    CREGNO VARCHAR(30),
    InvSym1 BLOBTYPE,
    InvSym2 BLOBTYPE,
    GRNI BIGINT DEFAULT 1,
    TRCOMMVRNO BIGINT DEFAULT 1,
    BDOCNO BIGINT DEFAULT 1,
    ACOMMNO BIGINT DEFAULT 1,
    LOTID BIGINT DEFAULT 1,
    QTPNO BIGINT DEFAULT 1
);

-- ---------------------------------------------------------------------------------------------
-- Settings row and shared code tables of the core
-- ---------------------------------------------------------------------------------------------

-- The one-row settings table; the seed writes its only row.
CREATE TABLE File (
    PRTYCODE BIGINT,
    PRTYNAME VARCHAR(100),
    NACCODE BIGINT,
    NANAME VARCHAR(100),
    BSPINACCODE BIGINT,
    BSPINANAME VARCHAR(100),
    GrniNACCODE BIGINT,
    GrniNANAME VARCHAR(100),
    NetvatNACCODE BIGINT,
    NetvatNANAME VARCHAR(100),
    ProfitCentre SMALLINT DEFAULT 0,
    Multicurrency SMALLINT DEFAULT 0,
    COMCID VARCHAR(10),
    COMExRate NUMERIC(19,6),
    OurBankNACCODE BIGINT,
    OurBankNANAME VARCHAR(100),
    BankPrintonInvoice SMALLINT DEFAULT 0,
    IATANo VARCHAR(20),
    ShowBAREA SMALLINT DEFAULT 0,
    ShowAGTCOMONINV SMALLINT DEFAULT 0,
    ShowPASSONINV SMALLINT DEFAULT 0,
    AGTCOMNACODE BIGINT,
    AGTCOMNANAME VARCHAR(100),
    EnableTOVU SMALLINT DEFAULT 0,
    UPLOADDIRNAME VARCHAR(260),
    DESTDIRNAME VARCHAR(260),
    SABREUPLOADDIRNAME VARCHAR(260),
    SABREDESTDIRNAME VARCHAR(260),
    AMDUPLOADDIRNAME VARCHAR(260),
    AMDDESTDIRNAME VARCHAR(260),
    WSPUPLOADDIRNAME VARCHAR(260),
    WSPDESTDIRNAME VARCHAR(260),
    STATUS SMALLINT DEFAULT 0,
    SABRESTATUS SMALLINT DEFAULT 0
);

-- Voucher types, rows delivered with the database. Vrfstr is the short form of the day books
--; VRREFSTR is the same short form under the name the stock reports read.
CREATE TABLE QEL1000 (
    VRTYPE INTEGER NOT NULL PRIMARY KEY,
    VRNAME VARCHAR(60) NOT NULL,
    Vrfstr VARCHAR(10),
    VRREFSTR VARCHAR(10)
);

-- Control-account codes and the nominal account standing for each, delivered with the database.
CREATE TABLE ControlAccount (
    CTRLCODE BIGINT NOT NULL PRIMARY KEY,
    CTRLNACCODE BIGINT NOT NULL
);

-- Transaction-type lock, one row per transaction type; the program only updates rows.
-- HOLDERPID and HOLDERHOST say who holds it, so that a lock left by a session that has ended is
-- freed: PostgreSQL, the holder's server backend id (no host); SQLite, the holder's process id
-- and host name.
CREATE TABLE NWConn (
    TRTYPE BIGINT NOT NULL PRIMARY KEY,
    SYNAME VARCHAR(50) DEFAULT '0',
    USERACTIVE SMALLINT DEFAULT 0,
    HOLDERPID BIGINT,
    HOLDERHOST VARCHAR(255)
);

-- Saved search criteria, one row per explorer list; the program only updates rows.
-- Rebuilt from a whitelist of fields and operators, value bound.
CREATE TABLE Criteria (
    cmoduleId VARCHAR(30) NOT NULL PRIMARY KEY,
    cField VARCHAR(60),
    cCondition VARCHAR(10),
    cValue VARCHAR(255)
);

-- Alert and folder-log action types: TYPE 'S' system rows delivered, 'U' user rows numbered from 100.
CREATE TABLE Action (
    ID BIGINT NOT NULL PRIMARY KEY,
    DESCRIPTION VARCHAR(100) NOT NULL,
    TYPE CHAR(1) NOT NULL
);
CREATE INDEX Action_TYPE ON Action (TYPE);

-- Folder history and alerts; the database numbers the rows.
-- ACTIONTIME is the time text of the log row; ALERTTIME four digits "HHMM", compared as text.
CREATE TABLE Message (
    ID AUTOID,
    FOLDERNO VARCHAR(20),
    USERID BIGINT,
    ACTIONDATE DATE,
    ACTIONTIME VARCHAR(11),
    ACTIONID BIGINT,
    DETAILS VARCHAR(1000),
    ALERTDATE DATE,
    ALERTTIME VARCHAR(10),
    STATUS VARCHAR(10),
    ASSIGNED VARCHAR(25)
);
CREATE INDEX Message_FOLDERNO ON Message (FOLDERNO, ACTIONDATE);
CREATE INDEX Message_ALERTDATE ON Message (ALERTDATE, STATUS);

-- ---------------------------------------------------------------------------------------------
-- Posting tables
-- ---------------------------------------------------------------------------------------------

-- Nominal lines of a year (per-year template). Column order is fixed: QEL0013_DeleteLog copies the
-- first 21 columns.
CREATE TABLE QEL0013_ (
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
    -- The account of the voucher's first line on the other side, written with the lines.
    CONTRACODE BIGINT
);
-- An account's lines in ledger order with all the ledger shows, their other side included, and
-- its totals, of one profit centre too, read from the index alone: the debtors account's ledger
-- never visits the table.
CREATE INDEX QEL0013_NACCODE ON QEL0013_ (NACCODE, VRDATE, VRNO, SLNO, VRTYPE, DRAMT, CRAMT, PCID,
                                          TRANID, NARR, CONTRACODE);
-- A voucher's lines in SLNO order with their accounts and sides, read from the index alone (the
-- lines' other side, written by the saves).
CREATE INDEX QEL0013_VRNO ON QEL0013_ (VRTYPE, VRNO, SLNO, NACCODE, DRAMT, CRAMT);
-- Journal, cash and bank lines carry no document: only document lines are indexed, each with its
-- voucher's date and number, which the stock register reads from the index alone.
CREATE INDEX QEL0013_TRANID ON QEL0013_ (TRANID, VRDATE, VRNO) WHERE TRANID IS NOT NULL;
-- The schedule register sums each group's period from this index alone.
CREATE INDEX QEL0013_ACGRPCODE ON QEL0013_ (ACGRPCODE, VRDATE, DRAMT, CRAMT);
-- The day books read a period's lines in date, type and number order from this index.
CREATE INDEX QEL0013_VRDATE ON QEL0013_ (VRDATE, VRTYPE, VRNO);

-- Party lines of a year (per-year template), one beside each nominal line on a party's control account.
CREATE TABLE QEL0023_ (
    VRDATE DATE NOT NULL,
    SLNO INTEGER,
    VRNO BIGINT NOT NULL,
    VRTYPE INTEGER NOT NULL,
    PRTYCODE BIGINT NOT NULL,
    DRAMT NUMERIC(19,4) DEFAULT 0,
    CRAMT NUMERIC(19,4) DEFAULT 0,
    TRANID BIGINT,
    AGEINGTRAN CHAR(1)
);
CREATE INDEX QEL0023_PRTYCODE ON QEL0023_ (PRTYCODE, VRDATE, DRAMT, CRAMT, VRTYPE);
CREATE INDEX QEL0023_VRNO ON QEL0023_ (VRTYPE, VRNO);

-- Balance rows of nominal accounts, all years: year-start row (BDATE = year start) and running row (BDATE = year end).
-- FLAG1 is 1 on the rows year end carries forward and 0 on those postings make; FLAG2, EXTRA1 and EXTRA2
-- are written 0 and read by nothing.
CREATE TABLE QEL0014 (
    BDATE DATE NOT NULL,
    NACCODE BIGINT NOT NULL,
    FLAG1 SMALLINT DEFAULT 0,
    FLAG2 SMALLINT DEFAULT 0,
    DRAMT NUMERIC(19,4) DEFAULT 0,
    CRAMT NUMERIC(19,4) DEFAULT 0,
    EXTRA1 NUMERIC(19,4) DEFAULT 0,
    EXTRA2 NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (NACCODE, BDATE)
);
CREATE INDEX QEL0014_BDATE ON QEL0014 (BDATE);

-- Running rows of nominal accounts by month: the debits and credits of an account's lines of one month
-- (YEARMONTH = year * 100 + month) of a year, kept by the saves with the running row, so a balance before
-- a date reads the months before it and the lines of its own month only.
CREATE TABLE QEL0014M (
    NACCODE BIGINT NOT NULL,
    YEARID VARCHAR(4) NOT NULL,
    YEARMONTH INTEGER NOT NULL,
    DRAMT NUMERIC(19,4) DEFAULT 0,
    CRAMT NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (NACCODE, YEARID, YEARMONTH)
);

-- Balance rows of parties, all years. FLAG1 is 1 on the rows year end carries forward, else 0; FLAG2 is
-- always 0.
CREATE TABLE QEL0022 (
    BDATE DATE NOT NULL,
    PRTYCODE BIGINT NOT NULL,
    FLAG1 SMALLINT DEFAULT 0,
    FLAG2 SMALLINT DEFAULT 0,
    DRAMT NUMERIC(19,4) DEFAULT 0,
    CRAMT NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (PRTYCODE, BDATE)
);
CREATE INDEX QEL0022_BDATE ON QEL0022 (BDATE);

-- Each party's totals by month of a year, one row a party and year, in ten-thousandths: each
-- month's columns (NN its place: 00 the month before the year's first, 01 its first, ...) hold
-- what is dated in that month of the party's credit sales invoices (CNT counts them, NET their
-- net), its party lines (LIN debit less credit, REC the credits of cash and bank receipts) and its
-- open items of the year (ITM). Month 00 holds what is dated before the year starts; nothing after
-- the year's end counts. Kept with the party's running row: a save adds to one row a party; a
-- whole-month period adds up the columns it needs of one row a party.
CREATE TABLE CustomerMonths (
    YEARID VARCHAR(4) NOT NULL,
    PRTYCODE BIGINT NOT NULL,
    CNT00 BIGINT DEFAULT 0, NET00 BIGINT DEFAULT 0, LIN00 BIGINT DEFAULT 0, REC00 BIGINT DEFAULT 0, ITM00 BIGINT DEFAULT 0,
    CNT01 BIGINT DEFAULT 0, NET01 BIGINT DEFAULT 0, LIN01 BIGINT DEFAULT 0, REC01 BIGINT DEFAULT 0, ITM01 BIGINT DEFAULT 0,
    CNT02 BIGINT DEFAULT 0, NET02 BIGINT DEFAULT 0, LIN02 BIGINT DEFAULT 0, REC02 BIGINT DEFAULT 0, ITM02 BIGINT DEFAULT 0,
    CNT03 BIGINT DEFAULT 0, NET03 BIGINT DEFAULT 0, LIN03 BIGINT DEFAULT 0, REC03 BIGINT DEFAULT 0, ITM03 BIGINT DEFAULT 0,
    CNT04 BIGINT DEFAULT 0, NET04 BIGINT DEFAULT 0, LIN04 BIGINT DEFAULT 0, REC04 BIGINT DEFAULT 0, ITM04 BIGINT DEFAULT 0,
    CNT05 BIGINT DEFAULT 0, NET05 BIGINT DEFAULT 0, LIN05 BIGINT DEFAULT 0, REC05 BIGINT DEFAULT 0, ITM05 BIGINT DEFAULT 0,
    CNT06 BIGINT DEFAULT 0, NET06 BIGINT DEFAULT 0, LIN06 BIGINT DEFAULT 0, REC06 BIGINT DEFAULT 0, ITM06 BIGINT DEFAULT 0,
    CNT07 BIGINT DEFAULT 0, NET07 BIGINT DEFAULT 0, LIN07 BIGINT DEFAULT 0, REC07 BIGINT DEFAULT 0, ITM07 BIGINT DEFAULT 0,
    CNT08 BIGINT DEFAULT 0, NET08 BIGINT DEFAULT 0, LIN08 BIGINT DEFAULT 0, REC08 BIGINT DEFAULT 0, ITM08 BIGINT DEFAULT 0,
    CNT09 BIGINT DEFAULT 0, NET09 BIGINT DEFAULT 0, LIN09 BIGINT DEFAULT 0, REC09 BIGINT DEFAULT 0, ITM09 BIGINT DEFAULT 0,
    CNT10 BIGINT DEFAULT 0, NET10 BIGINT DEFAULT 0, LIN10 BIGINT DEFAULT 0, REC10 BIGINT DEFAULT 0, ITM10 BIGINT DEFAULT 0,
    CNT11 BIGINT DEFAULT 0, NET11 BIGINT DEFAULT 0, LIN11 BIGINT DEFAULT 0, REC11 BIGINT DEFAULT 0, ITM11 BIGINT DEFAULT 0,
    CNT12 BIGINT DEFAULT 0, NET12 BIGINT DEFAULT 0, LIN12 BIGINT DEFAULT 0, REC12 BIGINT DEFAULT 0, ITM12 BIGINT DEFAULT 0,
    CNT13 BIGINT DEFAULT 0, NET13 BIGINT DEFAULT 0, LIN13 BIGINT DEFAULT 0, REC13 BIGINT DEFAULT 0, ITM13 BIGINT DEFAULT 0,
    PRIMARY KEY (YEARID, PRTYCODE)
);

-- Customer open items, all years. AMOUNT > 0 debit to the party; BALANCE same sign.
-- NACCODE is always 2. ASSIGN is the folder number of a travel item.
CREATE TABLE TACR (
    VRDATE DATE NOT NULL,
    SLNO INTEGER,
    VRNO BIGINT NOT NULL,
    VRTYPE INTEGER NOT NULL,
    PRTYCODE BIGINT NOT NULL,
    NACCODE BIGINT,
    AMOUNT NUMERIC(19,4) DEFAULT 0,
    AGAINST BIGINT,
    BALANCE NUMERIC(19,4) DEFAULT 0,
    CRNCYCODE VARCHAR(10),
    CRNCYAMT NUMERIC(19,4),
    ORDNO VARCHAR(30),
    VRREF VARCHAR(50),
    YEARID VARCHAR(4) NOT NULL,
    ASSIGN VARCHAR(20),
    ALLOCATION BIGINT,
    PAYMTH INTEGER,
    PAYDOC BIGINT,
    AVRTYPE INTEGER,
    AYEARID VARCHAR(4),
    ALLOCATIONNO BIGINT,
    ALLOCATIONYEAR VARCHAR(4),
    BRID VARCHAR(10),
    PCID VARCHAR(10),
    BAID VARCHAR(10),
    -- 1: a cash document's settling item, stored under the document's number as a receipt or
    -- payment (AVRTYPE names the document); it goes with the document, never with the cash
    -- voucher of that number.
    SETTLING INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX TACR_PRTYCODE ON TACR (PRTYCODE, YEARID, VRDATE, AMOUNT);
CREATE INDEX TACR_VRNO ON TACR (VRNO, VRTYPE, YEARID);
CREATE INDEX TACR_AGAINST ON TACR (AGAINST, AVRTYPE, AYEARID);
CREATE INDEX TACR_ASSIGN ON TACR (ASSIGN);
-- Only allocated items carry an allocation; the index holds those alone.
CREATE INDEX TACR_ALLOCATION ON TACR (ALLOCATION, ALLOCATIONNO, ALLOCATIONYEAR) WHERE ALLOCATION <> 0;

-- Supplier open items, all years. NACCODE is always 3.
CREATE TABLE TACP (
    VRDATE DATE NOT NULL,
    SLNO INTEGER,
    VRNO BIGINT NOT NULL,
    VRTYPE INTEGER NOT NULL,
    PRTYCODE BIGINT NOT NULL,
    NACCODE BIGINT,
    AMOUNT NUMERIC(19,4) DEFAULT 0,
    AGAINST BIGINT,
    BALANCE NUMERIC(19,4) DEFAULT 0,
    CRNCYCODE VARCHAR(10),
    CRNCYAMT NUMERIC(19,4),
    ORDNO VARCHAR(30),
    VRREF VARCHAR(50),
    YEARID VARCHAR(4) NOT NULL,
    INVSEL VARCHAR(10),
    ALLOCATION BIGINT,
    SUPINVNO VARCHAR(30),
    PAYMTH INTEGER,
    PAYDOC BIGINT,
    AVRTYPE INTEGER,
    AYEARID VARCHAR(4),
    ALLOCATIONNO BIGINT,
    ALLOCATIONYEAR VARCHAR(4),
    BRID VARCHAR(10),
    PCID VARCHAR(10),
    BAID VARCHAR(10),
    -- 1: a cash document's settling item, as in TACR.
    SETTLING INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX TACP_PRTYCODE ON TACP (PRTYCODE, YEARID, VRDATE, AMOUNT);
CREATE INDEX TACP_VRNO ON TACP (VRNO, VRTYPE, YEARID);
CREATE INDEX TACP_AGAINST ON TACP (AGAINST, AVRTYPE, AYEARID);
CREATE INDEX TACP_ALLOCATION ON TACP (ALLOCATION, ALLOCATIONNO, ALLOCATIONYEAR) WHERE ALLOCATION <> 0;

-- VAT register of a year. VRNO is the document number compared as text. VATSIDE 'I' marks input
-- VAT on a sales voucher (an invoice's agent commission); otherwise the voucher type says the side.
CREATE TABLE TAXTAB_ (
    TDATE DATE NOT NULL,
    VRTYPE INTEGER NOT NULL,
    VRNO VARCHAR(30) NOT NULL,
    SLNO INTEGER,
    NACCODE1 BIGINT,
    NACCODE2 BIGINT,
    PARTYCODE BIGINT,
    AMOUNT NUMERIC(19,4) DEFAULT 0,
    TAX NUMERIC(19,4) DEFAULT 0,
    TAXTYPE BIGINT,
    VATSIDE CHAR(1)
);
CREATE INDEX TAXTAB_VRNO ON TAXTAB_ (VRNO, VRTYPE);
-- The VAT return groups a period's rows per document from this index alone, in its order.
CREATE INDEX TAXTAB_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX);
-- One index per box of the VAT return, its rows alone in the date index's order: the breakdown of a
-- box of few documents seeks them, never walking the other boxes' rows. Each WHERE is the box's
-- condition as the register's reader writes it, word for word.
CREATE INDEX TAXTAB_SALES_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE (+VRTYPE IN (10,16,64) AND (VATSIDE IS NULL OR VATSIDE <> 'I'));
CREATE INDEX TAXTAB_MSALES_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE +VRTYPE IN (3,54);
CREATE INDEX TAXTAB_PURCH_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE +VRTYPE IN (12) OR (+VRTYPE IN (10,16,64) AND VATSIDE = 'I');
CREATE INDEX TAXTAB_MPURCH_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE +VRTYPE IN (4,56,58);
CREATE INDEX TAXTAB_SRET_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE (+VRTYPE IN (11) AND (VATSIDE IS NULL OR VATSIDE <> 'I'));
CREATE INDEX TAXTAB_MSRET_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE +VRTYPE IN (55);
CREATE INDEX TAXTAB_PRET_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE +VRTYPE IN (13) OR (+VRTYPE IN (11) AND VATSIDE = 'I');
CREATE INDEX TAXTAB_MPRET_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE +VRTYPE IN (57);
CREATE INDEX TAXTAB_PETTY_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, NACCODE2, AMOUNT, TAX) WHERE +VRTYPE IN (60);
-- The lines the VAT return reads one by one on the days it cannot take whole from VatRegisterDays:
-- not of whole cents, below zero, or marked on a side other than input. Its WHERE is the reader's,
-- word for word.
CREATE INDEX TAXTAB_ODD_TDATE ON TAXTAB_ (TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, AMOUNT, TAX) WHERE (CASE WHEN CAST(ROUND(AMOUNT * 10000) AS BIGINT) % 100 = 0 AND CAST(ROUND(TAX * 10000) AS BIGINT) % 100 = 0 THEN 0 ELSE 1 END = 1 OR AMOUNT < 0 OR TAX < 0 OR VATSIDE <> 'I');

-- Running rows of the VAT register by day, voucher type and side (INPUTSIDE 1 for VATSIDE 'I'): how
-- many lines, their amounts and VAT in exact ten-thousandths and how many of them are not of whole
-- cents. Kept by the saves that write the register, so a return of any period reads at most a
-- year's days, however many lines they hold.
CREATE TABLE VatRegisterDays (
    YEARID VARCHAR(4) NOT NULL,
    TDATE DATE NOT NULL,
    VRTYPE INTEGER NOT NULL,
    INPUTSIDE INTEGER NOT NULL,
    LINES BIGINT NOT NULL DEFAULT 0,
    AMOUNTUNITS BIGINT NOT NULL DEFAULT 0,
    TAXUNITS BIGINT NOT NULL DEFAULT 0,
    ODDCENTS BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (YEARID, TDATE, VRTYPE, INPUTSIDE)
);

-- Bill record of every credit document, all years: one row per document.
CREATE TABLE BillDetails (
    TRANID BIGINT NOT NULL,
    VRTYPE INTEGER,
    VRREF VARCHAR(50),
    BNO VARCHAR(30),
    BDATE DATE,
    ORDNO VARCHAR(30),
    PRTYCODE BIGINT,
    NETAMT NUMERIC(19,4) DEFAULT 0,
    SRECURING NUMERIC(19,4) DEFAULT 0,
    YEARID VARCHAR(4) NOT NULL,
    RETURNAMT NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (TRANID, YEARID)
);
CREATE INDEX BillDetails_PRTYCODE ON BillDetails (PRTYCODE);
CREATE INDEX BillDetails_BNO ON BillDetails (BNO, VRTYPE, YEARID);

-- Cheque register, all years. BDOCNO identifies one row across all years.
-- STATUS: 'R' received, 'RB' on a pay-in slip, 'P' paid, 'PB' cleared, 'D' voucher deleted. PAYMTH 1 = cheque.
CREATE TABLE QEL0019 (
    CHQRIDATE DATE,
    NBNKVRNO BIGINT NOT NULL,
    VRTYPE INTEGER NOT NULL,
    CHQNO VARCHAR(30),
    CHQDATE DATE,
    BANKNAME VARCHAR(100),
    PRTYCODE BIGINT,
    NACCODE BIGINT,
    CHQAMT NUMERIC(19,4) DEFAULT 0,
    PARTYTablType VARCHAR(4),
    CRNCYCODE BIGINT,
    CRNCYAMT NUMERIC(19,4),
    BNKCODE BIGINT,
    BNKCTRLCODE BIGINT,
    LUPDATE DATE,
    UID BIGINT,
    REF VARCHAR(50),
    PAYMTH INTEGER,
    BDOCNO BIGINT,
    YEARID VARCHAR(4) NOT NULL,
    STATUS VARCHAR(2),
    PAYINSLIP BIGINT,
    PISCash NUMERIC(19,4),
    PISDocNo BIGINT,
    BANK BIGINT,
    DATEBANK DATE,
    CHQCLEARDATE DATE,
    CHQRECDPYMT CHAR(1) DEFAULT 'F'
);
CREATE UNIQUE INDEX QEL0019_BDOCNO ON QEL0019 (BDOCNO);
CREATE INDEX QEL0019_NBNKVRNO ON QEL0019 (NBNKVRNO, VRTYPE, YEARID);
CREATE INDEX QEL0019_BNKCODE ON QEL0019 (BNKCODE, PAYMTH, STATUS);
CREATE INDEX QEL0019_PISDocNo ON QEL0019 (PISDocNo);

-- Allocation rows of receipts and payments to documents, all years; never updated.
CREATE TABLE QEL0024 (
    AGEDATE DATE,
    AGEVRTYPE INTEGER,
    AGEVRREF VARCHAR(50),
    AGEBNO BIGINT,
    AGEAMT NUMERIC(19,4) DEFAULT 0,
    AGEAINST BIGINT,
    TRANID BIGINT,
    VRTYPE INTEGER,
    BNO VARCHAR(30),
    BDATE DATE,
    YEARID VARCHAR(4)
);
CREATE INDEX QEL0024_TRANID ON QEL0024 (TRANID, VRTYPE);
CREATE INDEX QEL0024_AGEBNO ON QEL0024 (AGEBNO, AGEVRTYPE, YEARID);

-- Stock totals of a product, all years: year-start row (PMSTOCKIN = opening) and running row. The
-- quantities are whole millionths of the base unit, exact on both back ends however large the sum.
CREATE TABLE QEL0015 (
    BDATE DATE NOT NULL,
    PMCODE BIGINT NOT NULL,
    PMSTOCKIN BIGINT DEFAULT 0,
    PMSTOCKOUT BIGINT DEFAULT 0,
    PRIMARY KEY (PMCODE, BDATE)
);
CREATE INDEX QEL0015_BDATE ON QEL0015 (BDATE);
