-- Tarvik company database: travel reference data (airlines and their booking classes, city codes,
-- insurance products, room types, projects, air ticket stock, passenger profiles).

-- Airlines. AIRWAYSCODE is the master's row number (highest + 1), AIRID the code used on air
-- segments and tickets; a code may occur twice, a load by code takes the lowest number.
CREATE TABLE IF NOT EXISTS AirwaysMaster (
    AIRWAYSCODE BIGINT NOT NULL PRIMARY KEY,
    AIRID VARCHAR(5),
    AIRNAME VARCHAR(15),
    AIRCOUNTRY VARCHAR(15)
);
CREATE INDEX IF NOT EXISTS AirwaysMaster_AIRID ON AirwaysMaster (AIRID);

-- Booking classes: per airline (AIRID) its class codes in upper case with their names; a Null AIRID
-- is a class that holds for every airline. A code occurs once per airline (the form checks it).
CREATE TABLE IF NOT EXISTS FLIGHTCLASS (
    AIRID VARCHAR(5),
    CLASTYP VARCHAR(10),
    CLASDESC VARCHAR(100)
);
CREATE INDEX IF NOT EXISTS FLIGHTCLASS_CLASTYP ON FLIGHTCLASS (CLASTYP, AIRID);
CREATE INDEX IF NOT EXISTS FLIGHTCLASS_AIRID ON FLIGHTCLASS (AIRID);

-- City and airport codes. CITYCODE is the master's row number (highest + 1), which hotels carry as
-- their city; CITYID the code used on air segments, upper case, which may occur twice (a load by
-- code takes the lowest number).
CREATE TABLE IF NOT EXISTS CityCodes (
    CITYCODE BIGINT NOT NULL PRIMARY KEY,
    CITYID VARCHAR(8),
    CITYNAME VARCHAR(30),
    CITYID1 VARCHAR(8),
    CITYNAME1 VARCHAR(30),
    COUNTRY VARCHAR(30),
    GLOBALREGION VARCHAR(2),
    REGIONNAME VARCHAR(30),
    DESCRIPTION1 VARCHAR(255),
    DESCRIPTION2 VARCHAR(255),
    DESCRIPTION3 VARCHAR(255),
    DESCRIPTION4 VARCHAR(255),
    DESCRIPTION5 VARCHAR(255),
    URL VARCHAR(255)
);
CREATE INDEX IF NOT EXISTS CityCodes_CITYID ON CityCodes (CITYID);

-- Insurance products: one per supplier (SuppCode, a PRTYCODE; 0 for none) and product type.
-- "Desc" is always written double-quoted.
CREATE TABLE IF NOT EXISTS Insurance (
    SuppCode BIGINT NOT NULL DEFAULT 0,
    Type VARCHAR(50) NOT NULL DEFAULT '',
    "Desc" VARCHAR(255),
    VAT NUMERIC(19,4) DEFAULT 0,
    Comm NUMERIC(19,4) DEFAULT 0,
    Cond TEXT,
    PRIMARY KEY (SuppCode, Type)
);

-- Hotel room types, one row per code as typed.
CREATE TABLE IF NOT EXISTS HOTE100 (
    ROOMTYPE VARCHAR(20) NOT NULL PRIMARY KEY,
    DESCRIPTION VARCHAR(100)
);

-- Projects (group travel events) that hotel contracts, allotments and folder items name by PID.
-- Empty dates are Null; UID and LUPDATE say who saved last and when.
CREATE TABLE IF NOT EXISTS PROJ100 (
    PID VARCHAR(20) NOT NULL PRIMARY KEY,
    PName VARCHAR(100),
    Sponsor VARCHAR(100),
    Client VARCHAR(100),
    SDate DATE,
    EDate DATE,
    UID BIGINT,
    LUPDATE DATE
);

-- Air ticket stock: a range of blank ticket numbers (QATR100) and one row per number of it
-- (QATR200) with its status N (not issued), I (issued) or V (void) and the folder that used it.
-- A number belongs to one range only; the folder finds a number's range and status by TicketNo.
CREATE TABLE IF NOT EXISTS QATR100 (
    LotId BIGINT NOT NULL PRIMARY KEY,
    TicketStart BIGINT,
    TicketEnd BIGINT
);
CREATE TABLE IF NOT EXISTS QATR200 (
    LotId BIGINT NOT NULL,
    TicketNo BIGINT NOT NULL,
    Status VARCHAR(1),
    FolderNo VARCHAR(20)
);
CREATE UNIQUE INDEX IF NOT EXISTS QATR200_TicketNo ON QATR200 (TicketNo);
CREATE INDEX IF NOT EXISTS QATR200_LotId ON QATR200 (LotId);

