#include "support/TestDatabase.h"

#include "platform/DataSources.h"
#include "platform/Schema.h"

#include <QDir>
#include <QUuid>

namespace tarvik::test {

using platform::Db;

namespace {
QString uniqueName(const QString &prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

Db openPg(const QString &connectionName, const QStringList &searchPath) {
    return Db::openPostgres(
        platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG")),
        connectionName, searchPath);
}
} // namespace

bool TestDatabase::wantsPostgres() {
    return qEnvironmentVariable("TARVIK_TEST_BACKEND") == QLatin1String("pg");
}

bool TestDatabase::postgresAvailable() { return !qEnvironmentVariableIsEmpty("TARVIK_TEST_PG"); }

TestDatabase::TestDatabase(const QString &yearId) : yearId_(yearId) {
    if (wantsPostgres()) {
        const QString tag = uniqueName(QStringLiteral("t"));
        systemPath_ = QStringLiteral("sys_") + tag;
        companyPath_ = QStringLiteral("co_") + tag;
        {
            Db admin = openPg(uniqueName(QStringLiteral("admin")), {});
            admin.exec(QStringLiteral("CREATE SCHEMA ") + systemPath_);
            admin.exec(QStringLiteral("CREATE SCHEMA ") + companyPath_);
        }
        system_ = openPg(uniqueName(QStringLiteral("sys")), {systemPath_});
        company_ = openPg(uniqueName(QStringLiteral("co")), {companyPath_, systemPath_});
    } else {
        systemPath_ = QDir(dir_.path()).filePath(QStringLiteral("Morvane.db"));
        QDir(dir_.path()).mkpath(QStringLiteral("0001"));
        companyPath_ = QDir(dir_.path()).filePath(QStringLiteral("0001/Company.db"));
        system_ = Db::openSqlite(systemPath_, uniqueName(QStringLiteral("sys")));
        company_ = Db::openSqlite(companyPath_, uniqueName(QStringLiteral("co")));
    }
    platform::schema::createSystemDatabase(system_);
    if (!wantsPostgres())
        company_.attachSqlite(systemPath_, QStringLiteral("morvane_system"));
    platform::schema::createCompanyDatabase(company_, yearId_);
}

TestDatabase::~TestDatabase() {
    system_.close();
    company_.close();
    if (wantsPostgres() && postgresAvailable()) {
        try {
            Db admin = openPg(uniqueName(QStringLiteral("admin")), {});
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + companyPath_ +
                       QStringLiteral(" CASCADE"));
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + systemPath_ +
                       QStringLiteral(" CASCADE"));
        } catch (...) {
        }
    }
}

Db TestDatabase::openCompanyAgain(const QString &connectionName) const {
    if (wantsPostgres())
        return openPg(connectionName, {companyPath_, systemPath_});
    Db db = Db::openSqlite(companyPath_, connectionName);
    db.attachSqlite(systemPath_, QStringLiteral("morvane_system"));
    return db;
}

void TestDatabase::registerDataSources() const {
    qputenv("MORVANE_HOME", dir_.path().toUtf8());
    using platform::DataSource;
    using platform::DataSources;
    if (wantsPostgres()) {
        const auto p =
            platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
        const QString server = p.host + QLatin1Char(':') + QString::number(p.port);
        DataSources::registerSource(
            {QString::fromLatin1(DataSources::SystemSource), QStringLiteral("PostgreSQL"), server,
             p.database, systemPath_});
        DataSources::registerSource({QString::fromLatin1(DataSources::CompanySource),
                                     QStringLiteral("PostgreSQL"), server, p.database,
                                     companyPath_});
    } else {
        DataSources::registerSource({QString::fromLatin1(DataSources::SystemSource),
                                     QStringLiteral("SQLite"), QString(), systemPath_, QString()});
        DataSources::registerSource({QString::fromLatin1(DataSources::CompanySource),
                                     QStringLiteral("SQLite"), QString(), companyPath_, QString()});
    }
}

void DatabaseTest::SetUp() {
    TARVIK_REQUIRE_DATABASE();
    db_ = std::make_unique<TestDatabase>();
}

} // namespace tarvik::test
