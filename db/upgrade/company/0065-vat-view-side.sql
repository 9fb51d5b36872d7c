-- The VAT statement lists a sales voucher's input VAT (an invoice's agent commission) apart from
-- its output VAT: the view names the side.
DROP VIEW IF EXISTS Vat_{Y};
CREATE VIEW Vat_{Y} AS
SELECT CAST(VRTYPE AS VARCHAR(3)) AS VRTYPE,
       TDATE AS BDATE,
       AMOUNT AS GTAmt,
       TAX AS GtTax,
       CAST(NULL AS CHAR(1)) AS MODE,
       CAST(CASE WHEN VATSIDE = 'I' THEN 'input' ELSE '' END AS VARCHAR(5)) AS SIDE
FROM TAXTAB_{Y};