-- Passenger profiles (QTP100) and their documents held as file paths (QTP200). Document numbers
-- are not unique: a new profile may hold several documents numbered 0.
CREATE TABLE IF NOT EXISTS QTP100 (
    PPID BIGINT NOT NULL PRIMARY KEY,
    Title VARCHAR(20),
    FirstName VARCHAR(60),
    LastName VARCHAR(60),
    PAddress VARCHAR(500),
    PHTel VARCHAR(40),
    POTel VARCHAR(40),
    PMTel VARCHAR(40),
    PFTel VARCHAR(40),
    PHMail VARCHAR(100),
    POMail VARCHAR(100),
    PMMail VARCHAR(100),
    CName VARCHAR(100),
    CAddress VARCHAR(500),
    CHTel VARCHAR(40),
    COTel VARCHAR(40),
    CMTel VARCHAR(40),
    CFTel VARCHAR(40),
    CHMail VARCHAR(100),
    COMail VARCHAR(100),
    CMMail VARCHAR(100),
    EmpNo VARCHAR(30),
    CC VARCHAR(30),
    CPay VARCHAR(30),
    Notes VARCHAR(2000),
    Smoking VARCHAR(1),
    Seat VARCHAR(1),
    Meal VARCHAR(20),
    AMI VARCHAR(2000),
    Others VARCHAR(2000),
    HRP VARCHAR(2000),
    RandP VARCHAR(2000),
    UID BIGINT,
    LUPDATE DATE
);
CREATE TABLE IF NOT EXISTS QTP200 (
    PPID BIGINT NOT NULL,
    DOCNO BIGINT,
    DESCRIPTION VARCHAR(200),
    PATH VARCHAR(500)
);
CREATE INDEX IF NOT EXISTS QTP200_PPID ON QTP200 (PPID, DOCNO);

-- Travel parameters: which back-office user (QELUSER, a USERS.UNAME) stands behind an agent sign
-- of a reservation system, and which directory of invoice report templates ("" the report folder
-- Reports/SQL, "\" + the name of a folder directly in it) serves a branch, business area and
-- customer ('' and 0 mean any). The import names a folder's consultant through the map; the
-- invoices find their templates through the conditions.
CREATE TABLE IF NOT EXISTS QGUS100 (
    GDS VARCHAR(20) NOT NULL,
    GDSUSER VARCHAR(20) NOT NULL,
    QELUSER VARCHAR(25),
    PRIMARY KEY (GDS, GDSUSER)
);
CREATE TABLE IF NOT EXISTS INVPRNCON (
    BRID VARCHAR(10) DEFAULT '',
    BAID VARCHAR(10) DEFAULT '',
    PRTYCODE BIGINT DEFAULT 0,
    InvoiceRPT VARCHAR(100)
);
CREATE INDEX IF NOT EXISTS INVPRNCON_BRID ON INVPRNCON (BRID, BAID, PRTYCODE);

-- Staff commission schemes: one per agent (COMM100, ACID from the counter ACOMMNO) with a
-- default percent and payment frequency, and its rules (COMM200, SLNO the grid row) giving a
-- percent for a product and/or customer (0: any) within a date range. "User", "USer" and
-- "Percent" are always written double-quoted.
CREATE TABLE IF NOT EXISTS COMM100 (
    ACID BIGINT NOT NULL PRIMARY KEY,
    "User" VARCHAR(25),
    Commission NUMERIC(19,4) DEFAULT 0,
    Payment VARCHAR(10),
    UID BIGINT,
    LUPDATE DATE,
    UserID BIGINT
);
CREATE INDEX IF NOT EXISTS COMM100_User ON COMM100 ("User");
CREATE TABLE IF NOT EXISTS COMM200 (
    ACID BIGINT NOT NULL,
    SLNO BIGINT NOT NULL,
    PMCODE BIGINT DEFAULT 0,
    PRTYCODE BIGINT DEFAULT 0,
    DFrom DATE,
    DTo DATE,
    "Percent" NUMERIC(19,4) DEFAULT 0,
    "USer" VARCHAR(25),
    PRIMARY KEY (ACID, SLNO)
);

-- Business areas as the print conditions pick them (minimal until their code table is built).
CREATE TABLE IF NOT EXISTS BUSINESSAREA (
    BAID VARCHAR(10) NOT NULL PRIMARY KEY,
    BANAME VARCHAR(50)
);
