-- Hotels, supplier-hotel rows, rate contracts and allotments, and what the hotel booking view reads.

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
DROP VIEW IF EXISTS HotelMaster;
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

-- The folder's status and customer, and the hotel item's hotel, supplier, room type and project.
CREATE TABLE IF NOT EXISTS FolderMaster (
    FOLDERNO VARCHAR(20) NOT NULL PRIMARY KEY,
    STATUS BIGINT DEFAULT 0,
    PRTYCODE BIGINT,
    ALREADYPAID NUMERIC(19,4) DEFAULT 0,
    DEPDUEDATE DATE,
    DEPAMT NUMERIC(19,4) DEFAULT 0,
    BALDUEDATE DATE
);
ALTER TABLE FolderMaster ADD COLUMN IF NOT EXISTS STATUS BIGINT DEFAULT 0;
ALTER TABLE FolderMaster ADD COLUMN IF NOT EXISTS PRTYCODE BIGINT;

-- The folder tables the hotel booking view reads, with the columns it uses; created only when
-- missing, so that the folder's own schema may define them in full.
CREATE TABLE IF NOT EXISTS HotelDetails (
    FOLDERNO VARCHAR(20),
    SLNO BIGINT,
    HOTELLOC VARCHAR(20),
    SUPPRTYCODE BIGINT,
    TYPE VARCHAR(20),
    PID VARCHAR(20)
);
ALTER TABLE HotelDetails ADD COLUMN IF NOT EXISTS HOTELLOC VARCHAR(20);
ALTER TABLE HotelDetails ADD COLUMN IF NOT EXISTS SUPPRTYCODE BIGINT;
ALTER TABLE HotelDetails ADD COLUMN IF NOT EXISTS TYPE VARCHAR(20);
ALTER TABLE HotelDetails ADD COLUMN IF NOT EXISTS PID VARCHAR(20);
CREATE INDEX IF NOT EXISTS HotelDetails_HOTELLOC ON HotelDetails (HOTELLOC, PID);
CREATE TABLE IF NOT EXISTS HOTELTRANS (
    FOLDERNO VARCHAR(20),
    ROOMDATE DATE,
    ROOMS BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS HOTELTRANS_FOLDERNO ON HOTELTRANS (FOLDERNO, ROOMDATE);
CREATE TABLE IF NOT EXISTS PassengerMaster (
    FOLDERNO VARCHAR(20),
    LASTNAME VARCHAR(60),
    FIRSTNAME VARCHAR(60),
    NOTES VARCHAR(2000)
);
CREATE INDEX IF NOT EXISTS PassengerMaster_FOLDERNO ON PassengerMaster (FOLDERNO);
-- The hotel nights of the folders with the item's hotel, project and room type, the folder's status
-- and customer, and its passengers; and per night and room type of a contracted hotel the rooms
-- of saved and invoiced folders against the allotment of the contract of the item's own hotel,
-- supplier and project. The report joins the customer's name itself.
DROP VIEW IF EXISTS QHotelBVDetails;
CREATE VIEW QHotelBVDetails AS SELECT HOTELTRANS.FOLDERNO, HOTELTRANS.ROOMDATE, HOTELTRANS.ROOMS, HotelDetails.HOTELLOC, HotelDetails.PID, HotelDetails.TYPE, FolderMaster.STATUS, FolderMaster.PRTYCODE, PassengerMaster.LASTNAME, PassengerMaster.FIRSTNAME, PassengerMaster.NOTES FROM HOTELTRANS INNER JOIN HotelDetails ON HOTELTRANS.FOLDERNO = HotelDetails.FOLDERNO INNER JOIN FolderMaster ON HOTELTRANS.FOLDERNO = FolderMaster.FOLDERNO LEFT JOIN PassengerMaster ON FolderMaster.FOLDERNO = PassengerMaster.FOLDERNO;
DROP VIEW IF EXISTS QHotelBVSummary;
CREATE VIEW QHotelBVSummary AS SELECT HOTELTRANS.ROOMDATE, HotelDetails.HOTELLOC, HotelDetails.PID, HotelDetails.TYPE, HOTE104.Commitment, SUM(CASE WHEN FolderMaster.STATUS = 1 THEN HOTELTRANS.ROOMS ELSE 0 END) AS Confirmed, SUM(CASE WHEN FolderMaster.STATUS = 2 THEN HOTELTRANS.ROOMS ELSE 0 END) AS Invoiced, HOTE104.Commitment - SUM(CASE WHEN FolderMaster.STATUS IN (1, 2) THEN HOTELTRANS.ROOMS ELSE 0 END) AS Balance FROM HOTELTRANS INNER JOIN HotelDetails ON HOTELTRANS.FOLDERNO = HotelDetails.FOLDERNO INNER JOIN FolderMaster ON HOTELTRANS.FOLDERNO = FolderMaster.FOLDERNO INNER JOIN HOTE102 ON HotelDetails.HOTELLOC = HOTE102.HID AND HotelDetails.SUPPRTYCODE = HOTE102.PRTYCODE AND HotelDetails.PID = HOTE102.PID INNER JOIN HOTE104 ON HOTE104.RRID = HOTE102.RRID AND HOTE104.TYPE = HotelDetails.TYPE AND HOTE104.RBDate = HOTELTRANS.ROOMDATE GROUP BY HOTELTRANS.ROOMDATE, HotelDetails.HOTELLOC, HotelDetails.PID, HotelDetails.TYPE, HOTE104.Commitment;
