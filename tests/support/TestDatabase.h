#pragma once

#include "platform/Db.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tarvik::test {

// A fresh system database and company database made from db/*.sql, on the back end that
// TARVIK_TEST_BACKEND names ("sqlite", the default, or "pg" with TARVIK_TEST_PG set).
// On PostgreSQL each instance gets its own pair of schemas, dropped at the end.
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
    platform::Db system_;
    platform::Db company_;
};

// Skips the current test when the PostgreSQL run has no server.
#define TARVIK_REQUIRE_DATABASE()                                                              \
    do {                                                                                       \
        if (::tarvik::test::TestDatabase::wantsPostgres() &&                                   \
            !::tarvik::test::TestDatabase::postgresAvailable())                                \
            GTEST_SKIP() << "TARVIK_TEST_PG is not set";                                       \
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
