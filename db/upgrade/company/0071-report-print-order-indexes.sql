-- The folder query and the ATOL summaries read their rows in print order: the folders in number
-- order with the date and status tested on the index entries, and the invoice lines in invoice
-- number order with what the summary totals.
CREATE INDEX IF NOT EXISTS FolderMaster_FOLDERNO_DATE ON FolderMaster (FOLDERNO, FOLDERDATE, STATUS, CUSTOMERNAME);
CREATE INDEX IF NOT EXISTS InvoiceDetails_INVOICENO_AMOUNTS ON InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, BUYAMT, SELLAMT, TYPEOFINV);
