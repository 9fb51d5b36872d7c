-- Tax codes (QEL0012), which older companies lack.
-- Tax codes, one row per code (not per year): the rate and the nominal accounts its sales and
-- purchase lines post to (code 0 and an empty name for an account left empty). TAXTYPE "C"
-- central, "L" local, "N" non-taxable. The account names are copies taken at the save.
CREATE TABLE IF NOT EXISTS QEL0012 (
    TAXNO BIGINT NOT NULL PRIMARY KEY,
    TAXTYPE CHAR(1),
    TAXNAME VARCHAR(100),
    TAXRATE NUMERIC(19,4) DEFAULT 0,
    TAXACCCODE BIGINT DEFAULT 0,
    TAXACNAME VARCHAR(100),
    SALEACCCODE BIGINT DEFAULT 0,
    SALEACNAME VARCHAR(100),
    SALESRACCCODE BIGINT DEFAULT 0,
    SALESRACNAME VARCHAR(100),
    TAXACCCODE_PUR BIGINT DEFAULT 0,
    TAXACNAME_PUR VARCHAR(100),
    PURchACCCODE BIGINT DEFAULT 0,
    PURchNAME VARCHAR(100),
    PURchRetACCCODE BIGINT DEFAULT 0,
    PURchRetNAME VARCHAR(100),
    UID BIGINT,
    L_UPDATE DATE
);
