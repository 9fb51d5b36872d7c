-- Tarvik company database: tables of the customer companion program and of the travel folder that the developer
-- workbench writes, with the columns it writes. Each is created only when missing: its owner defines it in full.

-- The customer companion's customers, copied from QEL0002's customers.
CREATE TABLE IF NOT EXISTS SCUT100 (
    CUSTCO BIGINT NOT NULL PRIMARY KEY,
    CUSTUSRCODE VARCHAR(20),
    TITLE VARCHAR(20),
    NAME VARCHAR(100),
    ACSTAT VARCHAR(1),
    ACTIVETYPE VARCHAR(1),
    PAYTERM VARCHAR(20),
    PAYM VARCHAR(20),
    CREDLIMIT NUMERIC(19,4) DEFAULT 0,
    NEXTCREDDATE DATE,
    CREDREF VARCHAR(40),
    INCLUDORD SMALLINT DEFAULT 0,
    BUREAU VARCHAR(40),
    RESTRICTMAIL SMALLINT DEFAULT 0,
    NOTES TEXT,
    GRPID VARCHAR(10),
    DEFACCODE BIGINT,
    LOGINID VARCHAR(40),
    MAILID VARCHAR(100),
    LOGINPWD VARCHAR(255),
    MEMO TEXT,
    L_UPDATE DATE,
    USRID BIGINT
);

-- The companion customers' address blocks: TYPE 'I' invoice address, 'P' postal address.
CREATE TABLE IF NOT EXISTS SCUT101 (
    CUSTCO BIGINT NOT NULL,
    TYPE VARCHAR(1) NOT NULL,
    ADD1 VARCHAR(100),
    ADD2 VARCHAR(100),
    ADD3 VARCHAR(100),
    ADD4 VARCHAR(100),
    ADD5 VARCHAR(100),
    CONTID VARCHAR(5),
    VATNO VARCHAR(40),
    COTNAM VARCHAR(100),
    CONTRA VARCHAR(100),
    TELEB VARCHAR(40),
    TELEH VARCHAR(40),
    TELEM VARCHAR(40),
    TELEP VARCHAR(40),
    FAX VARCHAR(40),
    EMAILB VARCHAR(100),
    EMAILP VARCHAR(100),
    EMAILO VARCHAR(100),
    WEBB VARCHAR(100),
    WEBO VARCHAR(100),
    USRID BIGINT,
    L_UPDATE DATE,
    PRIMARY KEY (CUSTCO, TYPE)
);

-- The companion's third customer table, named by the copy's question; nothing here writes it.
CREATE TABLE IF NOT EXISTS SCUT102 (
    CUSTCO BIGINT NOT NULL
);

