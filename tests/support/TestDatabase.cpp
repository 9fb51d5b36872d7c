#include "support/TestDatabase.h"

#include "platform/DataSources.h"
#include "platform/Schema.h"
#include "support/TestCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QThread>
#include <QUuid>
#include <stdexcept>

namespace tarvik::test {

using platform::Db;
using platform::PgParams;

namespace {

const QString SystemFile = QStringLiteral("Morvane.db");
const QString CompanyFile = QStringLiteral("0001/Company.db");
const QString SystemAlias = QStringLiteral("morvane_system");
const QString SystemSchema = QStringLiteral("tarvik_sys");
const QString CompanySchema = QStringLiteral("tarvik_co");

QString uniqueName(const QString &prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

void check(bool ok, const QString &what) {
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

// ---- SQLite: the blank pair is two files in the build folder's test cache ----

void buildSqliteBlanks(const QString &folder, const QString &yearId) {
    check(QDir(folder).mkpath(QStringLiteral("0001")), QStringLiteral("cannot create ") + folder);
    const QString systemPath = QDir(folder).filePath(SystemFile);
    Db system = Db::openSqlite(systemPath, uniqueName(QStringLiteral("blanksys")));
    platform::schema::createSystemDatabase(system);
    {
        Db company = Db::openSqlite(QDir(folder).filePath(CompanyFile),
                                    uniqueName(QStringLiteral("blankco")));
        company.attachSqlite(systemPath, SystemAlias);
        platform::schema::createCompanyDatabase(company, yearId);
        // Self-contained files with no write-ahead log beside them, ready to copy.
        company.exec(QStringLiteral("PRAGMA main.journal_mode=DELETE"));
    }
    system.exec(QStringLiteral("PRAGMA main.journal_mode=DELETE"));
}

// The folder holding the blank pair for this build and year; built by one process while the
// others of a parallel run wait for it.
QString sqliteBlanks(const QString &yearId) {
    static QHash<QString, QString> known;
    if (const auto it = known.constFind(yearId); it != known.constEnd())
        return *it;

    QDir dir(cache::folder());
    const QString family = QStringLiteral("%1-%2-%3-")
                               .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                    cache::executableKey(), yearId);
    const QString name = family + cache::buildKey();
    QLockFile lock(dir.filePath(name + QStringLiteral(".lock")));
    lock.setStaleLockTime(0); // a build may be slow; only a dead holder frees the lock
    check(lock.lock(), QStringLiteral("cannot lock the test cache ") + dir.path());
    if (!dir.exists(name)) {
        const QString part = dir.filePath(uniqueName(name + QStringLiteral(".part-")));
        try {
            buildSqliteBlanks(part, yearId);
        } catch (...) {
            QDir(part).removeRecursively();
            throw;
        }
        check(dir.rename(QFileInfo(part).fileName(), name),
              QStringLiteral("cannot rename ") + part);
        cache::removeEarlierBuilds(family);
    }
    return *known.insert(yearId, dir.filePath(name));
}

// ---- PostgreSQL: the blank pair is a template database on the test server ----

// TARVIK_TEST_PG as the run was started: the server, and the database used for administration.
const QString &serverConnection() {
    static const QString text = qEnvironmentVariable("TARVIK_TEST_PG");
    return text;
}

PgParams paramsFor(const QString &database) {
    PgParams p = PgParams::fromConnectionString(serverConnection());
    if (!database.isEmpty())
        p.database = database;
    return p;
}

// The run's connection string with another database name.
QString connectionStringFor(const QString &database) {
    QStringList parts = serverConnection().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    parts.removeIf([](const QString &p) { return p.startsWith(QLatin1String("dbname=")); });
    parts << QStringLiteral("dbname=") + database;
    return parts.join(QLatin1Char(' '));
}

Db openPg(const QString &database, const QStringList &searchPath = {}) {
    return Db::openPostgres(paramsFor(database), uniqueName(QStringLiteral("pg")), searchPath);
}

void buildPgBlanks(const QString &database, const QString &yearId) {
    {
        Db db = openPg(database);
        db.exec(QStringLiteral("CREATE SCHEMA ") + SystemSchema);
        db.exec(QStringLiteral("CREATE SCHEMA ") + CompanySchema);
    }
    platform::schema::createSystemDatabase(openPg(database, {SystemSchema}));
    platform::schema::createCompanyDatabase(openPg(database, {CompanySchema, SystemSchema}),
                                            yearId);
}

// The template database for this build and year; built by one process while the others of a
// parallel run wait for it. Nobody connects to it, so every test can copy it at once.
QString pgTemplate(const Db &admin, const QString &yearId) {
    const QString family = QStringLiteral("tarvik_tpl_%1_%2_").arg(cache::executableKey(), yearId);
    const QString name = family + cache::buildKey();
    const auto exists = [&] {
        return platform::toInteger(admin.scalar(
                   QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name})) >
               0;
    };
    if (exists())
        return name;
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {family});
    try {
        if (!exists()) {
            const QString part = uniqueName(QStringLiteral("tarvik_part_"));
            admin.exec(QStringLiteral("CREATE DATABASE ") + part);
            try {
                buildPgBlanks(part, yearId);
                admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(part, name));
            } catch (...) {
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(part));
                throw;
            }
            admin.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name));
            // Templates of earlier builds of this executable are of no further use.
            for (const auto &old : admin.rows(
                     QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? AND "
                                    "datname <> ?"),
                     {family + QLatin1Char('%'), name}))
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + old.text("datname"));
        }
    } catch (...) {
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {family});
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {family});
    return name;
}

} // namespace

