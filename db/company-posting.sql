-- Tarvik company database: the tables of other subsystems that the shared posting, lookup and stock operations read,
-- with the columns those operations use. Each is created only when missing, so that the owning subsystem's own
-- schema file may define it in full.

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
