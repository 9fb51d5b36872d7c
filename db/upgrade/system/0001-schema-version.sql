-- The system database made before schema versions: its version table.
CREATE TABLE SYSTEMVERSION (
    VERSION INTEGER NOT NULL
);
