-- A company database made before schema versions: its version table.
CREATE TABLE COMPANYVERSION (
    VERSION INTEGER NOT NULL
);
