-- Air ticket stock register and passenger profiles.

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
