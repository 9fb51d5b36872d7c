#include "accounts/masters/BankAccounts.h"
#include "company/UserAccounts.h"
#include "core/posting/NumberSeries.h"
#include "core/session/Login.h"
#include "core/session/PasswordHash.h"
#include "core/session/ShortDateFormat.h"
#include "platform/DataSources.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SchemaUpgrade.h"
#include "reports/final/VatReturn.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "travel/invoicing/InvoiceSaveChecks.h"
#include "travel/invoicing/TravelInvoiceSave.h"
#include "travel/reference/Airlines.h"
#include "travel/reference/CityCodes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using tarvik::platform::Db;
using tarvik::platform::ReadIni;
using tarvik::test::TestDatabase;

const QString kAdminPassword = QStringLiteral("s3cret pass");
const QString kDbPassword = QStringLiteral("db pass 7");

QString uniqueName(const QString &prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// Runs "qelserver Wizard" with the answers in the environment and MORVANE_HOME = home.
class QelServerRun : public ::testing::Test {
protected:
    void SetUp() override {
        TARVIK_REQUIRE_DATABASE();
        ASSERT_TRUE(home_.isValid());
        pgSchema_ = uniqueName(QStringLiteral("inst_")).toLower();
    }
    void TearDown() override {
        if (!TestDatabase::wantsPostgres() || !TestDatabase::postgresAvailable())
            return;
        Db admin = Db::openPostgres(pgParams(), uniqueName(QStringLiteral("drop")));
        for (const auto &r :
             admin.rows(QStringLiteral("SELECT schema_name FROM information_schema.schemata "
                                       "WHERE schema_name LIKE ?"),
                        {pgSchema_ + QLatin1Char('%')}))
            admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(r.text("schema_name")));
    }

    static tarvik::platform::PgParams pgParams() {
        return tarvik::platform::PgParams::fromConnectionString(
            qEnvironmentVariable("TARVIK_TEST_PG"));
    }

    int runWizard(const QStringList &extra = {}) {
        return runCompanion(QStringList{QStringLiteral("Wizard")} + extra);
    }
    int runCompanion(const QStringList &arguments, const QString &adminPassword = kAdminPassword) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("MORVANE_HOME"), home_.path());
        env.insert(QStringLiteral("TARVIK_ADMIN_USER"), QStringLiteral("Chief"));
        env.insert(QStringLiteral("TARVIK_ADMIN_PASSWORD"), adminPassword);
        if (TestDatabase::wantsPostgres()) {
            env.insert(QStringLiteral("TARVIK_BACKEND"), QStringLiteral("pg"));
            env.insert(QStringLiteral("TARVIK_PG"), qEnvironmentVariable("TARVIK_TEST_PG"));
            // The test server trusts its clients; the password only travels to the settings.
            env.insert(QStringLiteral("TARVIK_PG_PASSWORD"), kDbPassword);
            env.insert(QStringLiteral("TARVIK_PG_SCHEMA"), pgSchema_);
        } else {
            env.insert(QStringLiteral("TARVIK_BACKEND"), QStringLiteral("sqlite"));
        }
        p.setProcessEnvironment(env);
        p.start(tarvik::test::buildPath(QStringLiteral(QELSERVER_PATH)), arguments);
        EXPECT_TRUE(p.waitForFinished(120000));
        output_ = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    }

    QString ini() const { return QDir(home_.path()).filePath(QStringLiteral("Morvane.ini")); }

    Db openSystem() {
        if (TestDatabase::wantsPostgres())
            return Db::openPostgres(pgParams(), uniqueName(QStringLiteral("sys")), {pgSchema_});
        // The system file is named relative to the installation's folder.
        return Db::openSqlite(
            QDir(home_.path()).absoluteFilePath(ReadIni(ini(), "General", "Database", "")),
            uniqueName(QStringLiteral("sys")));
    }
    Db openCompany(const QString &cpath) {
        if (TestDatabase::wantsPostgres())
            return Db::openPostgres(pgParams(), uniqueName(QStringLiteral("co")),
                                    {cpath, pgSchema_});
        // CPATH is relative to the installation's folder.
        return Db::openSqlite(QDir(home_.path()).absoluteFilePath(cpath),
                              uniqueName(QStringLiteral("co")));
    }

    QTemporaryDir home_;
    QString pgSchema_;
    QString output_;
};

