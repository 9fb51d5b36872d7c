-- Only allocated open items carry an allocation: indexing those alone keeps the index small and
-- its plan chosen whatever the statistics say about the unallocated rest.
DROP INDEX IF EXISTS TACR_ALLOCATION;
DROP INDEX IF EXISTS TACP_ALLOCATION;
CREATE INDEX TACR_ALLOCATION ON TACR (ALLOCATION, ALLOCATIONNO, ALLOCATIONYEAR) WHERE ALLOCATION <> 0;
CREATE INDEX TACP_ALLOCATION ON TACP (ALLOCATION, ALLOCATIONNO, ALLOCATIONYEAR) WHERE ALLOCATION <> 0;
-- A voucher's lines in SLNO order with their accounts and sides, from the index alone. A year
-- table's copy of the index is named by the back end's own rule (SQLite, then PostgreSQL).
DROP INDEX IF EXISTS QEL0013_VRNO;
CREATE INDEX QEL0013_VRNO ON QEL0013_ (VRTYPE, VRNO, SLNO, NACCODE, DRAMT, CRAMT);
DROP INDEX IF EXISTS QEL0013_{Y}VRNO;
DROP INDEX IF EXISTS qel0013_{Y}_vrtype_vrno_idx;
CREATE INDEX QEL0013_{Y}VRNO ON QEL0013_{Y} (VRTYPE, VRNO, SLNO, NACCODE, DRAMT, CRAMT);