bool TestDatabase::wantsPostgres() {
    return qEnvironmentVariable("TARVIK_TEST_BACKEND") == QLatin1String("pg");
}

bool TestDatabase::postgresAvailable() {
    return !qEnvironmentVariableIsEmpty("TARVIK_TEST_PG");
}

TestDatabase::TestDatabase(const QString &yearId) : yearId_(yearId) {
    if (wantsPostgres()) {
        pgAdmin_ = openPg({});
        pgDatabase_ = uniqueName(QStringLiteral("tarvik_t_")).toLower();
        // A file copy: far quicker than the logged copy for a database this small.
        pgAdmin_.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                          .arg(pgDatabase_, pgTemplate(pgAdmin_, yearId_)));
        qputenv("TARVIK_TEST_PG", connectionStringFor(pgDatabase_).toUtf8());
        systemPath_ = SystemSchema;
        companyPath_ = CompanySchema;
        system_ = openPg(pgDatabase_, {systemPath_});
        company_ = openPg(pgDatabase_, {companyPath_, systemPath_});
    } else {
        const QDir blank(sqliteBlanks(yearId_));
        const QDir dir(dir_.path());
        check(dir.mkpath(QStringLiteral("0001")), QStringLiteral("cannot create ") + dir.path());
        systemPath_ = dir.filePath(SystemFile);
        companyPath_ = dir.filePath(CompanyFile);
        check(QFile::copy(blank.filePath(SystemFile), systemPath_),
              QStringLiteral("cannot copy to ") + systemPath_);
        check(QFile::copy(blank.filePath(CompanyFile), companyPath_),
              QStringLiteral("cannot copy to ") + companyPath_);
        system_ = Db::openSqlite(systemPath_, uniqueName(QStringLiteral("sys")));
        company_ = Db::openSqlite(companyPath_, uniqueName(QStringLiteral("co")));
        // Read-only, as every company connection of the program attaches it.
        company_.attachSqlite(systemPath_, SystemAlias, Db::Attach::ReadOnly);
    }
}

TestDatabase::~TestDatabase() {
    system_.close();
    company_.close();
    if (pgDatabase_.isEmpty())
        return;
    qputenv("TARVIK_TEST_PG", serverConnection().toUtf8());
    try {
        // The server ends a closed connection's session a moment later, and DROP DATABASE that
        // finds one still there sleeps a tenth of a second; waiting for them is quicker.
        const auto sessionsLeft = [this] {
            return platform::toInteger(pgAdmin_.scalar(
                QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"),
                {pgDatabase_}));
        };
        for (int i = 0; i < 100 && sessionsLeft() > 0; ++i)
            QThread::msleep(2);
        // FORCE ends connections a test left open.
        pgAdmin_.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
        pgAdmin_.close();
    } catch (const std::exception &e) {
        qWarning("Test database %s not dropped: %s", qPrintable(pgDatabase_), e.what());
    }
}

Db TestDatabase::openCompanyAgain(const QString &connectionName) const {
    if (wantsPostgres())
        return Db::openPostgres(paramsFor(pgDatabase_), connectionName,
                                {companyPath_, systemPath_});
    Db db = Db::openSqlite(companyPath_, connectionName);
    db.attachSqlite(systemPath_, SystemAlias, Db::Attach::ReadOnly);
    return db;
}

Db TestDatabase::openSystemAgain(const QString &connectionName) const {
    if (wantsPostgres())
        return Db::openPostgres(paramsFor(pgDatabase_), connectionName, {systemPath_});
    return Db::openSqlite(systemPath_, connectionName);
}

void TestDatabase::endSession(const Db &connection) const {
    const QVariant pid = connection.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // The second argument makes the call wait until the session is gone.
    if (!platform::toInteger(
            pgAdmin_.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 60000)"), {pid})))
        throw platform::DbError(QStringLiteral("The session did not end."), QString());
}

void TestDatabase::registerDataSources() const {
    qputenv("MORVANE_HOME", dir_.path().toUtf8());
    using platform::DataSource;
    using platform::DataSources;
    if (wantsPostgres()) {
        const PgParams p = paramsFor(pgDatabase_);
        const QString server = p.host + QLatin1Char(':') + QString::number(p.port);
        DataSources::registerSource({QString::fromLatin1(DataSources::SystemSource),
                                     QStringLiteral("PostgreSQL"), server, p.database,
                                     systemPath_});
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