TEST_F(QelServerRun, CreatesSettingsAdministratorAndDemoCompany) {
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();

    EXPECT_EQ(ReadIni(ini(), "QelServer", "Installed", "No"), "Yes");
    EXPECT_FALSE(ReadIni(ini(), "General", "Backend", "").isEmpty());
    EXPECT_FALSE(output_.contains(QStringLiteral("s3cret")));

    Db system = openSystem();
    const auto user = system.row("SELECT UID, UPWD FROM USERS WHERE UNAME = 'Chief'");
    ASSERT_TRUE(user);
    EXPECT_NE(user->text("UPWD"), "s3cret pass");
    EXPECT_TRUE(tarvik::core::verifyPassword("s3cret pass", user->text("UPWD")));
    // The administrator holds a role that grants every module.
    EXPECT_TRUE(system.row("SELECT PRIVILEGESS.MID FROM PERMISSIONSS INNER JOIN PRIVILEGESS ON "
                           "PRIVILEGESS.RID = PERMISSIONSS.RID WHERE PERMISSIONSS.UID = ? AND "
                           "PRIVILEGESS.MID = '00'",
                           {user->integer("UID")}));

    const auto companies = system.rows("SELECT COCODE, CPATH, CDEFAULT, SDATE FROM QEL0000");
    ASSERT_EQ(companies.size(), 1u);
    EXPECT_EQ(companies[0].text("COCODE"), "001");
    EXPECT_EQ(companies[0].text("CDEFAULT"), "T");
    const QString year = QString::number(companies[0].date("SDATE").year());

    Db company = openCompany(companies[0].text("CPATH"));
    for (const char *base : {"QEL0013_", "QEL0023_", "TAXTAB_", "QEL0009SA_"})
        EXPECT_TRUE(tarvik::platform::dialect::tableExists(
            company, tarvik::platform::dialect::yearTable(QString::fromLatin1(base), year)))
            << base;
    const auto yearRow = company.row("SELECT YEARID, SDATE, YRCLOSEDYN FROM QEL0001");
    ASSERT_TRUE(yearRow);
    EXPECT_EQ(yearRow->text("YEARID"), year);
    EXPECT_EQ(yearRow->date("SDATE"), companies[0].date("SDATE"));

    // The registry points the two data sources at the system and the demo company.
    qputenv("MORVANE_HOME", home_.path().toUtf8());
    const auto source = tarvik::platform::DataSources::find("Morvane");
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->database == companies[0].text("CPATH") ||
                source->schema == companies[0].text("CPATH"));
    // Files are kept by their place in the program folder: a copied installation reads its own.
    const auto systemSource = tarvik::platform::DataSources::find("MorvaneCompany");
    ASSERT_TRUE(systemSource);
    if (!TestDatabase::wantsPostgres()) {
        EXPECT_TRUE(QDir::isRelativePath(systemSource->database))
            << systemSource->database.toStdString();
        EXPECT_TRUE(QDir::isRelativePath(source->database)) << source->database.toStdString();
    }
}

