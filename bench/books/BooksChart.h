#pragma once

#include "core/posting/Balances.h"
#include "core/posting/ContraAccounts.h"
#include "platform/Db.h"
#include "support/BenchCompany.h"

namespace tarvik::bench {

// The books benchmarks' chart: 40 account groups (30 .. 69) over the 2,000 accounts, the cash
// (20) and debtors (21) groups, cash, "Sundry Debtors" and 20,000 customers.
inline void addBooksChart(const platform::Db &db) {
    db.exec("DELETE FROM QEL0010");
    db.exec(sequence(40) + "INSERT INTO QEL0010 (ACGRPCODE, ACGRPNAME) SELECT 29 + n, "
                           "'Group ' || n FROM seq");
    db.exec("INSERT INTO QEL0010 (ACGRPCODE, ACGRPNAME) VALUES (20, 'Cash'), (21, 'Debtors')");
    addBenchChart(db, QStringLiteral("30 + (99 + n) % 40"), QStringLiteral("Sundry Debtors"));
}

// The year's n lines as two-line vouchers spread over the year: voucher (n + 1) / 2, its first
// line debited and its second credited with 10.50; `type` and `account` are expressions of n.
// Then each line's group, other side and month row, and for every line on the debtors control
// account a party line and an open item of one of the customers.
inline void addBooksLines(const platform::Db &db, qint64 lines, const QString &type,
                          const QString &account) {
    db.exec(
        sequence(lines) +
        QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, "
                       "ACGRPCODE, DRAMT, CRAMT, NARR) SELECT %3, 2 - n % 2, (n + 1) / 2, %1, 'B', "
                       "%2, 0, CASE WHEN n % 2 = 1 THEN 10.5 ELSE 0 END, "
                       "CASE WHEN n % 2 = 0 THEN 10.5 ELSE 0 END, 'bench' FROM seq")
            .arg(type, account,
                 dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("(n + 1) / 2 % 360"))));
    db.exec("UPDATE QEL0013_2026 SET ACGRPCODE = (SELECT ACGRPCODE FROM QEL0011 A WHERE "
            "A.NACCODE = QEL0013_2026.NACCODE)");
    core::RewriteContraCodes(db, year);
    core::RebuildMonthRows(db, year);
    db.exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
            "SELECT VRDATE, SLNO, VRNO, VRTYPE, 1001 + (VRNO * 31) % 20000, DRAMT, CRAMT "
            "FROM QEL0013_2026 WHERE NACCODE = 2");
    db.exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, BALANCE, "
            "CRNCYAMT, YEARID) SELECT VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, 2, DRAMT - CRAMT, "
            "DRAMT - CRAMT, 0, '2026' FROM QEL0023_2026");
}

} // namespace tarvik::bench
