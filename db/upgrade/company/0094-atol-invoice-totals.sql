-- Each dated folder's invoices whole, their categories together: the ATOL summary of every
-- category over a longer period walks one row an invoice. Built here from the folders' ATOL rows.
CREATE TABLE IF NOT EXISTS AtolInvoiceTotals (
    INVOICENO BIGINT,
    FOLDERNO VARCHAR(20) NOT NULL,
    FOLDERDATE DATE,
    STATUS BIGINT,
    INVDATE DATE,
    BUYUNITS BIGINT,
    SELLUNITS BIGINT,
    LINES BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolInvoiceTotals_INVOICENO ON AtolInvoiceTotals (INVOICENO, FOLDERNO,
                                                                            FOLDERDATE, STATUS,
                                                                            INVDATE, BUYUNITS,
                                                                            SELLUNITS);
CREATE INDEX IF NOT EXISTS AtolInvoiceTotals_FOLDERNO ON AtolInvoiceTotals (FOLDERNO);
DELETE FROM AtolInvoiceTotals;
INSERT INTO AtolInvoiceTotals (INVOICENO, FOLDERNO, FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS, LINES)
SELECT INVOICENO, FOLDERNO, FOLDERDATE, STATUS, MIN(INVDATE), SUM(BUYUNITS), SUM(SELLUNITS), SUM(LINES)
FROM AtolFolderInvoices
GROUP BY FOLDERNO, INVOICENO, FOLDERDATE, STATUS;
