/*
 * Fills the supplier, VAT and product tables with plain inserts that don't look for existing rows,
 * so it is meant to run once per company. The benchmarks' order and invoice rows use the same
 * codes, so a number changed here must change there too.
 */
#pragma once

// The masters the purchase benchmarks share, in bench/posting's year.

#include "posting/YearGenerator.h"

namespace tarvik::bench {

// Creditors account 3 and suppliers 50001..50200 on it, each with its balance rows.
inline void addSuppliers(const platform::Db &db) {
    db.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, CTRLACC) VALUES (3, "
            "'CRED', 'Creditors', 16, 'T')");
    db.exec("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2) "
            "VALUES ('2026-04-01', 3, 0, 0, 0, 0, 0, 0), ('2027-03-31', 3, 0, 0, 0, 0, 0, 0)");
    // The name is built from n, so code 50001 is 'S1', 'Supplier 1'.
    db.exec(sequence(200) + QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                                           "PRTYCUSTORSUPP, NACCODE) SELECT 50000 + n, 'S' || n, "
                                           "'Supplier ' || n, 1, 3 FROM seq"));
    // The codes are read back from QEL0002, so the suppliers must be in first; 200 suppliers on
    // two dates give 400 rows.
    for (const char *date : {"2026-04-01", "2027-03-31"})
        db.exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT) "
                               "SELECT '%1', PRTYCODE, 1, 0, 0, 0 FROM QEL0002 WHERE PRTYCODE > "
                               "50000")
                    .arg(QLatin1String(date)));
}

// The suppliers; VAT code 2 at 17.5 % (purchases 100, input VAT 101); products 1..50 bought on
// 100, in NOS, each with its stock row.
inline void addPurchaseMasters(const platform::Db &db) {
    addSuppliers(db);
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, PURchACCCODE, TAXACCCODE_PUR) VALUES "
            "(2, 'Standard', 17.5, 100, 101)");
    // TAXNO 2 and account 100 repeat the values of the VAT row above and must stay in step with
    // it.
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                          "PMUNIT, PMPURAC, TAXNO, PGRCODE) SELECT n, 'P' || n, "
                                          "'Product ' || n, 'NOS', 100, 2, 1 FROM seq"));
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE) "
                                          "SELECT n, 'NOS', 1 FROM seq"));
    // Stock gets a row at the year's end only, while the balances have one at each end.
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, "
                                          "PMSTOCKOUT) SELECT '2027-03-31', n, 0, 0 FROM seq"));
}

} // namespace tarvik::bench
