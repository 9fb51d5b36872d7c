-- The plain air ticket detail walks the folders in number order and finds each one's invoices of
-- the period, in date order, from this index alone.
CREATE INDEX IF NOT EXISTS Invoice_FOLDERNO_INVDATE ON Invoice (FOLDERNO, INVDATE, INVOICENO);
