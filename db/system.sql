-- Tarvik system database (connection voConSystem): company list, users and rights, languages and message catalogue.
-- Seed rows are in seed/system.sql.

-- Company list, one row per company. COCODE is the three-digit text code ("001").
-- CPATH: SQLite the company file's path relative to the program folder; PostgreSQL the company schema's name.
-- CSECURITY holds a salted hash, never the typed text.
CREATE TABLE QEL0000 (
    COCODE VARCHAR(10) NOT NULL PRIMARY KEY,
    CHEAD VARCHAR(100) NOT NULL,
    CPATH VARCHAR(260),
    CSTREET1 VARCHAR(100),
    CSTREET2 VARCHAR(100),
    CTOWN VARCHAR(60),
    CCOUNTRY VARCHAR(60),
    CPIN VARCHAR(20),
    CPHONE VARCHAR(40),
    CFAX VARCHAR(40),
    CEMAIL VARCHAR(100),
    CWEB VARCHAR(100),
    CVATNO VARCHAR(30),
    CMCURRENCY BIGINT,
    CMAINTAIN INTEGER,
    SDATE DATE,
    EDATE DATE,
    CSECURITY VARCHAR(255),
    CDEFAULT CHAR(1) DEFAULT 'F',
    CDLNO1 VARCHAR(30),
    CDLNO2 VARCHAR(30),
    CREGNO VARCHAR(30),
    AutoCode SMALLINT DEFAULT 0,
    TICKETREG SMALLINT DEFAULT 0,
    INVwAIRTAX SMALLINT DEFAULT 0,
    CPRINT_TOFILE SMALLINT DEFAULT 0,
    CIGNORE_VRNO SMALLINT DEFAULT 0,
    CMULTY_LIST SMALLINT DEFAULT 0
);
CREATE UNIQUE INDEX QEL0000_CHEAD ON QEL0000 (CHEAD);
CREATE INDEX QEL0000_CDEFAULT ON QEL0000 (CDEFAULT);

-- Program users. UID is drawn by the program (highest + 1); 0 is the super user.
-- UPWD holds the libsodium crypto_pwhash_str hash. Times are kept as text "HH:mm:ss" / "HH:mm".
CREATE TABLE USERS (
    UID BIGINT NOT NULL PRIMARY KEY,
    UNAME VARCHAR(25) NOT NULL,
    UPWD VARCHAR(255) NOT NULL,
    SDATE DATE,
    STIME VARCHAR(11),
    EDATE DATE,
    ETIME VARCHAR(11),
    TIMEOUT VARCHAR(5),
    ADD_D SMALLINT DEFAULT 1,
    EDIT_D SMALLINT DEFAULT 1,
    DEL_D SMALLINT DEFAULT 1,
    VIEW_D SMALLINT DEFAULT 1,
    RPT_GEN SMALLINT DEFAULT 1,
    RPT_BOOK SMALLINT DEFAULT 1,
    RPT_FINAL SMALLINT DEFAULT 1,
    RPT_STATE SMALLINT DEFAULT 1,
    RPT_MIS SMALLINT DEFAULT 1,
    RPT_OPTIONAL SMALLINT DEFAULT 0,
    BRID VARCHAR(10),
    LID VARCHAR(5) DEFAULT 'EN'
);
CREATE UNIQUE INDEX USERS_UNAME ON USERS (UNAME);

-- Roles: RID drawn by the roles form (highest + 1).
CREATE TABLE ROLES (
    RID BIGINT NOT NULL PRIMARY KEY,
    Role VARCHAR(50) NOT NULL
);
CREATE INDEX ROLES_Role ON ROLES (Role);

-- Roles of a user, one row per (user, role).
CREATE TABLE PERMISSIONSS (
    UID BIGINT NOT NULL,
    RID BIGINT NOT NULL,
    PRIMARY KEY (UID, RID)
);
CREATE INDEX PERMISSIONSS_RID ON PERMISSIONSS (RID);

-- Privileges of a role on modules; two rows of one role on one module are allowed.
CREATE TABLE PRIVILEGESS (
    RID BIGINT NOT NULL,
    MID VARCHAR(100) NOT NULL,
    PROP VARCHAR(10)
);
CREATE INDEX PRIVILEGESS_RID ON PRIVILEGESS (RID, MID);
CREATE INDEX PRIVILEGESS_MID ON PRIVILEGESS (MID);

-- Module tree: MID is the dotted ModuleId ("00" root, "01", "01.15.02",... up to 98 characters).
CREATE TABLE MODULES (
    MID VARCHAR(100) NOT NULL PRIMARY KEY,
    MODU VARCHAR(100) NOT NULL,
    CONT VARCHAR(60),
    OForm VARCHAR(60),
    ContIndex VARCHAR(10)
);
CREATE INDEX MODULES_MODU ON MODULES (MODU);

-- Interface languages, shared by all companies; read on both connections.
CREATE TABLE Languages (
    LID VARCHAR(5) NOT NULL PRIMARY KEY,
    LNAME VARCHAR(50) NOT NULL
);

-- Message catalogue, one text per MessageId and language. DISPLAY may hold <<1>> to <<4>>.
CREATE TABLE QMES100 (
    ID BIGINT NOT NULL,
    LID VARCHAR(5) NOT NULL,
    DESCRIPTION VARCHAR(255),
    DISPLAY VARCHAR(2000),
    HELPID VARCHAR(50),
    MSGTYPE VARCHAR(20),
    SYSMSG CHAR(1),
    UID BIGINT,
    LUPDATE DATE,
    PRIMARY KEY (ID, LID)
);

-- Schema version of this database, one row, written by the program (platform/SchemaUpgrade.h).
CREATE TABLE SYSTEMVERSION (
    VERSION INTEGER NOT NULL
);
