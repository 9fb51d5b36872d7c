-- The transaction-type lock records who holds it, so that a lock left by an ended session is
-- freed. The table is made again in its new shape (a column cannot be added only where it is
-- missing on both back ends); its rows are kept.
CREATE TABLE NWConnBeforeHolder AS SELECT TRTYPE, SYNAME, USERACTIVE FROM NWConn;
DROP TABLE NWConn;
CREATE TABLE NWConn (
    TRTYPE BIGINT NOT NULL PRIMARY KEY,
    SYNAME VARCHAR(50) DEFAULT '0',
    USERACTIVE SMALLINT DEFAULT 0,
    HOLDERPID BIGINT,
    HOLDERHOST VARCHAR(255)
);
INSERT INTO NWConn (TRTYPE, SYNAME, USERACTIVE)
SELECT TRTYPE, SYNAME, USERACTIVE FROM NWConnBeforeHolder;
DROP TABLE NWConnBeforeHolder;
