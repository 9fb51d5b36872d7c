#include "company/CompanyStore.h"
#include "core/session/CompanyContext.h"
#include "core/session/RunTimeState.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "platform/SchemaUpgrade.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using company::CreatedCompany;
using core::rt;
using platform::Db;
using platform::schema::Family;

// Companies made by the real creation path and opened by the real open path (OpenCompany).
class CompanyUpgradeTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().registerDataSources();
        core::resetRunTimeState();
        rt().voConSystem = system();
        const auto pg =
            platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
        rt().vsDbUser = pg.user;
        rt().vsDbPassword = pg.password;
    }
    void TearDown() override {
        core::resetRunTimeState();
        for (const QString &path : made_)
            company::dropCompanyDatabase(system(), path);
        DatabaseTest::TearDown();
    }
    CreatedCompany create(const QString &name) {
        company::NewCompany c;
        c.name = name;
        c.street1 = "1 Road";
        c.startYear = 2006;
        c.startMonth = 4;
        CreatedCompany made = company::createCompany(system(), c);
        made_ << made.path;
        return made;
    }
    Db openMade(const CreatedCompany &made) {
        if (system().backend() == platform::Backend::Postgres)
            return Db::openPostgres(
                platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG")),
                "made" + made.code, {made.path, db().systemPath()});
        return Db::openSqlite(made.path, "made" + made.code);
    }
    static int newest() { return platform::schema::newestVersion(Family::Company); }

    QStringList made_;
    platform::ScriptedResponder messages_;
};

TEST_F(CompanyUpgradeTest, ACompanyFromBeforeVersionsIsUpgradedWhenOpenedAndKeepsItsRows) {
    const CreatedCompany made = create("OLD TRAVEL");
    {
        // As the company was before versions existed, with rows of its own.
        Db old = openMade(made);
        platform::dialect::dropTable(old, "COMPANYVERSION");
        old.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYNAME, NACCODE) VALUES (7, 'Kept Party', 2)");
        old.exec("INSERT INTO QEL0013_2006 (VRDATE, VRNO, VRTYPE, NACCODE, DRAMT) VALUES (?, 1, "
                 "1, 100, 12.5)",
                 {QDate(2006, 5, 1)});
        ASSERT_EQ(platform::schema::version(old, Family::Company), 0);
        old.close();
    }

    core::OpenCompany(made.code);

    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.lastText().toStdString();
    const Db &opened = rt().voConData;
    ASSERT_TRUE(opened.isOpen());
    EXPECT_EQ(platform::schema::version(opened, Family::Company), newest());
    EXPECT_EQ(platform::toInteger(opened.scalar("SELECT COUNT(*) FROM COMPANYVERSION")), 1);
    EXPECT_EQ(platform::toText(opened.scalar("SELECT PRTYNAME FROM QEL0002 WHERE PRTYCODE = 7")),
              "Kept Party");
    EXPECT_EQ(platform::Money::fromVariant(opened.scalar("SELECT DRAMT FROM QEL0013_2006")),
              platform::Money::parse("12.5"));
    EXPECT_EQ(rt().vsYEARID, "2006");
    // The system database's version table is not the company's.
    EXPECT_EQ(platform::schema::version(system(), Family::System),
              platform::schema::newestVersion(Family::System));
}

TEST_F(CompanyUpgradeTest, AFreshCompanyIsNewestAndOpensAsItIsAndANewerOneIsRefused) {
    const CreatedCompany fresh = create("NEW TRAVEL");
    EXPECT_EQ(platform::schema::version(openMade(fresh), Family::Company), newest());

    // An upgrade run here would fail: its first file makes a version table that exists.
    core::OpenCompany(fresh.code);
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.lastText().toStdString();
    ASSERT_TRUE(rt().voConData.isOpen());
    EXPECT_EQ(platform::schema::version(rt().voConData, Family::Company), newest());
    rt().voConData.close();

    const CreatedCompany newer = create("LATER TRAVEL");
    platform::schema::stamp(openMade(newer), Family::Company, newest() + 1);
    core::OpenCompany(newer.code);
    EXPECT_TRUE(messages_.lastText().contains("newer than this program"))
        << messages_.lastText().toStdString();
    EXPECT_FALSE(rt().voConData.isOpen());
}

} // namespace
