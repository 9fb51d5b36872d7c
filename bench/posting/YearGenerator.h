#pragma once

// A year of n nominal lines in a SQLite company, shared by the benchmarks that read or post into
// a year of a given size:
//
//   auto company = tarvik::bench::makeCompany(1000000);
//
// Accounts 1 (cash), 2 (debtors) and 100..2099 in group 10; customers 1001..21000 on account 2;
// the lines in two-line journals over the year, a quarter of them customer lines on the debtors
// account with their party line and open item.

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Schema.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

namespace tarvik::bench {

inline const core::YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31),
                                    QDate()};

struct Company {
    QTemporaryDir dir;
    platform::Db db;
};

inline std::unique_ptr<Company> makeCompany(qint64 lines) {
    auto c = std::make_unique<Company>();
    c->db = platform::Db::openSqlite(c->dir.filePath(QStringLiteral("bench.db")),
                                     QStringLiteral("bench%1").arg(lines));
    platform::schema::createCompanyDatabase(c->db, year.yearId);
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    // The bench's own chart in place of the delivered accounts.
    db.exec("DELETE FROM QEL0014");
    db.exec("DELETE FROM QEL0011");
    db.exec(
        "INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES ('2026', '2026-04-01', '2027-03-31')");
    const QString seq = QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                       "FROM seq WHERE n < %1) ");
    db.exec(seq.arg(2000) + "INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) "
                            "SELECT 99 + n, 'A' || n, 'Account ' || n, 10, 'N' FROM seq");
    db.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) VALUES "
            "(1, 'CASH', 'Cash', 20, 'N'), (2, 'DEBT', 'Debtors', 5, 'N')");
    db.exec(seq.arg(20000) +
            "INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
            "PRTYCUSTORSUPP, NACCODE) SELECT 1000 + n, 'C' || n, 'Customer ' || n, "
            "0, 2 FROM seq");
    for (const char *date : {"2026-04-01", "2027-03-31"}) {
        db.exec(
            QStringLiteral("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, "
                           "EXTRA1, EXTRA2) SELECT '%1', NACCODE, 0, 0, 0, 0, 0, 0 FROM QEL0011")
                .arg(QLatin1String(date)));
        db.exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT) "
                               "SELECT '%1', PRTYCODE, 1, 0, 0, 0 FROM QEL0002")
                    .arg(QLatin1String(date)));
    }
    // Line n: voucher (n + 1) / 2, a debit on odd n and a credit on even n. Every fourth line is a
    // customer line on the debtors account.
    const QString account =
        QStringLiteral("CASE WHEN n % 4 = 0 THEN 2 ELSE 100 + (n * 7919) % 2000 END");
    db.exec(seq.arg(lines) +
            QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, "
                           "ACGRPCODE, DRAMT, CRAMT, NARR) SELECT date('2026-04-01', '+' || "
                           "(n % 360) || ' days'), 2 - n % 2, (n + 1) / 2, 5, 'B', %1, 10, "
                           "CASE WHEN n % 2 = 1 THEN 10.5 ELSE 0 END, "
                           "CASE WHEN n % 2 = 0 THEN 10.5 ELSE 0 END, 'bench' FROM seq")
                .arg(account));
    db.exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
            "SELECT VRDATE, SLNO, VRNO, VRTYPE, 1001 + (VRNO * 31) % 20000, DRAMT, CRAMT "
            "FROM QEL0013_2026 WHERE NACCODE = 2 AND VRREF = 'B' AND VRNO % 2 = 0");
    db.exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, BALANCE, "
            "CRNCYAMT, YEARID) SELECT VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, 2, DRAMT - CRAMT, "
            "DRAMT - CRAMT, 0, '2026' FROM QEL0023_2026");
    tx.commit();
    db.exec("ANALYZE");
    return c;
}

} // namespace tarvik::bench
