-- The open credit invoices alone, by party, on the template and on each year: the receivable
-- ageing's total sums each party's open amounts from this index in its order, with no sort and no
-- row of the table. The WHERE is the ageing's condition word for word; its "+" keeps the open
-- amount off a seek party by party, slower than reading the index through.
CREATE INDEX IF NOT EXISTS QEL0008SA_OPEN ON QEL0008SA_ (PRTYCODE, SRECURING, MODE) WHERE +SRECURING > 0 AND MODE = '1';
CREATE INDEX IF NOT EXISTS QEL0008SA_{Y}OPEN ON QEL0008SA_{Y} (PRTYCODE, SRECURING, MODE) WHERE +SRECURING > 0 AND MODE = '1';
