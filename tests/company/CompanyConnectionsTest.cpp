#include "company/CompanyStore.h"
#include "core/session/CompanyContext.h"
#include "platform/DataSources.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using platform::Db;

// Two companies of one installation, made and opened as the program makes and opens them.
class CompanyConnectionsTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().registerDataSources();
        pg_ = platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
        system_ = *platform::DataSources::find(platform::DataSources::SystemSource);
    }
    void TearDown() override {
        for (const QString &path : made_)
            company::dropCompanyDatabase(system(), path);
        DatabaseTest::TearDown();
    }
    Db createAndOpen(const QString &name) {
        company::NewCompany c;
        c.name = name;
        c.street1 = "1 High Street";
        c.startYear = 2026;
        c.startMonth = 4;
        const company::CreatedCompany made = company::createCompany(system(), c);
        made_ << made.path;
        Db db = core::openCompanyDatabase(system_, core::companySource(system_, made.path),
                                          pg_.user, pg_.password, "open" + made.code);
        // A lock that another company holds shows at once as an error instead of a wait.
        if (db.backend() == platform::Backend::Sqlite)
            db.exec("PRAGMA busy_timeout = 200");
        else
            db.exec("SET lock_timeout = '200ms'");
        return db;
    }

    platform::PgParams pg_;
    platform::DataSource system_;
    QStringList made_;
};

TEST_F(CompanyConnectionsTest, ASaveInOneCompanyNeverWaitsForAnotherCompany) {
    const Db alpha = createAndOpen("ALPHA TRAVEL");
    const Db beta = createAndOpen("BETA TRAVEL");
    if (system().backend() == platform::Backend::Sqlite)
        system().exec("PRAGMA busy_timeout = 200");

    platform::Transaction alphaSave(alpha);
    alpha.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYNAME, NACCODE) VALUES (1, 'Alpha Party', 2)");

    // Meanwhile the other company saves, and the shared tables are read and written.
    {
        platform::Transaction betaSave(beta);
        beta.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYNAME, NACCODE) VALUES (1, 'Beta Party', 2)");
        EXPECT_EQ(platform::toInteger(beta.scalar("SELECT COUNT(*) FROM QEL0000")), 2);
        EXPECT_NO_THROW(beta.scalar("SELECT COUNT(*) FROM USERS"));
        EXPECT_NO_THROW(betaSave.commit());
    }
    EXPECT_NO_THROW(
        system().exec("UPDATE QEL0000 SET CHEAD = 'BETA TOURS' WHERE CHEAD = ?", {"BETA TRAVEL"}));
    alphaSave.commit();
    EXPECT_EQ(platform::toText(alpha.scalar("SELECT CHEAD FROM QEL0000 WHERE CHEAD LIKE 'BETA%'")),
              "BETA TOURS");

    EXPECT_EQ(platform::toText(beta.scalar("SELECT PRTYNAME FROM QEL0002 WHERE PRTYCODE = 1")),
              "Beta Party");
    EXPECT_EQ(platform::toText(alpha.scalar("SELECT PRTYNAME FROM QEL0002 WHERE PRTYCODE = 1")),
              "Alpha Party");
    if (system().backend() == platform::Backend::Sqlite) {
        // The company list changes on the system connection only: beside a company's save it
        // goes in a transaction of its own.
        EXPECT_THROW(alpha.exec("UPDATE QEL0000 SET CHEAD = 'X'"), platform::DbError);
        EXPECT_FALSE(company::seesCompanyList(alpha));
    } else {
        EXPECT_TRUE(company::seesCompanyList(alpha));
    }
}

} // namespace
