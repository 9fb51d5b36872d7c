-- The ATOL summary by invoice of a month reads the month's invoices kept whole in number order,
-- one row an invoice instead of one a category.
CREATE INDEX IF NOT EXISTS AtolInvoiceTotals_MONTH_INVOICENO ON AtolInvoiceTotals (FOLDERMONTH, INVOICENO, FOLDERNO, FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS);
