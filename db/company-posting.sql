-- Tarvik company database: the tables of other subsystems that the shared posting, lookup and stock operations read,
-- with the columns those operations use. Each is created only when missing, so that the owning subsystem's own
-- schema file may define it in full.

-- Products: PMUNIT is the base unit; PMNACCODE and PMPURAC the sales and purchase accounts (0 = none).
CREATE TABLE IF NOT EXISTS QEL0004 (
    PMCODE BIGINT NOT NULL PRIMARY KEY,
    PMUSERCODE VARCHAR(20),
    PMNAME VARCHAR(100),
    PMUNIT VARCHAR(20),
    PMNACCODE BIGINT,
    PMPURAC BIGINT
);

-- Units of a product: PMUNITVALUE base units in one of this unit; OPTBAL opening quantity in this unit.
CREATE TABLE IF NOT EXISTS QEL0004UNIT (
    PMCODE BIGINT NOT NULL,
    PMUNIT VARCHAR(20) NOT NULL,
    PMUNITVALUE NUMERIC(19,6) DEFAULT 1,
    OPTBAL NUMERIC(19,6) DEFAULT 0,
    PRIMARY KEY (PMCODE, PMUNIT)
);

-- Agent commission rates and settings of the agent-commission companion program: '' AIRLINE or DEST mean any.
CREATE TABLE IF NOT EXISTS AGTCOMD (
    PRTYCODE BIGINT,
    PMCODE BIGINT,
    PType VARCHAR(20),
    AIRLINE VARCHAR(10) DEFAULT '',
    DEST VARCHAR(10) DEFAULT '',
    PER NUMERIC(19,4) DEFAULT 0,
    AMOUNT NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AGTCOMD_PRTYCODE ON AGTCOMD (PRTYCODE, AIRLINE, DEST);
CREATE TABLE IF NOT EXISTS AGTCOMH (
    VAT SMALLINT DEFAULT 0
);

-- Travel invoices: the columns of the folder payment status and of the travel explorer's lists.
CREATE TABLE IF NOT EXISTS Invoice (
    FOLDERNO VARCHAR(20),
    NETAMOUNT NUMERIC(19,4) DEFAULT 0,
    RETURNAMT NUMERIC(19,4) DEFAULT 0,
    BALANCE NUMERIC(19,4) DEFAULT 0,
    INVOICENO BIGINT,
    YEARID VARCHAR(4),
    INVDATE DATE
);
CREATE INDEX IF NOT EXISTS Invoice_FOLDERNO ON Invoice (FOLDERNO);
CREATE INDEX IF NOT EXISTS Invoice_INVDATE ON Invoice (INVDATE);
CREATE INDEX IF NOT EXISTS Invoice_INVOICENO ON Invoice (INVOICENO, YEARID);
