-- The transaction-type lock records who holds it, so that a lock left by an ended session is freed.
ALTER TABLE NWConn ADD COLUMN HOLDERPID BIGINT;
ALTER TABLE NWConn ADD COLUMN HOLDERHOST VARCHAR(255);
