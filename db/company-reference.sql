-- Tarvik company database: travel reference data (airlines and their booking classes, city codes,
-- insurance products, room types, projects).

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
