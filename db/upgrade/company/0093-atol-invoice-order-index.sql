-- A longer period's ATOL summary by invoice walks the running rows of every dated folder in
-- invoice order, the date, status and category tested on the index entries.
CREATE INDEX IF NOT EXISTS AtolFolderInvoices_INVOICENO ON AtolFolderInvoices (INVOICENO,
                                                                               FOLDERNO,
                                                                               FOLDERDATE, STATUS,
                                                                               TYPEOFINV, INVDATE,
                                                                               BUYUNITS,
                                                                               SELLUNITS);
