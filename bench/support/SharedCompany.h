#pragma once

#include "platform/Db.h"
#include "platform/Schema.h"

#include <QString>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

// A company several clerks' connections share, on SQLite or on the PostgreSQL server that
// TARVIK_TEST_PG names (a schema of its own, dropped at the end):
//
//   const auto company = bench::sharedCompany(postgres, year.yearId);
//   platform::Db clerk = company->open(QStringLiteral("clerk1"));   // on the clerk's thread
namespace tarvik::bench {

struct SharedCompany {
    QTemporaryDir dir;
    bool postgres = false;
    platform::PgParams params;
    QString schema;
    QString path;
    platform::Db db;
    platform::Db admin;
    ~SharedCompany() {
        db.close();
        if (admin.isOpen())
            admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
    }
    platform::Db open(const QString &name) const {
        return postgres ? platform::Db::openPostgres(params, name, {schema})
                        : platform::Db::openSqlite(path, name);
    }
};

// The company's tables and year `yearId`; `db` is its first connection.
inline std::unique_ptr<SharedCompany> sharedCompany(bool postgres, const QString &yearId) {
    auto c = std::make_unique<SharedCompany>();
    c->postgres = postgres;
    if (postgres) {
        c->params =
            platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
        c->schema = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        c->admin = platform::Db::openPostgres(c->params, c->schema + QStringLiteral("admin"));
        c->admin.exec(QStringLiteral("CREATE SCHEMA ") + c->schema);
    } else {
        c->path = c->dir.filePath(QStringLiteral("bench.db"));
    }
    c->db = c->open(QStringLiteral("sharedsetup"));
    platform::schema::createCompanyDatabase(c->db, yearId);
    return c;
}

} // namespace tarvik::bench
