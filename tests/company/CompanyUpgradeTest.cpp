#include "company/CompanyStore.h"
#include "core/session/CompanyContext.h"
#include "core/session/RunTimeState.h"
#include "platform/DataSources.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/SchemaUpgrade.h"
#include "support/PerYearFamilies.h"
#include "support/TestDatabase.h"
#include "support/TravelReportViews.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using company::CreatedCompany;
using core::rt;
using platform::Db;
using platform::schema::Family;

// Companies made by the real creation path and opened by the real open path (OpenCompany,
// openCompanyDatabase).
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
        return Db::openSqlite(platform::programPath(made.path), "made" + made.code);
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
        // Nor did it have the travel statements, which would hold on to the party table.
        for (const char *view : {"CustStmt", "SuppStmt"})
            old.exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
        test::dropTravelReportViews(old);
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

TEST_F(CompanyUpgradeTest, ASaveInOneCompanyNeverWaitsForAnotherCompany) {
    const platform::DataSource source =
        *platform::DataSources::find(platform::DataSources::SystemSource);
    const auto open = [&](const CreatedCompany &made) {
        Db db = core::openCompanyDatabase(source, core::companySource(source, made.path),
                                          rt().vsDbUser, rt().vsDbPassword, "open" + made.code);
        // A lock that another company holds shows at once as an error instead of a wait.
        db.exec(db.backend() == platform::Backend::Sqlite ? "PRAGMA busy_timeout = 200"
                                                          : "SET lock_timeout = '200ms'");
        return db;
    };
    const Db alpha = open(create("ALPHA TRAVEL"));
    const Db beta = open(create("BETA TRAVEL"));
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

// A company made when only some per-year families had templates gets the others, as templates
// and for every year it has, when it is opened; its rows stay.
TEST_F(CompanyUpgradeTest, ACompanyGetsEveryPerYearFamilyForEachOfItsYears) {
    const CreatedCompany made = create("EARLY TRAVEL");
    const QStringList earlier = {"QEL0013_",        "QEL0023_",   "TAXTAB_",    "QEL0008SA_",
                                 "QEL0008SR_",      "QEL0008QT_", "QEL0008PO_", "QEL0008PU_",
                                 "QEL0009SA_",      "QEL0009SR_", "QEL0009PU_", "QEL0009PR_",
                                 "QEL0009TR_INOUT_"};
    {
        // As such a company was, in its second year.
        Db old = openMade(made);
        platform::dialect::createYearTables(old, "2007");
        // Such a company had no purchase-order views over the tables dropped below.
        for (const char *year : {"2006", "2007"})
            for (const char *view : {"QPOPSummary_", "QPOPDetails_", "PCashPay_"})
                old.exec(QStringLiteral("DROP VIEW IF EXISTS %1%2")
                             .arg(QLatin1String(view), QLatin1String(year)));
        // Nor the travel statements over the parties the account masters' upgrade rebuilds.
        for (const char *view : {"CustStmt", "SuppStmt"})
            old.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
        test::dropTravelReportViews(old);
        for (const char *base : test::kPerYearFamilies) {
            if (earlier.contains(base))
                continue;
            for (const QString &year : {QString(), QStringLiteral("2006"), QStringLiteral("2007")})
                platform::dialect::dropTable(old, base + year);
        }
        old.exec("INSERT INTO QEL0013_2007 (VRDATE, VRNO, VRTYPE, NACCODE, DRAMT) VALUES (?, 1, "
                 "1, 100, 8)",
                 {QDate(2007, 5, 1)});
        platform::schema::stamp(old, Family::Company, 1);
        old.close();
    }

    core::OpenCompany(made.code);

    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.lastText().toStdString();
    const Db &opened = rt().voConData;
    ASSERT_TRUE(opened.isOpen());
    for (const char *base : test::kPerYearFamilies)
        for (const QString &year : {QString(), QStringLiteral("2006"), QStringLiteral("2007")})
            EXPECT_TRUE(platform::dialect::tableExists(opened, base + year))
                << base << year.toStdString();
    EXPECT_EQ(platform::toInteger(opened.scalar("SELECT COUNT(*) FROM QEL0013_2007")), 1);
    // The new families take rows as the documents will write them.
    opened.exec("INSERT INTO QMANSAH_2007 (TRANID, VRTYPE, BNO, NETAMT) VALUES (1, 54, '1', 10)");
    EXPECT_EQ(platform::toInteger(opened.scalar("SELECT COUNT(*) FROM QMANSAH_2007")), 1);
    rt().voConData.close();
}

// A copy of the installation's folder opens its companies from the copy; a company row of an
// older installation with an absolute path still opens.
TEST_F(CompanyUpgradeTest, ACopiedInstallationOpensItsCompaniesFromTheNewPlace) {
    if (system().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "a PostgreSQL company is a schema, not a file";
    const CreatedCompany made = create("MOVED TRAVEL");
    const QString original = platform::programFolder();
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    QDirIterator it(original, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(copy.path()).filePath(QDir(original).relativeFilePath(from));
        if (it.fileInfo().isDir())
            ASSERT_TRUE(QDir().mkpath(to));
        else
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    // Only the copy holds the company now.
    const QString moved = original + "/" + made.code + "-gone";
    ASSERT_TRUE(QDir().rename(original + "/" + made.code, moved));
    qputenv("MORVANE_HOME", copy.path().toUtf8());

    core::OpenCompany(made.code);
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.lastText().toStdString();
    ASSERT_TRUE(rt().voConData.isOpen());
    EXPECT_EQ(rt().vsCompanyDatabase, made.code + "/Accounts.db");
    EXPECT_EQ(platform::toText(rt().voConData.scalar("SELECT YEARID FROM QEL0001")), "2006");
    rt().voConData.close();

    // An absolute CPATH of an older installation opens that file wherever the program is.
    system().exec("UPDATE QEL0000 SET CPATH = ? WHERE COCODE = ?",
                  {QDir(copy.path()).filePath(made.code + "/Accounts.db"), made.code});
    qputenv("MORVANE_HOME", original.toUtf8());
    core::OpenCompany(made.code);
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.lastText().toStdString();
    EXPECT_TRUE(rt().voConData.isOpen());
    rt().voConData.close();
    ASSERT_TRUE(QDir().rename(moved, original + "/" + made.code));
}

} // namespace
