#pragma once

#include "platform/Db.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tarvik::test {

// A fresh system database and company database made from db/*.sql, on the back end that
// TARVIK_TEST_BACKEND names ("sqlite", the default, or "pg" with TARVIK_TEST_PG set).
// The empty pair is built once for each build of the test executable and copied for every
// instance: SQLite copies two files kept in the build folder, PostgreSQL creates a database of
// its own from a template database. On PostgreSQL, while an instance lives, TARVIK_TEST_PG names
// its database, so code and companion programs that a test starts with it reach the same data;
// the database is dropped at the end (the server's user needs the right to create databases).
class TestDatabase {
public:
    explicit TestDatabase(const QString &yearId = QStringLiteral("2026"));
    ~TestDatabase();

    static bool wantsPostgres();
    static bool postgresAvailable();

    platform::Backend backend() const { return system_.backend(); }
    const platform::Db &system() const { return system_; }
    const platform::Db &company() const { return company_; }
    // Another connection to the company database (for concurrency tests).
    platform::Db openCompanyAgain(const QString &connectionName) const;
    // A second connection to the system database alone (another clerk's administration window).
    platform::Db openSystemAgain(const QString &connectionName) const;
    // PostgreSQL: ends the server session of `connection` as a dropped network or a killed
    // server process would, and returns once it has ended.
    void endSession(const platform::Db &connection) const;
    // What a company's QEL0000.CPATH holds: the SQLite file, or the PostgreSQL schema.
    QString companyPath() const { return companyPath_; }
    QString systemPath() const { return systemPath_; }
    // A scratch folder that lives as long as this object (SQLite files, settings files).
    QString folder() const { return dir_.path(); }
    QString yearId() const { return yearId_; }
    // Registers the data sources MorvaneCompany and Morvane in MORVANE_HOME=folder().
    void registerDataSources() const;

private:
    QTemporaryDir dir_;
    QString yearId_;
    QString systemPath_;
    QString companyPath_;
    QString pgDatabase_;   // PostgreSQL: this instance's own database
    platform::Db pgAdmin_; // PostgreSQL: the server's own database, to create and drop it
    platform::Db system_;
    platform::Db company_;
};

// Skips the current test when the PostgreSQL run has no server.
#define TARVIK_REQUIRE_DATABASE()                                                                  \
    do {                                                                                           \
        if (::tarvik::test::TestDatabase::wantsPostgres() &&                                       \
            !::tarvik::test::TestDatabase::postgresAvailable())                                    \
            GTEST_SKIP() << "TARVIK_TEST_PG is not set";                                           \
    } while (0)

// Fixture for database tests: db() is a fresh database for each test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { db_.reset(); }
    TestDatabase &db() { return *db_; }
    const platform::Db &system() { return db_->system(); }
    const platform::Db &company() { return db_->company(); }

private:
    std::unique_ptr<TestDatabase> db_;
};

} // namespace tarvik::test
