-- Tarvik company database: travel reference data (airlines and their booking classes).

-- Airlines, read by the booking-class pick list; the airline master defines the table in full.
-- AIRWAYSCODE is the master's row number, AIRID the code used on air segments and tickets.
CREATE TABLE IF NOT EXISTS AirwaysMaster (
    AIRWAYSCODE BIGINT NOT NULL PRIMARY KEY,
    AIRID VARCHAR(5),
    AIRNAME VARCHAR(15),
    AIRCOUNTRY VARCHAR(15)
);
CREATE INDEX IF NOT EXISTS AirwaysMaster_AIRID ON AirwaysMaster (AIRID);

-- Booking classes: per airline (AIRID) its class codes in upper case with their names; a Null AIRID
-- is a class that holds for every airline. A code occurs once per airline (the form checks it).
CREATE TABLE IF NOT EXISTS FLIGHTCLASS (
    AIRID VARCHAR(5),
    CLASTYP VARCHAR(10),
    CLASDESC VARCHAR(100)
);
CREATE INDEX IF NOT EXISTS FLIGHTCLASS_CLASTYP ON FLIGHTCLASS (CLASTYP, AIRID);
CREATE INDEX IF NOT EXISTS FLIGHTCLASS_AIRID ON FLIGHTCLASS (AIRID);
