-- Each party's running totals by month of a year, kept with its running row: the area summary of
-- a whole-month period reads two rows a customer. Built here for every year from its sources.
-- Made afresh, whatever shape a later upgrade gave the table before this one ran.
DROP TABLE IF EXISTS CustomerMonths;
CREATE TABLE CustomerMonths (
    YEARID VARCHAR(4) NOT NULL,
    PRTYCODE BIGINT NOT NULL,
    YEARMONTH INTEGER NOT NULL,
    CREDITSALES BIGINT DEFAULT 0,
    CREDITUNITS BIGINT DEFAULT 0,
    LINEUNITS BIGINT DEFAULT 0,
    RECEIPTUNITS BIGINT DEFAULT 0,
    ITEMUNITS BIGINT DEFAULT 0,
    PRIMARY KEY (YEARID, YEARMONTH, PRTYCODE)
);
CREATE INDEX CustomerMonths_SUMS ON CustomerMonths (YEARID, YEARMONTH, PRTYCODE, CREDITSALES, CREDITUNITS, LINEUNITS, RECEIPTUNITS, ITEMUNITS);
-- The rows are built from the sources by a later upgrade, in the shape it gives them.
