-- A period's purchase returns, with their numbers and net amounts, are read from this index alone,
-- as the other documents are: the return statement's and day book's totals of a year never visit
-- the table.
CREATE INDEX IF NOT EXISTS QEL0008PR_BDATE ON QEL0008PR_ (BDATE, VRTYPE, TRANID, NETAMT);
CREATE INDEX IF NOT EXISTS QEL0008PR_{Y}BDATE ON QEL0008PR_{Y} (BDATE, VRTYPE, TRANID, NETAMT);
