/*
 * Tests how a company comes into being: its year dates, the checks on its input, its code, its
 * database and its row in the company list. The first two tests need no database; the others go
 * through a fixture that creates companies and drops their databases afterwards. Failed creations
 * are followed by a look at both the list and the storage, since neither may keep a trace. Where
 * SQLite and PostgreSQL store a company differently, the tests branch on the backend.
 */
#include "company/CompanyStore.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "support/PerYearFamilies.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik::company;
using tarvik::platform::Db;

// The end is the day before the same month starts a year later. March 2007 therefore ends on 29
// February 2008, a leap day, while March 2006 ends on 28 February 2007. A January start stays
// within one calendar year. The year id is the starting year, whatever year the end falls in.
TEST(FinancialYearDates, StartMonthToTheLastDayBeforeItAYearLater) {
    struct Case {
        int year, month;
        QDate start, end;
    } cases[] = {
        {2006, 4, QDate(2006, 4, 1), QDate(2007, 3, 31)},
        {2006, 1, QDate(2006, 1, 1), QDate(2006, 12, 31)},
        {2007, 3, QDate(2007, 3, 1), QDate(2008, 2, 29)},
        {2006, 3, QDate(2006, 3, 1), QDate(2007, 2, 28)},
        {2006, 12, QDate(2006, 12, 1), QDate(2007, 11, 30)},
    };
    for (const Case &c : cases) {
        const FinancialYear y = financialYearDates(c.year, c.month);
        EXPECT_EQ(y.start, c.start) << c.year << "/" << c.month;
        EXPECT_EQ(y.end, c.end) << c.year << "/" << c.month;
        EXPECT_EQ(y.yearId, QString::number(c.year));
    }
}

TEST(NewCompanyChecks, RefusedInOrderWithTheirMessages) {
    NewCompany good;
    good.name = "ACME";
    good.street1 = "1 Road";
    good.startYear = 2006;
    good.startMonth = 4;
    good.email = "info@acme.com";
    // The base input must pass on its own; otherwise a case below could be refused for something
    // other than its one change.
    EXPECT_FALSE(checkNewCompany(good));

    struct Case {
        std::function<void(NewCompany &)> change;
        QString message, field, title;
    } cases[] = {
        {[](NewCompany &c) { c.name = "   "; }, "Company name should not be empty", "txtComName",
         ""},
        {[](NewCompany &c) { c.street1 = ""; }, "Street 1 should not be empty", "txtStreet1", ""},
        {[](NewCompany &c) { c.startYear = 0; }, "Invalid Financial Year, Please check", "cmbYear",
         ""},
        {[](NewCompany &c) { c.startMonth = 0; }, "Invalid Financial Year, Please check", "cmbYear",
         ""},
        {[](NewCompany &c) { c.email = "info.acme.com"; }, "Invalid E-mail Id", "txtEmail",
         "Morvane"},
        {[](NewCompany &c) { c.email = "info@acme"; }, "Invalid E-mail Id", "txtEmail", "Morvane"},
        // The first failing check wins.
        {[](NewCompany &c) {
             // Name and e-mail are both bad here, and the expected message is the one for the
             // name.
             c.name = "";
             c.email = "bad";
         },
         "Company name should not be empty", "txtComName", ""},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy, so one change cannot leak into the next.
        NewCompany n = good;
        c.change(n);
        const auto failed = checkNewCompany(n);
        ASSERT_TRUE(failed) << c.message.toStdString();
        EXPECT_EQ(failed->message, c.message);
        EXPECT_EQ(failed->field, c.field);
        EXPECT_EQ(failed->title, c.title);
    }
}

