-- Tables that year end reads and that the account masters own: created only when missing, so the
-- owner's own schema file may define them in full.

-- Account groups: TYPEOFGRP 1 asset, 2 liability; other types are income and expense groups.
CREATE TABLE IF NOT EXISTS QEL0010 (
    ACGRPCODE BIGINT NOT NULL PRIMARY KEY,
    ACGRPNAME VARCHAR(100),
    TYPEOFGRP SMALLINT DEFAULT 0
);
