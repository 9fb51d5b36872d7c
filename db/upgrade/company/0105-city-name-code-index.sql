-- The air ticket reports find a folder's destination city as the first city code of its name:
-- the code beside the name answers it from the index alone, once for each row of the report.
DROP INDEX IF EXISTS CityCodes_CITYNAME;
CREATE INDEX IF NOT EXISTS CityCodes_CITYNAME ON CityCodes (CITYNAME, CITYCODE);
