#pragma once

#include "core/session/Rights.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "support/BenchRun.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tarvik::bench {

// The year the benchmarks run over, 1 April 2026 to 31 March 2027.
inline const core::YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31),
                                    QDate()};

// A benchmark's company: its SQLite database in a temporary folder that goes with it.
struct BenchCompany {
    QTemporaryDir dir;
    platform::Db db;
};

// A new SQLite database in a temporary folder of its own, with no tables; Company is
// BenchCompany or a benchmark's own struct built on it. The connection's name ends in the folder's,
// so two companies of one run never share a connection, whatever name their cases give.
template <typename Company = BenchCompany>
std::unique_ptr<Company> newDatabase(const QString &connectionName) {
    auto c = std::make_unique<Company>();
    c->db = platform::Db::openSqlite(c->dir.filePath(QStringLiteral("bench.db")),
                                     connectionName + QLatin1Char('@') + c->dir.path());
    return c;
}

// An empty SQLite company with year `yearId`'s tables.
template <typename Company = BenchCompany>
std::unique_ptr<Company> emptyCompany(const QString &yearId, const QString &connectionName) {
    auto c = newDatabase<Company>(connectionName);
    platform::schema::createCompanyDatabase(c->db, yearId);
    return c;
}

// A company of the benchmarks' own: the schema, the year's row, and none of the delivered
// accounts or balance rows, so a benchmark lays down its own chart.
inline std::unique_ptr<BenchCompany> openBenchCompany(const core::YearContext &companyYear,
                                                      const QString &connectionName) {
    auto c = emptyCompany<>(companyYear.yearId, connectionName);
    c->db.exec(QStringLiteral("DELETE FROM QEL0014"));
    c->db.exec(QStringLiteral("DELETE FROM QEL0011"));
    c->db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
               {companyYear.yearId, companyYear.start, companyYear.end});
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

// `company` with the rows `addRows(db, size)` lays down, in one transaction.
template <typename Company, typename AddRows>
std::unique_ptr<Company> withRows(std::unique_ptr<Company> company, qint64 size,
                                  AddRows &&addRows) {
    platform::Transaction tx(company->db);
    addRows(company->db, size);
    tx.commit();
    return company;
}

// The same, then analysed so that the planner knows the tables' sizes, and checkpointed.
template <typename Company, typename AddRows>
std::unique_ptr<Company> withAnalysedRows(std::unique_ptr<Company> company, qint64 size,
                                          AddRows &&addRows) {
    company = withRows(std::move(company), size, addRows);
    company->db.exec(QStringLiteral("ANALYZE"));
    // A company in daily use has its log written back into the file; a year laid down in one
    // transaction would otherwise be read out of a log as big as the year.
    company->db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return company;
}

// A company of the benchmarks' own named `name` and its size, with the rows `addRows(db, size)`
// lays down, analysed; built once per size for the run.
template <auto addRows> const platform::Db &analysedCompany(const char *name, qint64 size) {
    static CompanyCache<BenchCompany> companies;
    return companies
        .get(size,
             [name](qint64 n) {
                 return withAnalysedRows(
                     openBenchCompany(year, QLatin1String(name) + QString::number(n)), n, addRows);
             })
        .db;
}

// "WITH RECURSIVE seq(n) ..." giving n = 1 .. count to the INSERT ... SELECT after it.
inline QString sequence(qint64 count) {
    return QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                          "WHERE n < %1) ")
        .arg(count);
}

// "WITH RECURSIVE n(x) ..." giving x = 0 .. count - 1 to the INSERT ... SELECT after it, the count
// bound as the statement's first parameter.
inline QString countFromZero() {
    return QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE "
                          "x + 1 < ?) ");
}

// `perFolder` rows for each of `folders` folders: `insert` selects from n(x) (countFromZero), x
// running over all the rows and `x / ?` (perFolder) giving each row's folder.
inline void addFolderRows(const platform::Db &db, qint64 folders, const QString &insert,
                          int perFolder) {
    db.exec(countFromZero() + insert, {folders * perFolder, perFolder});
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
