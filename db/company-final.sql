-- Tarvik company database: the final accounts' work tables. Each run of the program marks its rows
-- with its own SESSIONID, so a build or print replaces only its own rows; the instant trial
-- balance is the company's one saved set and has no session.

-- The trial balance work table: one row per nominal account of a build. BUILDMODE 'P&L' holds the
-- period movements of the profit and loss account, '' the balances as at the report date.
CREATE TABLE GEN_TRIAL (
    INDATEB DATE,
    INDATEC DATE,
    NACCODE BIGINT,
    NACCUSRCODE VARCHAR(20),
    NANAME VARCHAR(100),
    ACGRPCODE BIGINT,
    ACGRPUSRCODE VARCHAR(20),
    ACGRPNAME VARCHAR(100),
    TYPEOFGRP SMALLINT,
    GROSSPRFTYN SMALLINT,
    SLNO BIGINT,
    INDEBIT NUMERIC(19,4) DEFAULT 0,
    INCREDIT NUMERIC(19,4) DEFAULT 0,
    INDESC VARCHAR(60),
    PRTYCODE BIGINT,
    SESSIONID BIGINT NOT NULL,
    BUILDMODE VARCHAR(10) NOT NULL DEFAULT ''
);
CREATE INDEX GEN_TRIAL_SESSIONID ON GEN_TRIAL (SESSIONID, BUILDMODE, SLNO);

-- The stored net result of the profit and loss account: PROFITLOSS 1 profit, 0 loss.
CREATE TABLE P_L (
    PROFITLOSS SMALLINT,
    amt NUMERIC(19,4),
    PERIODFROM DATE,
    PERIODTO DATE,
    SESSIONID BIGINT NOT NULL
);
CREATE INDEX P_L_SESSIONID ON P_L (SESSIONID);

-- The print work table of the trial balance and the profit and loss account, in print order.
CREATE TABLE TRIAL (
    FIELD1 VARCHAR(255),
    FIELD2 VARCHAR(255),
    FIELD3 VARCHAR(255),
    FIELD4 VARCHAR(255),
    FIELD5 VARCHAR(255),
    FIELD6 VARCHAR(255),
    FIELD7 VARCHAR(255),
    FIELD8 VARCHAR(255),
    SESSIONID BIGINT NOT NULL,
    SLNO BIGINT NOT NULL
);
CREATE INDEX TRIAL_SESSIONID ON TRIAL (SESSIONID, SLNO);

-- The keyed-in instant trial balance: one saved set per company, replaced whole by each save.
CREATE TABLE INSTANT_TRIAL (
    INDATEB DATE,
    INDATEC DATE,
    NACCODE BIGINT,
    NACCUSRCODE VARCHAR(20),
    NANAME VARCHAR(100),
    ACGRPCODE BIGINT,
    ACGRPUSRCODE VARCHAR(20),
    ACGRPNAME VARCHAR(100),
    TYPEOFGRP SMALLINT,
    GROSSPRFTYN SMALLINT,
    INDEBIT NUMERIC(19,4) DEFAULT 0,
    INCREDIT NUMERIC(19,4) DEFAULT 0,
    SLNO BIGINT,
    INDESC VARCHAR(100),
    PRTYCODE BIGINT
);
