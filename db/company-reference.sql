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

-- The BSP reports read this table of a later subsystem; it is created only when missing, with
-- the columns read here, so that its owner may define it in full.
-- The BSP ticket register: one line per BSP ticket sold, with the bill (INVNO, 0 for none) and
-- its mark (SELC 'H' or 'R') once a bill holds it; TYPE 'Other' lines are typed on the bill.
-- TTYPE: 'TKT' invoiced, 'RFN' refunded or cancelled, 'ADM'/'ACM' memos, 'VTKT' voids.
CREATE TABLE IF NOT EXISTS QBSP200 (
    FOLDER VARCHAR(20),
    PASSNAME VARCHAR(100),
    TKTDTE DATE,
    TKTNO VARCHAR(20),
    FARE NUMERIC(19,4) DEFAULT 0,
    TAX NUMERIC(19,4) DEFAULT 0,
    COMM NUMERIC(19,4) DEFAULT 0,
    CC VARCHAR(30),
    PO NUMERIC(19,4) DEFAULT 0,
    PAYB NUMERIC(19,4) DEFAULT 0,
    TYPE VARCHAR(20),
    IATANO VARCHAR(20),
    PRTYCODE BIGINT,
    VairlineAIRWAYSCODE BIGINT,
    BRID VARCHAR(10),
    PCID VARCHAR(10),
    TTYPE VARCHAR(4),
    INVNO BIGINT DEFAULT 0,
    SELC VARCHAR(1) DEFAULT '',
    Status VARCHAR(2),
    Remarks VARCHAR(255),
    MODE VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS QBSP200_TKTDTE ON QBSP200 (TKTDTE);
CREATE INDEX IF NOT EXISTS QBSP200_INVNO ON QBSP200 (INVNO);
CREATE INDEX IF NOT EXISTS QBSP200_FOLDER ON QBSP200 (FOLDER, Status);

-- Hotels (HOTE101) keyed by the id typed in capitals, and their room types (HOTE201), whose SLNO
-- is the grid row the line stood on. CITYCODE 0 is a hotel without a city; IMAGE and Directions
-- are picture paths below the program's Gallery folder.
CREATE TABLE IF NOT EXISTS HOTE101 (
    HID VARCHAR(20) NOT NULL PRIMARY KEY,
    HName VARCHAR(100),
    CITYCODE BIGINT DEFAULT 0,
    STAR BIGINT DEFAULT 0,
    URL VARCHAR(255),
    EMAIL VARCHAR(100),
    IMAGE VARCHAR(255),
    UID BIGINT,
    LUPDATE DATE,
    CPerson VARCHAR(100),
    CNumber VARCHAR(50),
    HDes VARCHAR(2000),
    Directions VARCHAR(255)
);
CREATE TABLE IF NOT EXISTS HOTE201 (
    HID VARCHAR(20) NOT NULL,
    SLNO BIGINT NOT NULL,
    TYPE VARCHAR(20),
    Rooms BIGINT DEFAULT 0,
    TYPEDesc VARCHAR(255),
    IMAGE VARCHAR(255)
);
CREATE INDEX IF NOT EXISTS HOTE201_HID ON HOTE201 (HID, SLNO);
-- The hotel list the supplier-hotel window reads.
CREATE VIEW HotelMaster AS SELECT HID, HName, CITYCODE, STAR, URL, IMAGE, EMAIL FROM HOTE101;
-- Supplier-hotel rows of the "Hotel Rate Master" window: per supplier and hotel the contact,
-- description, representative and commission. ID is given by the database.
CREATE TABLE IF NOT EXISTS HOTE101S (
    ID AUTOID,
    PRTYCODE BIGINT DEFAULT 0,
    SUPPNAME VARCHAR(100),
    HOTELID VARCHAR(20),
    CPERSON VARCHAR(100),
    CNUMBER BIGINT DEFAULT 0,
    DESCRIPTION VARCHAR(2000),
    REPID BIGINT DEFAULT 0,
    REP VARCHAR(100),
    COMM NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS HOTE101S_PRTYCODE ON HOTE101S (PRTYCODE, HOTELID);

-- Hotel rate contracts: the header (HOTE102) of one supplier's rooms of one hotel in one project,
-- its rate lines (HOTE103, only lines with a rate; SLNO the grid row) and its nightly allotment
-- (HOTE104). Booked and Balance of a night are kept by travel invoicing. "1stMarkup" and "Plan"
-- are always written double-quoted.
CREATE TABLE IF NOT EXISTS HOTE102 (
    RRID BIGINT NOT NULL PRIMARY KEY,
    HID VARCHAR(20),
    PRTYCODE BIGINT,
    CID VARCHAR(10),
    Commission NUMERIC(19,4) DEFAULT 0,
    UID BIGINT,
    LUPDATE DATE,
    PID VARCHAR(20),
    Rep VARCHAR(100),
    ExRate NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS HOTE102_HID ON HOTE102 (HID, PRTYCODE, PID);
CREATE TABLE IF NOT EXISTS HOTE103 (
    RRID BIGINT NOT NULL,
    SLNO BIGINT NOT NULL,
    RFrom DATE,
    RTo DATE,
    TYPE VARCHAR(20),
    Rate NUMERIC(19,4) DEFAULT 0,
    Gross VARCHAR(1),
    Comm NUMERIC(19,4) DEFAULT 0,
    Buy NUMERIC(19,4) DEFAULT 0,
    Tax NUMERIC(19,4) DEFAULT 0,
    PFC NUMERIC(19,4) DEFAULT 0,
    PLC NUMERIC(19,4) DEFAULT 0,
    "1stMarkup" NUMERIC(19,4) DEFAULT 0,
    Total NUMERIC(19,4) DEFAULT 0,
    LC NUMERIC(19,4) DEFAULT 0,
    OCharge NUMERIC(19,4) DEFAULT 0,
    Sell NUMERIC(19,4) DEFAULT 0,
    "Plan" VARCHAR(255)
);
CREATE INDEX IF NOT EXISTS HOTE103_RRID ON HOTE103 (RRID, SLNO);
CREATE TABLE IF NOT EXISTS HOTE104 (
    RRID BIGINT NOT NULL,
    SLNO BIGINT NOT NULL,
    RBDate DATE,
    Commitment NUMERIC(19,4) DEFAULT 0,
    Booked NUMERIC(19,4) DEFAULT 0,
    Balance NUMERIC(19,4) DEFAULT 0,
    TYPE VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS HOTE104_RRID ON HOTE104 (RRID, RBDate, TYPE);

-- The hotel nights of the folders with the item's hotel, project and room type, the folder's status
-- and customer, and its passengers; and per night and room type of a contracted hotel the rooms
-- of saved and invoiced folders against the allotment of the contract of the item's own hotel,
-- supplier and project. The report joins the customer's name itself.
CREATE VIEW QHotelBVDetails AS SELECT HOTELTRANS.FOLDERNO, HOTELTRANS.ROOMDATE, HOTELTRANS.ROOMS, HotelDetails.HOTELLOC, HotelDetails.PID, HotelDetails.TYPE, FolderMaster.STATUS, FolderMaster.PRTYCODE, PassengerMaster.LASTNAME, PassengerMaster.FIRSTNAME, PassengerMaster.NOTES FROM HOTELTRANS INNER JOIN HotelDetails ON HOTELTRANS.FOLDERNO = HotelDetails.FOLDERNO INNER JOIN FolderMaster ON HOTELTRANS.FOLDERNO = FolderMaster.FOLDERNO LEFT JOIN PassengerMaster ON FolderMaster.FOLDERNO = PassengerMaster.FOLDERNO;
CREATE VIEW QHotelBVSummary AS SELECT HOTELTRANS.ROOMDATE, HotelDetails.HOTELLOC, HotelDetails.PID, HotelDetails.TYPE, HOTE104.Commitment, SUM(CASE WHEN FolderMaster.STATUS = 1 THEN HOTELTRANS.ROOMS ELSE 0 END) AS Confirmed, SUM(CASE WHEN FolderMaster.STATUS = 2 THEN HOTELTRANS.ROOMS ELSE 0 END) AS Invoiced, HOTE104.Commitment - SUM(CASE WHEN FolderMaster.STATUS IN (1, 2) THEN HOTELTRANS.ROOMS ELSE 0 END) AS Balance FROM HOTELTRANS INNER JOIN HotelDetails ON HOTELTRANS.FOLDERNO = HotelDetails.FOLDERNO INNER JOIN FolderMaster ON HOTELTRANS.FOLDERNO = FolderMaster.FOLDERNO INNER JOIN HOTE102 ON HotelDetails.HOTELLOC = HOTE102.HID AND HotelDetails.SUPPRTYCODE = HOTE102.PRTYCODE AND HotelDetails.PID = HOTE102.PID INNER JOIN HOTE104 ON HOTE104.RRID = HOTE102.RRID AND HOTE104.TYPE = HotelDetails.TYPE AND HOTE104.RBDate = HOTELTRANS.ROOMDATE GROUP BY HOTELTRANS.ROOMDATE, HotelDetails.HOTELLOC, HotelDetails.PID, HotelDetails.TYPE, HOTE104.Commitment;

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

-- The passenger named for a folder: of its passengers the first by last name (then first name).
CREATE VIEW PassengerKey AS
SELECT p.FOLDERNO AS FOLDERNO, MIN(COALESCE(p.FIRSTNAME, '')) AS FIRSTNAME,
       COALESCE(p.LASTNAME, '') AS LASTNAME
FROM PassengerMaster p
WHERE COALESCE(p.LASTNAME, '') = (SELECT MIN(COALESCE(q.LASTNAME, '')) FROM PassengerMaster q
                                  WHERE q.FOLDERNO = p.FOLDERNO)
GROUP BY p.FOLDERNO, COALESCE(p.LASTNAME, '');
