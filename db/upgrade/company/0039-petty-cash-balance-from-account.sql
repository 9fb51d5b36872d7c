-- The cash in a petty cash box is its account's balance; the box's copy of it starts from the
-- account's latest running row (year-start row included), so drift saved before goes.
UPDATE QPCAS100 SET Balance = COALESCE((
    SELECT R.DRAMT - R.CRAMT FROM QEL0014 R WHERE R.NACCODE = QPCAS100.NACCODE AND R.BDATE = (
        SELECT MAX(M.BDATE) FROM QEL0014 M WHERE M.NACCODE = QPCAS100.NACCODE)), 0);