// A first day's work needs a branch for new users and a bank with its cheque account.
TEST_F(QelServerRun, TheDemoCompanyHasABranchABankAndAChequeAccountToPick) {
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();
    Db system = openSystem();
    const auto branches = system.rows("SELECT BRNAME, BRID FROM BRANCH ORDER BY BRID");
    ASSERT_EQ(branches.size(), 1u);
    const QString branch = branches[0].text("BRID");
    EXPECT_EQ(system.scalar("SELECT BRID FROM USERS WHERE UNAME = 'Chief'").toString(), branch);

    // A new user with the demo's branch passes the users form's checks and is saved.
    tarvik::company::UserEntry user;
    user.id = QStringLiteral("7");
    user.name = QStringLiteral("clerk");
    user.password = user.confirmation = QStringLiteral("clerk pass");
    user.branch = branch;
    EXPECT_FALSE(tarvik::company::checkUser(system, user, std::nullopt));
    EXPECT_EQ(tarvik::company::saveUser(system, user, std::nullopt), 7);

    Db company = openCompany(system.scalar("SELECT CPATH FROM QEL0000").toString());
    // The bank wizard's cheque-account pick offers the demo's account of the bank group.
    QStringList offered;
    for (const auto &r : company.rows(tarvik::accounts::masters::ChequeAccountPickSql, {0}))
        offered << r.text("NANAME");
    EXPECT_TRUE(offered.contains("Cheques in Hand")) << offered.join(", ").toStdString();
    const auto bank = company.row("SELECT QEL0011.NANAME, QEL0020.BNKRECONSILACCODE FROM QEL0011 "
                                  "INNER JOIN QEL0020 ON QEL0011.NACCODE = QEL0020.NACCODE "
                                  "WHERE QEL0011.NATYPE = 'B'");
    ASSERT_TRUE(bank);
    EXPECT_GT(bank->integer("BNKRECONSILACCODE"), 0);
}

// The demo company can do a travel and a trading day: the travel products under the codes the
// folder lines use, each with its accounts; the product counter past them; the tax codes with
// their VAT accounts; every account the invoicing, the BSP tickets and the VAT return read from
// the settings; a product group; an upload and a done folder for each reservation system.
TEST_F(QelServerRun, TheDemoCompanyHasWhatTheTravelAndTradingDayRead) {
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();
    Db system = openSystem();
    Db company = openCompany(system.scalar("SELECT CPATH FROM QEL0000").toString());

    const auto products = company.rows(
        "SELECT p.PMCODE, p.PMNAME, p.TAXNO, s.ACGRPCODE AS SALESGROUP, b.ACGRPCODE AS BUYGROUP, "
        "c.ACGRPCODE AS COMMGROUP FROM QEL0004 p JOIN QEL0011 s ON s.NACCODE = p.PMNACCODE "
        "JOIN QEL0011 b ON b.NACCODE = p.PMPURAC JOIN QEL0011 c ON c.NACCODE = p.PMCOMMAC "
        "ORDER BY p.PMCODE");
    QStringList travel;
    for (const auto &r : products) {
        travel << QString::number(r.integer("PMCODE")) + ' ' + r.text("PMNAME");
        EXPECT_EQ(r.integer("SALESGROUP"), 13);
        EXPECT_EQ(r.integer("BUYGROUP"), 10);
        EXPECT_EQ(r.integer("COMMGROUP"), 15);
        EXPECT_EQ(r.integer("TAXNO"), 1);
    }
    EXPECT_EQ(travel, (QStringList{"1 Ticket", "2 Hotel", "3 Car", "4 Insurance", "5 Package",
                                   "6 Tour", "7 Rail", "8 Cruise", "9 Others", "18 Transfers"}));
    const auto yearRow = company.row("SELECT YEARID, SDATE, EDATE FROM QEL0001");
    ASSERT_TRUE(yearRow);
    const tarvik::core::YearContext year{yearRow->text("YEARID"), yearRow->date("SDATE"),
                                         yearRow->date("EDATE"), yearRow->date("EDATE")};
    // The first product a user makes takes a code of its own.
    EXPECT_EQ(tarvik::core::PeekNextNumber(company, year, "PMNO"), 100);

    const auto taxes = company.rows("SELECT TAXNO, TAXRATE, TAXACCCODE_PUR FROM QEL0012 ORDER BY "
                                    "TAXNO");
    ASSERT_EQ(taxes.size(), 2u);
    EXPECT_EQ(taxes[0].money("TAXRATE").toString(2), "0.00");
    EXPECT_EQ(taxes[1].money("TAXRATE").toString(2), "20.00");
    EXPECT_GT(taxes[1].integer("TAXACCCODE_PUR"), 0);
    EXPECT_EQ(tarvik::platform::toInteger(company.scalar("SELECT COUNT(*) FROM QEL0016")), 2);

    // Every account of the settings names an account that exists.
    const auto settings = company.row(
        "SELECT f.PRTYCODE, f.NACCODE, f.BSPINACCODE, f.GrniNACCODE, f.NetvatNACCODE, "
        "f.NetvatNANAME, f.AGTCOMNACODE, f.UPLOADDIRNAME, f.DESTDIRNAME, f.SABREUPLOADDIRNAME, "
        "f.AMDUPLOADDIRNAME, f.WSPDESTDIRNAME, s.SELFBILLING FROM File f JOIN QEL0002SUPP s ON "
        "s.PRTYCODE = f.PRTYCODE");
    ASSERT_TRUE(settings);
    for (const char *column :
         {"NACCODE", "BSPINACCODE", "GrniNACCODE", "NetvatNACCODE", "AGTCOMNACODE"})
        EXPECT_TRUE(company.row("SELECT NACCODE FROM QEL0011 WHERE NACCODE = ?",
                                {settings->integer(column)}))
            << column;
    EXPECT_EQ(settings->text("NetvatNANAME"), "Net VAT");
    EXPECT_EQ(settings->text("SELFBILLING"), "Yes");
    // The refusals a missing setting gives do not come.
    tarvik::travel::invoicing::InvoiceAccounts accounts;
    const auto refusal = tarvik::travel::invoicing::invoiceAccountsRefusal(company, true, accounts);
    EXPECT_FALSE(refusal) << refusal->text.toStdString();
    EXPECT_TRUE(tarvik::reports::final::readNetVatAccount(company).set);
    for (const char *column : {"UPLOADDIRNAME", "DESTDIRNAME", "SABREUPLOADDIRNAME",
                               "AMDUPLOADDIRNAME", "WSPDESTDIRNAME"})
        EXPECT_TRUE(QDir(settings->text(column)).exists()) << column;
    // A flight of the sample day can be booked: its airline and its two cities are known.
    const auto airline = tarvik::travel::reference::loadAirline(company, "BA");
    ASSERT_TRUE(airline);
    EXPECT_EQ(airline->airline.name, "British Airways");
    for (const char *city : {"LON", "NYC"})
        EXPECT_TRUE(tarvik::travel::reference::loadCity(company, city)) << city;
}

