-- Input VAT registered on a sales voucher (an invoice's agent commission) is marked 'I'.
ALTER TABLE TAXTAB_ ADD COLUMN IF NOT EXISTS VATSIDE CHAR(1);
ALTER TABLE TAXTAB_{Y} ADD COLUMN IF NOT EXISTS VATSIDE CHAR(1);
