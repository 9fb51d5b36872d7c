-- The ATOL summaries read a month of invoices from running rows: each dated folder's invoice
-- lines grouped by invoice and category, with the folder's month, date and status, the earliest
-- invoice date, buy and sell summed exactly in ten-thousandths, and the line count. Built here
-- from the lines the company holds.
CREATE TABLE IF NOT EXISTS AtolFolderInvoices (
    FOLDERMONTH VARCHAR(7) NOT NULL,
    INVOICENO BIGINT,
    FOLDERNO VARCHAR(20) NOT NULL,
    TYPEOFINV INTEGER,
    FOLDERDATE DATE,
    STATUS BIGINT,
    INVDATE DATE,
    BUYUNITS BIGINT,
    SELLUNITS BIGINT,
    LINES BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolFolderInvoices_MONTH ON AtolFolderInvoices (FOLDERMONTH, INVOICENO,
                                                                           FOLDERNO, TYPEOFINV,
                                                                           FOLDERDATE, STATUS,
                                                                           INVDATE, BUYUNITS,
                                                                           SELLUNITS);
CREATE INDEX IF NOT EXISTS AtolFolderInvoices_FOLDERNO ON AtolFolderInvoices (FOLDERNO);
INSERT INTO AtolFolderInvoices (FOLDERMONTH, INVOICENO, FOLDERNO, TYPEOFINV, FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS, LINES)
SELECT SUBSTR(CAST(M.FOLDERDATE AS VARCHAR(10)), 1, 7), I.INVOICENO, M.FOLDERNO, I.TYPEOFINV, M.FOLDERDATE, M.STATUS, MIN(I.INVDATE), SUM(CAST(ROUND((I.BUYAMT) * 10000) AS BIGINT)), SUM(CAST(ROUND((I.SELLAMT) * 10000) AS BIGINT)), COUNT(*)
FROM FolderMaster M
INNER JOIN InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO
WHERE M.FOLDERDATE IS NOT NULL
GROUP BY M.FOLDERNO, I.INVOICENO, I.TYPEOFINV, M.FOLDERDATE, M.STATUS;