// The database login: none at all on SQLite, the installing person's on PostgreSQL; nothing of
// the installation is open to other local users.
TEST_F(QelServerRun, KeepsTheDatabaseLoginAndTheFilesToTheOwner) {
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();
    const QString none = QStringLiteral("(none)");
    if (TestDatabase::wantsPostgres()) {
        EXPECT_EQ(ReadIni(ini(), "General", "PWD", none), kDbPassword);
        EXPECT_EQ(ReadIni(ini(), "General", "UID", none), pgParams().user);
    } else {
        EXPECT_EQ(ReadIni(ini(), "General", "PWD", none), none);
        EXPECT_EQ(ReadIni(ini(), "General", "UID", none), none);
    }
    EXPECT_FALSE(output_.contains(kDbPassword));

    // Every file and folder the companion made, databases and company folders included.
    QStringList made;
    QDirIterator it(home_.path(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        made << it.next();
    for (const char *name : {"Morvane.ini", "DataSources.ini"})
        EXPECT_TRUE(made.contains(QDir(home_.path()).filePath(name))) << name;
    if (!TestDatabase::wantsPostgres()) {
        EXPECT_TRUE(made.contains(QDir(home_.path()).filePath("Morvane.db")));
        EXPECT_TRUE(made.contains(QDir(home_.path()).filePath("001/Accounts.db")))
            << made.join(' ').toStdString();
    }
    for (const QString &path : made) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u)
            << path.toStdString() << " mode " << std::oct << (st.st_mode & 07777);
    }

    // A replaced installation tightens what an older one left open.
    for (const QString &path : made)
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther);
    ASSERT_EQ(runWizard({QStringLiteral("--force")}), 0) << output_.toStdString();
    for (const char *name : {"Morvane.ini", "DataSources.ini"})
        EXPECT_FALSE(QFile::permissions(QDir(home_.path()).filePath(name)) & QFileDevice::ReadOther)
            << name;
}

