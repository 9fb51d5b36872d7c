-- Journal, cash and bank lines carry no document (TRANID is null): indexing the document lines
-- alone keeps a document's lookup on the index whatever the statistics say about the rest.
DROP INDEX IF EXISTS QEL0013_TRANID;
CREATE INDEX QEL0013_TRANID ON QEL0013_ (TRANID) WHERE TRANID IS NOT NULL;
DROP INDEX IF EXISTS QEL0013_{Y}TRANID;
DROP INDEX IF EXISTS qel0013_{Y}_tranid_idx;
CREATE INDEX QEL0013_{Y}TRANID ON QEL0013_{Y} (TRANID) WHERE TRANID IS NOT NULL;
