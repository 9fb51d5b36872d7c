-- Tarvik system database: the branch and profit-centre code tables, here because users carry a
-- branch. UID and LUPDATE name the last save; PCID of a branch is a PROFITCENTRE id.

CREATE TABLE BRANCH (
    BRID VARCHAR(10) NOT NULL PRIMARY KEY,
    BRNAME VARCHAR(60),
    UID BIGINT,
    LUPDATE DATE,
    PCID VARCHAR(10)
);

CREATE TABLE PROFITCENTRE (
    PCID VARCHAR(10) NOT NULL PRIMARY KEY,
    PCNAME VARCHAR(60),
    UID BIGINT,
    LUPDATE DATE
);