// The login compares a typed password without the blanks around it; the administrator is made
// by the same rule, and a password of blanks alone is refused.
TEST_F(QelServerRun, AdministratorPasswordFollowsTheLoginRule) {
    using tarvik::core::LoginCheck;
    EXPECT_NE(runCompanion({QStringLiteral("Wizard")}, QStringLiteral("   ")), 0);
    EXPECT_TRUE(output_.contains(QStringLiteral("password should not be empty")))
        << output_.toStdString();
    EXPECT_NE(ReadIni(ini(), "QelServer", "Installed", "No"), "Yes");

    ASSERT_EQ(runCompanion({QStringLiteral("Wizard")}, QStringLiteral("  pass word ")), 0)
        << output_.toStdString();
    Db system = openSystem();
    for (const char *typed : {"pass word", "  pass word ", "pass word   "})
        EXPECT_EQ(tarvik::core::checkLogin(system, "Chief", typed).check, LoginCheck::Ok) << typed;
    EXPECT_EQ(tarvik::core::checkLogin(system, "Chief", "password").check,
              LoginCheck::InvalidLogin);
}

// A new installation carries the program's own date format, so its first start goes straight to
// the login without the date-format question.
TEST_F(QelServerRun, WritesTheProgramsDateFormat) {
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();
    qputenv("MORVANE_HOME", home_.path().toUtf8());
    EXPECT_EQ(ReadIni(ini(), "General", "ShortDateFormat", ""), tarvik::core::programDateFormat());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(tarvik::core::shortDateText(today), tarvik::platform::dates::toDisplay(today));
}

TEST_F(QelServerRun, NeverReplacesAnInstallationUnlessForced) {
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();
    {
        Db system = openSystem();
        system.exec("UPDATE QEL0000 SET CHEAD = 'KEEP ME'");
    }
    EXPECT_NE(runWizard(), 0);
    EXPECT_TRUE(output_.contains(QStringLiteral("already installed"))) << output_.toStdString();
    {
        Db system = openSystem();
        EXPECT_EQ(tarvik::platform::toText(system.scalar("SELECT CHEAD FROM QEL0000")), "KEEP ME");
    }

    ASSERT_EQ(runWizard({QStringLiteral("--force")}), 0) << output_.toStdString();
    Db system = openSystem();
    const auto rows = system.rows("SELECT COCODE, CHEAD FROM QEL0000");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("COCODE"), "001");
    EXPECT_EQ(rows[0].text("CHEAD"), "DEMO TRAVEL");
}

