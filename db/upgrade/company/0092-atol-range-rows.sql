-- The ATOL range report fills its work tables from running rows under each folder's first flight
-- date: the lines of categories 1, 2, 3 and 6 of the folders not cancelled, per invoice, category,
-- supplier of the line's priced item and the folder's passengers, the payable summed exactly in
-- ten-thousandths. Built here from the lines the company holds.
CREATE TABLE IF NOT EXISTS AtolRangeInvoices (
    AIRDATE DATE NOT NULL,
    FOLDERNO VARCHAR(20) NOT NULL,
    INVOICENO BIGINT,
    TYPEOFINV INTEGER,
    SUPPNAME VARCHAR(100),
    NOOFPASS BIGINT,
    PAYABLEUNITS BIGINT,
    LINES BIGINT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AtolRangeInvoices_AIRDATE ON AtolRangeInvoices (AIRDATE, INVOICENO,
                                                                           TYPEOFINV, SUPPNAME,
                                                                           NOOFPASS, PAYABLEUNITS);
CREATE INDEX IF NOT EXISTS AtolRangeInvoices_FOLDERNO ON AtolRangeInvoices (FOLDERNO);
DELETE FROM AtolRangeInvoices;
INSERT INTO AtolRangeInvoices (AIRDATE, FOLDERNO, INVOICENO, TYPEOFINV, SUPPNAME, NOOFPASS, PAYABLEUNITS, LINES)
SELECT COALESCE((SELECT MIN(S.AIRDATE) FROM AirSegDetails S WHERE S.FOLDERNO = M.FOLDERNO), M.FOLDERDATE), M.FOLDERNO, I.INVOICENO, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS, SUM(CAST(ROUND((I.PAYABLE) * 10000) AS BIGINT)), COUNT(*)
FROM FolderMaster M
INNER JOIN InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO
LEFT JOIN FolderPriceDetails P ON P.FOLDERNO = I.FOLDERNO AND P.ITEMNO = I.ITEMNO
WHERE I.TYPEOFINV IN (1, 2, 3, 6) AND M.STATUS <> 4
GROUP BY M.FOLDERNO, I.INVOICENO, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS, M.FOLDERDATE
HAVING COALESCE((SELECT MIN(S.AIRDATE) FROM AirSegDetails S WHERE S.FOLDERNO = M.FOLDERNO), M.FOLDERDATE) IS NOT NULL;
