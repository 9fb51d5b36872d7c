-- Tarvik company database: stock transfer headers. Per-year families: template tables named by their base
-- name ending in "_".

-- Stock transfer header (VRTYPE 31 to 36 in, 41 to 46 out); PRTYNAME holds the party's or representative's
-- name or the vehicle number.
CREATE TABLE QEL0008TR_INOUT_ (
    TRANID BIGINT NOT NULL,
    VRTYPE INTEGER,
    VRREF VARCHAR(50),
    BNO VARCHAR(30),
    BDATE DATE,
    PRTYCODE BIGINT DEFAULT 0,
    PRTYNAME VARCHAR(100),
    REPID BIGINT DEFAULT 0,
    DIS1 VARCHAR(100),
    DIS2 VARCHAR(100),
    DIS3 VARCHAR(100),
    LUPDATE DATE,
    UID BIGINT
);
CREATE INDEX QEL0008TR_INOUT_TRANID ON QEL0008TR_INOUT_ (TRANID);
CREATE INDEX QEL0008TR_INOUT_BNO ON QEL0008TR_INOUT_ (BNO, VRTYPE);