// A copy of an installation's folder, the original gone, finds its system database and its
// companies in the new place by the settings and the company rows, as the program reads them.
TEST_F(QelServerRun, ACopiedInstallationOpensFromItsNewPlace) {
    if (TestDatabase::wantsPostgres())
        GTEST_SKIP() << "a PostgreSQL installation keeps its data on the server";
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    QDirIterator it(home_.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(copy.path()).filePath(QDir(home_.path()).relativeFilePath(from));
        if (it.fileInfo().isDir())
            ASSERT_TRUE(QDir().mkpath(to));
        else
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    ASSERT_TRUE(home_.remove());

    qputenv("MORVANE_HOME", copy.path().toUtf8());
    const QString ini = QDir(copy.path()).filePath("Morvane.ini");
    const QString systemFile =
        tarvik::platform::programPath(ReadIni(ini, "General", "Database", ""));
    ASSERT_TRUE(QFileInfo(systemFile).isFile()) << systemFile.toStdString();
    Db system = Db::openSqlite(systemFile, uniqueName(QStringLiteral("copysys")));
    const QString cpath = tarvik::platform::toText(system.scalar("SELECT CPATH FROM QEL0000"));
    const QString companyFile = tarvik::platform::programPath(cpath);
    EXPECT_TRUE(companyFile.startsWith(copy.path())) << companyFile.toStdString();
    ASSERT_TRUE(QFileInfo(companyFile).isFile()) << companyFile.toStdString();
    Db company = Db::openSqlite(companyFile, uniqueName(QStringLiteral("copyco")));
    EXPECT_EQ(tarvik::platform::toInteger(company.scalar("SELECT COUNT(*) FROM QEL0001")), 1);
}

// A company creation killed before its row was written left its database file behind: the set-up
// puts it aside, keeps it, and makes the company under the same code.
TEST_F(QelServerRun, AFileLeftByACutShortCreationIsSetAside) {
    if (TestDatabase::wantsPostgres())
        GTEST_SKIP() << "company files are SQLite's";
    QDir home(home_.path());
    ASSERT_TRUE(home.mkpath("001"));
    QFile left(home.filePath("001/Accounts.db"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    ASSERT_EQ(runWizard({QStringLiteral("--force")}), 0) << output_.toStdString();
    Db system = openSystem();
    EXPECT_EQ(tarvik::platform::toText(system.scalar("SELECT COCODE FROM QEL0000")), "001");
    EXPECT_EQ(QDir(home.filePath("001")).entryList({"Accounts.db.unused-*"}, QDir::Files).size(),
              1);
}

TEST_F(QelServerRun, UpgradeBringsAnExistingInstallationToTheNewestVersion) {
    using tarvik::platform::schema::Family;
    using tarvik::platform::schema::newestVersion;
    using tarvik::platform::schema::version;
    EXPECT_NE(runCompanion({QStringLiteral("Upgrade")}), 0); // nothing installed yet
    ASSERT_EQ(runWizard(), 0) << output_.toStdString();
    QString cpath;
    {
        // As the installation was before versions existed, with rows of its own.
        Db system = openSystem();
        tarvik::platform::dialect::dropTable(system, "SYSTEMVERSION");
        system.exec("UPDATE QEL0000 SET CHEAD = 'KEPT TRAVEL'");
        cpath = tarvik::platform::toText(system.scalar("SELECT CPATH FROM QEL0000"));
        // A listed company whose database is gone does not stop the others.
        system.exec("INSERT INTO QEL0000 (COCODE, CHEAD, CPATH) VALUES ('002', 'GONE', ?)",
                    {TestDatabase::wantsPostgres() ? pgSchema_ + "_gone"
                                                   : QDir(home_.path()).filePath("002/gone.db")});
        Db company = openCompany(cpath);
        tarvik::platform::dialect::dropTable(company, "COMPANYVERSION");
        // Nor did it have the travel statements, which hold on to the party table.
        for (const char *view : {"CustStmt", "SuppStmt"})
            company.exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
        company.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYNAME) VALUES (7, 'Kept Party')");
    }

    EXPECT_EQ(runCompanion({QStringLiteral("Upgrade")}), 1) << output_.toStdString();
    EXPECT_TRUE(output_.contains(
        QStringLiteral("system: version 0 to %1").arg(newestVersion(Family::System))))
        << output_.toStdString();
    EXPECT_TRUE(output_.contains(
        QStringLiteral("company 001: version 0 to %1").arg(newestVersion(Family::Company))))
        << output_.toStdString();
    EXPECT_TRUE(
        output_.contains(QStringLiteral("company 002: The company database cannot be found")))
        << output_.toStdString();
    {
        Db system = openSystem();
        EXPECT_EQ(version(system, Family::System), newestVersion(Family::System));
        EXPECT_EQ(tarvik::platform::toText(
                      system.scalar("SELECT CHEAD FROM QEL0000 WHERE COCODE = '001'")),
                  "KEPT TRAVEL");
        Db company = openCompany(cpath);
        EXPECT_EQ(version(company, Family::Company), newestVersion(Family::Company));
        EXPECT_EQ(tarvik::platform::toText(
                      company.scalar("SELECT PRTYNAME FROM QEL0002 WHERE PRTYCODE = 7")),
                  "Kept Party");
        system.exec("DELETE FROM QEL0000 WHERE COCODE = '002'");
    }
    if (!TestDatabase::wantsPostgres()) {
        EXPECT_FALSE(QFile::exists(QDir(home_.path()).filePath("002/gone.db")));
    }

    // Up to date: a second run changes nothing.
    EXPECT_EQ(runCompanion({QStringLiteral("Upgrade")}), 0) << output_.toStdString();
    EXPECT_TRUE(output_.contains(
        QStringLiteral("company 001: up to date (version %1)").arg(newestVersion(Family::Company))))
        << output_.toStdString();
}

} // namespace
