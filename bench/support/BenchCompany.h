#pragma once

#include "core/session/Rights.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "support/BenchRun.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tarvik::bench {

// The year the benchmarks run over, 1 April 2026 to 31 March 2027.
inline const core::YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31),
                                    QDate()};

// The back end the benchmarks' companies are on: PostgreSQL when TARVIK_TEST_BACKEND is "pg" (the
// server TARVIK_TEST_PG names, each company in a schema of its own), SQLite otherwise.
inline bool onPostgres() {
    return qEnvironmentVariable("TARVIK_TEST_BACKEND") == QLatin1String("pg");
}

// A benchmark's company: its SQLite database in a temporary folder that goes with it, or its
// schema on the PostgreSQL server, dropped with it.
struct BenchCompany {
    QTemporaryDir dir;
    platform::Db db;
    platform::PgParams server;
    QString schema; // empty on SQLite
    platform::Db admin;

    BenchCompany() = default;
    BenchCompany(const BenchCompany &) = delete;
    BenchCompany &operator=(const BenchCompany &) = delete;
    ~BenchCompany() {
        db.close();
        if (!admin.isOpen())
            return;
        // TARVIK_BENCH_KEEP_SCHEMA=1 leaves the company on the server, to read its plans.
        if (qEnvironmentVariable("TARVIK_BENCH_KEEP_SCHEMA") == QLatin1String("1"))
            fprintf(stderr, "kept schema %s\n", qPrintable(schema));
        else
            admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
    }
    // Another connection to the company, named `connectionName` (unique in the process).
    platform::Db open(const QString &connectionName) const {
        return schema.isEmpty() ? platform::Db::openSqlite(dir.filePath(QStringLiteral("bench.db")),
                                                           connectionName)
                                : platform::Db::openPostgres(server, connectionName, {schema});
    }
};

// An SQL expression of the day `days` (an expression) after `start` (an expression of a date,
// '2026-04-01' or a bound ?), on the back end the benchmarks run on.
inline QString dayAfter(const QString &start, const QString &days) {
    return onPostgres()
               ? QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))").arg(start, days)
               : QStringLiteral("date(%1, '+' || (%2) || ' days')").arg(start, days);
}

// An SQL expression of the integer expression `number` as text, zeros before it to `width`
// digits.
inline QString zeroPadded(const QString &number, int width) {
    const QString digits = QString::number(width);
    return onPostgres() ? QStringLiteral("lpad(CAST(") + number + QStringLiteral(" AS TEXT), ") +
                              digits + QStringLiteral(", '0')")
                        : QStringLiteral("printf('%0") + digits + QStringLiteral("d', ") + number +
                              QLatin1Char(')');
}

// A new database with no tables, in a temporary folder of its own (SQLite) or a new schema on the
// server (PostgreSQL); Company is BenchCompany or a benchmark's own struct built on it. The
// connection's name ends in the folder's, so two companies of one run never share a connection,
// whatever name their cases give.
template <typename Company = BenchCompany>
std::unique_ptr<Company> newDatabase(const QString &connectionName) {
    auto c = std::make_unique<Company>();
    const QString name = connectionName + QLatin1Char('@') + c->dir.path();
    if (onPostgres()) {
        const QString server = qEnvironmentVariable("TARVIK_TEST_PG");
        if (server.isEmpty())
            throw std::runtime_error(serverNotSet);
        c->server = platform::PgParams::fromConnectionString(server);
        c->schema = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        c->admin = platform::Db::openPostgres(c->server, name + QStringLiteral("-admin"));
        c->admin.exec(QStringLiteral("CREATE SCHEMA ") + c->schema);
    }
    c->db = c->open(name);
    return c;
}

// An empty company with year `yearId`'s tables.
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

// The planner told the tables' sizes. On PostgreSQL only the bench's own schema is named: a bare
// ANALYZE takes every schema of the database, and deadlocks with another bench dropping its own.
inline void analyse(const platform::Db &db, const QString &command = QStringLiteral("ANALYZE")) {
    if (db.backend() != platform::Backend::Postgres) {
        db.exec(command);
        return;
    }
    QStringList tables;
    for (const auto &r : db.rows(QStringLiteral("SELECT quote_ident(tablename) AS NAME FROM "
                                                "pg_tables WHERE schemaname = current_schema()")))
        tables << r.text(QStringLiteral("NAME"));
    if (!tables.isEmpty())
        db.exec(command + u' ' + tables.join(QStringLiteral(", ")));
}

// The planner told the tables' sizes, and the rows laid down made as a company in daily use
// holds them: on SQLite its log written back into the file (a year laid down in one transaction
// would otherwise be read out of a log as big as the year), on PostgreSQL vacuumed, so that an
// index alone answers what it holds.
inline void settle(const platform::Db &db) {
    if (db.backend() == platform::Backend::Postgres) {
        analyse(db, QStringLiteral("VACUUM ANALYZE"));
        return;
    }
    db.exec(QStringLiteral("ANALYZE"));
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The same, then analysed so that the planner knows the tables' sizes, and checkpointed.
template <typename Company, typename AddRows>
std::unique_ptr<Company> withAnalysedRows(std::unique_ptr<Company> company, qint64 size,
                                          AddRows &&addRows) {
    company = withRows(std::move(company), size, addRows);
    settle(company->db);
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

// "WITH RECURSIVE seq(n) ... (64-bit on PostgreSQL too: a million lines times a stride outgrows
// 32 bits)" giving n = 1 .. count to the INSERT ... SELECT after it.
inline QString sequence(qint64 count) {
    return QStringLiteral(
               "WITH RECURSIVE seq(n) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT n + 1 FROM seq "
               "WHERE n < %1) ")
        .arg(count);
}

// "WITH RECURSIVE n(x) ..." giving x = 0 .. count - 1 to the INSERT ... SELECT after it, the count
// bound as the statement's first parameter.
inline QString countFromZero() {
    return QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT CAST(0 AS BIGINT) UNION ALL SELECT x + 1 FROM n WHERE "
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
