-- Cash vouchers: the cost centres of the voucher grid.
CREATE TABLE IF NOT EXISTS QEL0100 (
    CCCODE VARCHAR(20) NOT NULL PRIMARY KEY,
    CCDESC VARCHAR(100)
);
