#pragma once

#include "core/session/Rights.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Schema.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tarvik::bench {

// A SQLite company of the benchmarks' own in a temporary folder: the schema, the year's row, and
// none of the delivered accounts or balance rows, so a benchmark lays down its own chart.
struct BenchCompany {
    QTemporaryDir dir;
    platform::Db db;
};

inline std::unique_ptr<BenchCompany> openBenchCompany(const core::YearContext &year,
                                                      const QString &connectionName) {
    auto c = std::make_unique<BenchCompany>();
    c->db = platform::Db::openSqlite(c->dir.filePath(QStringLiteral("bench.db")), connectionName);
    platform::schema::createCompanyDatabase(c->db, year.yearId);
    c->db.exec(QStringLiteral("DELETE FROM QEL0014"));
    c->db.exec(QStringLiteral("DELETE FROM QEL0011"));
    c->db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
               {year.yearId, year.start, year.end});
    return c;
}

// A system database beside the company with user 1 in the administrator role, for the maintenance
// steps that ask for its right.
inline core::RightHolder benchAdministrator(BenchCompany &company) {
    const platform::Db system = platform::Db::openSqlite(
        company.dir.filePath(QStringLiteral("system.db")), company.db.connectionName() + "-system");
    platform::schema::createSystemDatabase(system);
    system.exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)"));
    return {system, 1};
}

// "WITH RECURSIVE seq(n) ..." giving n = 1 .. count to the INSERT ... SELECT after it.
inline QString sequence(qint64 count) {
    return QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                          "WHERE n < %1) ")
        .arg(count);
}

// Nominal accounts 100 .. 2099 ("Account n") in the groups `groupExpression` gives for n, cash
// (1, group 20) and the debtors control account (2, named debtorsName, group 21), and customers
// 1001 .. 21000 on account 2.
inline void addBenchChart(const platform::Db &db, const QString &groupExpression,
                          const QString &debtorsName) {
    db.exec(sequence(2000) +
            QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) "
                           "SELECT 99 + n, 'A' || n, 'Account ' || n, %1, 'N' FROM seq")
                .arg(groupExpression));
    db.exec(QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) "
                           "VALUES (1, 'CASH', 'Cash', 20, 'N'), (2, 'DEBT', ?, 21, 'N')"),
            {debtorsName});
    db.exec(sequence(20000) +
            QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                           "NACCODE) SELECT 1000 + n, 'C' || n, 'Customer ' || n, 0, 2 FROM seq"));
}

} // namespace tarvik::bench