class CompanyStoreTest : public tarvik::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().registerDataSources();
    }
    void TearDown() override {
        // The databases are dropped before the base tear-down because dropping them still uses the
        // system connection.
        for (const QString &path : made_)
            dropCompanyDatabase(system(), path);
        DatabaseTest::TearDown();
    }
    CreatedCompany create(const QString &name, bool makeDefault = false) {
        NewCompany c;
        c.name = name;
        c.street1 = "1 Road";
        c.startYear = 2006;
        c.startMonth = 4;
        // The surrounding spaces are deliberate: the creation test expects to read back L1 without
        // them.
        c.dlNo1 = " L1 ";
        c.makeDefault = makeDefault;
        CreatedCompany made = createCompany(system(), c);
        // Reached only when the creation succeeded, so a refused company adds no path to drop.
        made_ << made.path;
        return made;
    }
    // Adds just the list row, without a database, which is enough for choosing codes and moving
    // the default mark. The row is marked as default.
    void addCompanyRow(const QString &code, const QString &name) {
        system().exec("INSERT INTO QEL0000 (COCODE, CHEAD, CDEFAULT) VALUES (?, ?, 'T')",
                      {code, name});
    }
    // Opens a second connection to the created company. Under PostgreSQL its path is a schema
    // name, passed together with the system schema; under SQLite it is a file path resolved
    // against the program folder.
    Db openMade(const CreatedCompany &made) {
        if (system().backend() == tarvik::platform::Backend::Postgres)
            return Db::openPostgres(tarvik::platform::PgParams::fromConnectionString(
                                        qEnvironmentVariable("TARVIK_TEST_PG")),
                                    "made" + made.code, {made.path, db().systemPath()});
        return Db::openSqlite(tarvik::platform::programPath(made.path), "made" + made.code);
    }
    bool onSqlite() { return system().backend() == tarvik::platform::Backend::Sqlite; }
    QStringList made_;
};

TEST_F(CompanyStoreTest, NextCodeIsTheNumericHighestPlusOneZeroPadded) {
    EXPECT_EQ(nextCompanyCode(system()), "001");
    struct Step {
        const char *add;
        // The step from 099 gives 0100, so a zero still leads a three-digit number. The last step
        // shows why the highest code is taken as a number: as text, 0100 sorts below 099, and 0100
        // would be handed out again.
        const char *next;
    } steps[] = {{"001", "002"}, {"009", "010"}, {"099", "0100"}, {"0100", "0101"}};
    int i = 0;
    for (const Step &s : steps) {
        addCompanyRow(s.add, QStringLiteral("C%1").arg(++i));
        EXPECT_EQ(nextCompanyCode(system()), s.next) << s.add;
    }
}

