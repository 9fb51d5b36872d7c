#pragma once

// The year the benchmarks run over: a SQLite company whose year 2026 holds n nominal lines on
// 2,000 accounts, a quarter of them customer lines on the debtors control account with their
// party line and open item, the lines spread over five profit centres, and running balance rows
// (of the year and of each month) that hold the year's movements. Shared by bench/posting and
// bench/final.

#include "core/posting/Balances.h"
#include "support/BenchCompany.h"

#include <QDate>
#include <memory>

namespace tarvik::bench {

inline constexpr qint64 cash = 1;
inline constexpr qint64 debtors = 2;
inline constexpr qint64 customer = 1001;

using Company = BenchCompany;

// Accounts 1 (cash), 2 (debtors) and 100..2099; customers 1001..21000 on account 2; n lines in
// two-line vouchers over the year on profit centres PC0..PC4, a quarter of them customer lines
// with their party line and open item.
inline std::unique_ptr<Company> makeCompany(qint64 lines) {
    auto c = openBenchCompany(year, QStringLiteral("bench%1").arg(lines));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    addBenchChart(db, QStringLiteral("10"), QStringLiteral("Debtors"));
    db.exec("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2) "
            "SELECT '2026-04-01', NACCODE, 0, 0, 0, 0, 0, 0 FROM QEL0011");
    for (const char *date : {"2026-04-01", "2027-03-31"}) {
        db.exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT) "
                               "SELECT '%1', PRTYCODE, 1, 0, 0, 0 FROM QEL0002")
                    .arg(QLatin1String(date)));
    }
    // Line n: voucher (n + 1) / 2, a debit on odd n and a credit on even n. Every fourth line is a
    // customer line on the debtors account.
    const QString account =
        QStringLiteral("CASE WHEN n % 4 = 0 THEN 2 ELSE 100 + (n * 7919) % 2000 END");
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, "
                           "ACGRPCODE, DRAMT, CRAMT, NARR, PCID) SELECT %2, 2 - n % 2, (n + 1) / "
                           "2, 5, 'B', %1, 10, "
                           "CASE WHEN n % 2 = 1 THEN 10.5 ELSE 0 END, "
                           "CASE WHEN n % 2 = 0 THEN 10.5 ELSE 0 END, 'bench', "
                           "'PC' || (n % 5) FROM seq")
                .arg(account, dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    // Running rows: the year's movements of each account (no opening balances), a row of
    // nothing for an account without any, laid down in code order as the opening rows are. The
    // lines never meet the accounts in a join: statistics gathered while this transaction lays
    // them down count neither table's rows, and a planner taking both for empty joins them as a
    // walk of every line for each account.
    db.exec("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2) "
            "SELECT '2027-03-31', NACCODE, 0, 0, SUM(DRAMT), SUM(CRAMT), 0, 0 FROM (SELECT "
            "NACCODE, DRAMT, CRAMT FROM QEL0013_2026 UNION ALL SELECT NACCODE, 0, 0 FROM QEL0011) "
            "M GROUP BY NACCODE ORDER BY NACCODE");
    core::RebuildMonthRows(db, year);
    db.exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
            "SELECT VRDATE, SLNO, VRNO, VRTYPE, 1001 + (VRNO * 31) % 20000, DRAMT, CRAMT "
            "FROM QEL0013_2026 WHERE NACCODE = 2 AND VRREF = 'B' AND VRNO % 2 = 0");
    // Each item stands against its own voucher, as a posted document's item does.
    db.exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, AGAINST, "
            "AVRTYPE, AYEARID, BALANCE, CRNCYAMT, YEARID) SELECT VRDATE, SLNO, VRNO, VRTYPE, "
            "PRTYCODE, 2, DRAMT - CRAMT, VRNO, VRTYPE, '2026', DRAMT - CRAMT, 0, '2026' FROM "
            "QEL0023_2026");
    tx.commit();
    // Written back into the file, as a company in use is: the first receipts would otherwise
    // pay for copying the whole year out of the log.
    settle(db);
    return c;
}

// The year of `lines` lines (makeCompany) with the rows `addRows(db, lines)` lays over it in one
// transaction, then analysed so that the planner knows the tables' sizes.
template <typename AddRows>
std::unique_ptr<Company> makeCompanyWith(qint64 lines, AddRows &&addRows) {
    return withAnalysedRows(makeCompany(lines), lines, addRows);
}

} // namespace tarvik::bench
