-- A package credit note's bill record took the invoice type 10 while a travel credit note's took
-- 11; both now take 11, apart from the invoices whose number series they share. The package
-- credit notes stored so far are moved: bill records of type 10 whose document is a credit note
-- of the same number, party and year.
UPDATE BillDetails SET VRTYPE = 11
WHERE VRTYPE = 10 AND EXISTS (
    SELECT 1 FROM Invoice I
    WHERE I.VRTYPE = 11 AND CAST(I.INVOICENO AS VARCHAR(30)) = BillDetails.BNO
      AND I.YEARID = BillDetails.YEARID AND I.PRTYCODE = BillDetails.PRTYCODE);
