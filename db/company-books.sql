-- Tarvik company database: account books and ledgers.

-- Print rows of the ledgers and the month-wise profit and loss, one set per run of the program
-- (SESSIONID): a build replaces only its own session's rows. SLNO orders the printed rows.
CREATE TABLE Ledger (
    SESSIONID BIGINT NOT NULL,
    SLNO INTEGER NOT NULL,
    Vrno BIGINT DEFAULT 0,
    Vrtype VARCHAR(60),
    VrDate DATE,
    Account VARCHAR(255),
    Debit NUMERIC(19,4) DEFAULT 0,
    Credit NUMERIC(19,4) DEFAULT 0,
    Narr VARCHAR(255),
    A1 VARCHAR(30),
    A2 VARCHAR(30),
    A3 VARCHAR(30),
    A4 VARCHAR(30),
    A5 VARCHAR(30),
    A6 VARCHAR(30),
    A7 VARCHAR(30),
    A8 VARCHAR(30),
    A9 VARCHAR(30),
    A10 VARCHAR(30),
    A11 VARCHAR(30),
    A12 VARCHAR(30),
    Head VARCHAR(10),
    PRIMARY KEY (SESSIONID, SLNO)
);

-- Print rows of the receipts and payments and journal reports, one set per run of the program
-- (SESSIONID); SLNO keeps the grid's order. VrDate holds the date as the grid shows it.
CREATE TABLE RecPay (
    SESSIONID BIGINT NOT NULL,
    SLNO INTEGER NOT NULL,
    VrDate VARCHAR(20),
    VrType VARCHAR(10),
    VrNo BIGINT DEFAULT 0,
    Description VARCHAR(255),
    Debit NUMERIC(19,4) DEFAULT 0,
    Credit NUMERIC(19,4) DEFAULT 0,
    Balance NUMERIC(19,4) DEFAULT 0,
    Company VARCHAR(255),
    Street VARCHAR(255),
    Heading VARCHAR(60),
    PRIMARY KEY (SESSIONID, SLNO)
);
