-- Manual purchase documents: the supplier's invoice number is looked up per supplier, and the
-- returns of an invoice by TRANID_RETURN; the templates and every year's tables.
CREATE INDEX IF NOT EXISTS QMANPUH_BNO ON QMANPUH_ (BNO, PRTYCODE);
CREATE INDEX IF NOT EXISTS QMANPUH_{Y}BNO ON QMANPUH_{Y} (BNO, PRTYCODE);
CREATE INDEX IF NOT EXISTS QMANPRH_RETURN ON QMANPRH_ (TRANID_RETURN);
CREATE INDEX IF NOT EXISTS QMANPRH_{Y}RETURN ON QMANPRH_{Y} (TRANID_RETURN);
