-- The sales receipt preview's work table, one set of rows per run of the program.
CREATE TABLE IF NOT EXISTS SalesReceipt (
    reportSession BIGINT NOT NULL,
    Field1 VARCHAR(30),
    Field2 VARCHAR(30),
    Field3 VARCHAR(100),
    Field4 VARCHAR(100),
    Field5 NUMERIC(19,4),
    Field6 VARCHAR(255),
    Field7 NUMERIC(19,6),
    Field8 NUMERIC(19,4),
    Field9 NUMERIC(19,4),
    Field10 NUMERIC(19,4),
    Field11 VARCHAR(100),
    Field12 VARCHAR(100),
    Field13 VARCHAR(100),
    Field14 VARCHAR(500)
);
CREATE INDEX IF NOT EXISTS SalesReceipt_reportSession ON SalesReceipt (reportSession);
