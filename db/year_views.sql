-- Tarvik per-year views of the company database; {Y} stands for the four-digit year id.
-- Vat_{Y}: one row per VAT register line of the year (TAXTAB_{Y}); VRTYPE as text, MODE 'H' is given to no row.
CREATE VIEW Vat_{Y} AS
SELECT CAST(VRTYPE AS VARCHAR(3)) AS VRTYPE,
       TDATE AS BDATE,
       AMOUNT AS GTAmt,
       TAX AS GtTax,
       CAST(NULL AS CHAR(1)) AS MODE
FROM TAXTAB_{Y};