TEST_F(CompanyStoreTest, CreationMakesTheCompanyDatabaseWithItsFirstYear) {
    // This row holds the default mark, so the new default company has to take it away.
    addCompanyRow("001", "OLD DEFAULT");
    const CreatedCompany made = create("O'HARA TOURS", true);
    EXPECT_EQ(made.code, "002");
    EXPECT_EQ(made.year.yearId, "2006");

    const auto row = system().row("SELECT * FROM QEL0000 WHERE COCODE = '002'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("CHEAD"), "O'HARA TOURS");
    EXPECT_EQ(row->text("CPATH"), made.path);
    if (onSqlite()) { // kept relative to the program folder, so the installation can move
        EXPECT_EQ(made.path, "002/Accounts.db");
    }
    EXPECT_EQ(row->date("SDATE"), QDate(2006, 4, 1));
    EXPECT_EQ(row->date("EDATE"), QDate(2007, 3, 31));
    EXPECT_EQ(row->text("CDEFAULT"), "T");
    EXPECT_EQ(tarvik::platform::toText(
                  system().scalar("SELECT CDEFAULT FROM QEL0000 WHERE COCODE = '001'")),
              "F");

    Db company = openMade(made);
    // The first year must have its own table in each listed family, such as the family's base name
    // followed by 2006.
    for (const char *base : tarvik::test::kPerYearFamilies)
        EXPECT_TRUE(tarvik::platform::dialect::tableExists(
            company, tarvik::platform::dialect::yearTable(base, "2006")))
            << base;
    const auto year = company.rows("SELECT YEARID, SDATE, EDATE, CDLNO1, YRCLOSEDYN FROM QEL0001");
    ASSERT_EQ(year.size(), 1u);
    EXPECT_EQ(year[0].text("YEARID"), "2006");
    EXPECT_EQ(year[0].date("SDATE"), QDate(2006, 4, 1));
    EXPECT_EQ(year[0].date("EDATE"), QDate(2007, 3, 31));
    EXPECT_EQ(year[0].text("CDLNO1"), "L1");
    EXPECT_EQ(year[0].integer("YRCLOSEDYN"), 0);
}

TEST_F(CompanyStoreTest, DuplicateNameWithApostropheIsRefusedAndLeavesNothing) {
    create("O'HARA TOURS");
    // Spaces around the name do not make it a different one.
    EXPECT_TRUE(isDuplicateCompanyName(system(), "  O'HARA TOURS "));
    // The exception is caught by hand because its message is compared too, not just its type.
    try {
        create("O'HARA TOURS");
        FAIL() << "a duplicate was created";
    } catch (const tarvik::platform::UserError &e) {
        EXPECT_EQ(e.message(), "Duplicate Name");
    }
    EXPECT_EQ(tarvik::platform::toInteger(system().scalar("SELECT COUNT(*) FROM QEL0000")), 1);
    if (system().backend() == tarvik::platform::Backend::Sqlite) {
        // The second company would have taken code 002, so that folder must not exist after the
        // refusal.
        EXPECT_FALSE(QDir(db().folder()).exists("002"));
    }
}

TEST_F(CompanyStoreTest, FailedCreationLeavesNothingBehind) {
    // The company list refuses the row, after the company's database was made.
    system().exec(system().backend() == tarvik::platform::Backend::Sqlite
                      ? "CREATE TRIGGER QEL0000_REFUSE BEFORE INSERT ON QEL0000 BEGIN SELECT "
                        "RAISE(ABORT, 'refused'); END"
                      : "ALTER TABLE QEL0000 ADD CONSTRAINT QEL0000_REFUSE CHECK (CHEAD <> "
                        "'REFUSED')");
    NewCompany c;
    c.name = "REFUSED";
    c.street1 = "x";
    c.startYear = 2006;
    c.startMonth = 4;
    EXPECT_THROW(createCompany(system(), c), tarvik::platform::UserError);
    EXPECT_EQ(tarvik::platform::toInteger(system().scalar("SELECT COUNT(*) FROM QEL0000")), 0);
    if (system().backend() == tarvik::platform::Backend::Sqlite) {
        EXPECT_FALSE(QFile::exists(QDir(db().folder()).filePath("001/Accounts.db")));
    } else {
        // On PostgreSQL the leftover would be a schema, named after the system schema in lower
        // case plus the code, so the catalogue is asked for it.
        EXPECT_EQ(tarvik::platform::toInteger(system().scalar(
                      "SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?",
                      {db().systemPath().toLower() + "_001"})),
                  0);
    }
}

// A creation cut short left a database file that no company names: the next creation of the
// code sets it aside, keeps it, and makes the company. A file that a company names is refused.
TEST_F(CompanyStoreTest, AFileNoCompanyNamesIsSetAsideAndTheCodeUsed) {
    if (!onSqlite())
        GTEST_SKIP() << "company files are SQLite's";
    QDir home(db().folder());
    ASSERT_TRUE(home.mkpath("001"));
    QFile left(home.filePath("001/Accounts.db"));
    // Opening for writing creates an empty file, which is all that is needed to occupy the place
    // of company 001.
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();

    const CreatedCompany made = create("FIRST TRAVEL");
    EXPECT_EQ(made.code, "001");
    // Sorting by name puts Accounts.db ahead of the longer name that begins with it, so the
    // indexes below are stable.
    const QStringList files = QDir(home.filePath("001")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    EXPECT_EQ(files[0], "Accounts.db");
    EXPECT_TRUE(files[1].startsWith("Accounts.db.unused-")) << files[1].toStdString();
    // A company made in the program is its owner's alone, as the set-up makes its first one.
    EXPECT_EQ(QFileInfo(home.filePath("001")).permissions().toInt() & 0x0077, 0);
    // In Qt's permission bits the mask 0x0077 covers group and others, so a result of 0 means that
    // neither has any access.
    EXPECT_EQ(QFileInfo(home.filePath("001/Accounts.db")).permissions().toInt() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(home.filePath("001/" + files[1])).size(), 0); // kept as it was
    EXPECT_EQ(tarvik::platform::toInteger(openMade(made).scalar("SELECT COUNT(*) FROM QEL0001")),
              1);

    // The file the next code would take is named by a company: refused, nothing changes.
    system().exec("UPDATE QEL0000 SET CPATH = '002/Accounts.db' WHERE COCODE = '001'");
    // Company 001 is the highest code, so the next creation aims at 002, exactly the file that its
    // row now names.
    ASSERT_TRUE(home.mkpath("002"));
    QFile named(home.filePath("002/Accounts.db"));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.close();
    try {
        create("SECOND TRAVEL");
        FAIL() << "a company's database was replaced";
    } catch (const tarvik::platform::UserError &e) {
        EXPECT_TRUE(e.message().contains("already exists")) << e.message().toStdString();
    }
    // One file with the plain name shows that nothing was set aside this time.
    EXPECT_EQ(QDir(home.filePath("002")).entryList(QDir::Files), QStringList{"Accounts.db"});
    EXPECT_EQ(tarvik::platform::toInteger(system().scalar("SELECT COUNT(*) FROM QEL0000")), 1);
}

} // namespace
