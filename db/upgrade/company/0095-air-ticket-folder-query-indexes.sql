-- The plain air ticket detail walks the folders in number order and finds each one's invoices of
-- the period, in date order, from this index alone.
CREATE INDEX IF NOT EXISTS Invoice_FOLDERNO_INVDATE ON Invoice (FOLDERNO, INVDATE, INVOICENO);
-- The folder query's lead passenger of a folder: the first entry here, blank names as empty.
CREATE INDEX IF NOT EXISTS PassengerMaster_LEAD ON PassengerMaster (FOLDERNO, (COALESCE(LASTNAME, '')), (COALESCE(FIRSTNAME, '')), LASTNAME, FIRSTNAME);
-- A folder item's invoice lines, with the invoice that holds each: the folder query and the air
-- ticket reports read which invoices bill an item from here alone.
DROP INDEX IF EXISTS InvoiceDetails_FOLDERNO;
CREATE INDEX IF NOT EXISTS InvoiceDetails_FOLDERNO ON InvoiceDetails (FOLDERNO, ITEMNO, INVOICENO);
