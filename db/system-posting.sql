-- Tarvik system database: the branch and profit-centre tables that the lookups by code read, with the
-- columns they use. Created only when missing, so that the owning subsystem's own schema file may define them in full.

CREATE TABLE IF NOT EXISTS BRANCH (
    BRID VARCHAR(10) NOT NULL PRIMARY KEY,
    BRNAME VARCHAR(60),
    PCID VARCHAR(10)
);

CREATE TABLE IF NOT EXISTS PROFITCENTRE (
    PCID VARCHAR(10) NOT NULL PRIMARY KEY,
    PCNAME VARCHAR(60)
);
