-- The air ticket detail reads each folder's party and destination from the folder number index
-- alone, as it walks a month's invoices in folder order.
DROP INDEX IF EXISTS FolderMaster_FOLDERNO_DATE;
CREATE INDEX IF NOT EXISTS FolderMaster_FOLDERNO_DATE ON FolderMaster (FOLDERNO, FOLDERDATE, STATUS, CUSTOMERNAME, PRTYCODE, DESTINAION);
