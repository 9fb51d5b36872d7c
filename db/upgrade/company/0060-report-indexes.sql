-- The agent summaries total a period's invoice lines per booker from these two indexes alone.
CREATE INDEX IF NOT EXISTS InvoiceDetails_INVDATE_AMOUNTS ON InvoiceDetails (INVDATE, FOLDERNO, SELLAMT, BUYAMT, CREDITAMT);
CREATE INDEX IF NOT EXISTS FolderMaster_BOOKEDBY ON FolderMaster (FOLDERNO, BOOKEDBY);
