/*
 * Checks the small guards used around data entry and saving: the default for NULL, the date
 * checks, the program's own short date format and a statement run in its own transaction. The date
 * tests work on a fixed financial year and a settings file in a temporary folder, and read the
 * outcome from the return value and the recorded messages. The transaction tests use the test
 * database and look at which rows are left after success, after failure and inside a larger save.
 */
#include "core/session/DataChecks.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::core;
using platform::Icon;
using platform::ScriptedResponder;

namespace {

// The trailing blanks belong to the message, and the tests compare the whole text.
const QString kInvalid = QStringLiteral("Invalid Date.           ");
const QString kOutside = QStringLiteral("Date should be within the Financial Year.");

// A null that carries a type, here an empty QString variant, still counts as null. Zero and the
// empty string are values and are kept, so 0 with default 7 stays 0.
TEST(NullToDefault, OnlyNullTakesTheDefault) {
    EXPECT_EQ(NullToDefault(QVariant(), QString()), QVariant(QString()));
    EXPECT_EQ(NullToDefault(QVariant(QMetaType(QMetaType::QString)), QStringLiteral("x")),
              QVariant(QStringLiteral("x")));
    EXPECT_EQ(NullToDefault(QVariant(0), QVariant(7)), QVariant(0));
    EXPECT_EQ(NullToDefault(QVariant(QStringLiteral("")), QStringLiteral("x")),
              QVariant(QStringLiteral("")));
}

// The financial year runs from 1 April 2026 to 31 March 2027. Each test gets a fresh home folder,
// so no settings file exists at the start.
class DateChecks : public ::testing::Test {
protected:
    void SetUp() override {
        resetRunTimeState();
        qputenv("MORVANE_HOME", home_.path().toUtf8());
        rt().vdSDATE = QDate(2026, 4, 1);
        rt().vdEDATE = QDate(2027, 3, 31);
    }
    void TearDown() override { resetRunTimeState(); }
    QTemporaryDir home_;
    ScriptedResponder messages_;
};

TEST_F(DateChecks, ValidAndFinancialYearChecks) {
    struct Case {
        const char *text;
        bool valid;
        bool inYear;
        // Null means that the year check accepts the text and must stay silent.
        const QString *message; // of IsDateInFinancialYear
    };
    // Both ends of the year belong to it: 01/Apr/2026 and 31/Mar/2027 pass, while one day earlier
    // or later is a valid date outside the year. A time after the date does not matter, and 31/Feb
    // is refused as no real day.
    const Case cases[] = {
        {"01/Apr/2026", true, true, nullptr},       {"31/Mar/2027", true, true, nullptr},
        {"31/Mar/2026", true, false, &kOutside},    {"01/Apr/2027", true, false, &kOutside},
        {"15-jun-2026", true, true, nullptr},       {"2026-06-15", true, true, nullptr},
        {"15/Jun/2026 10:30", true, true, nullptr}, {"", false, false, &kInvalid},
        {"   ", false, false, &kInvalid},           {"abc", false, false, &kInvalid},
        {"31/Feb/2026", false, false, &kInvalid},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        messages_.clear();
        EXPECT_EQ(IsValidDate(text), c.valid) << c.text;
        if (c.valid) {
            EXPECT_TRUE(messages_.records().empty()) << c.text;
        } else {
            ASSERT_EQ(messages_.records().size(), 1u) << c.text;
            EXPECT_EQ(messages_.lastText(), kInvalid);
        }
        // Both checks report by themselves, so the message of the first is removed before the
        // second is counted. An invalid text gives one message from the year check too, not an
        // invalid and an outside message together.
        messages_.clear();
        EXPECT_EQ(IsDateInFinancialYear(text), c.inYear) << c.text;
        if (c.message) {
            ASSERT_EQ(messages_.records().size(), 1u) << c.text;
            EXPECT_EQ(messages_.lastText(), *c.message);
            EXPECT_EQ(messages_.lastTitle(), "Tarvik");
            EXPECT_EQ(messages_.records().back().icon, Icon::Information);
        } else {
            EXPECT_TRUE(messages_.records().empty()) << c.text;
        }
    }
}

TEST_F(DateChecks, ShortDateFormatIsTheProgramsOwnSetting) {
    // While no setting is stored, the format comes from the system locale. It is kept here to
    // compare with what the restore brings back.
    const QString original = GetLocaleString(LOCALE_SSHORTDATE);
    EXPECT_EQ(original, QLocale::system().dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(GetLocaleString(0x20), QString());

    RestoreShortDateFormat(); // nothing kept yet: the setting is left alone
    EXPECT_FALSE(QFile::exists(platform::settingsFile()));

    SetShortDateFormat();
    EXPECT_EQ(rt().vsPreviousDateFormat, original);
    EXPECT_EQ(GetLocaleString(LOCALE_SSHORTDATE), "dd/MMM/yyyy");
    EXPECT_EQ(shortDateText(QDate(2026, 4, 5)), "05/Apr/2026");

    // The file is changed behind the program's back, and both writing and parsing follow at once:
    // the format is looked up on use and not remembered from SetShortDateFormat().
    platform::WriteIni(platform::settingsFile(), "General", "ShortDateFormat", "dd.MM.yyyy");
    EXPECT_EQ(shortDateText(QDate(2026, 4, 5)), "05.04.2026");
    EXPECT_EQ(parseDateText("05.04.2026"), QDate(2026, 4, 5));

    RestoreShortDateFormat();
    EXPECT_EQ(GetLocaleString(LOCALE_SSHORTDATE), original);
    EXPECT_TRUE(messages_.records().empty());
}

// An ordinary file stands where the home folder should be, so no settings file can be created
// beneath it and the write must fail.
TEST_F(DateChecks, SetShortDateFormatSaysFailedWhenTheSettingCannotBeWritten) {
    QFile blocker(home_.filePath("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("MORVANE_HOME", home_.filePath("notafolder").toUtf8());
    SetShortDateFormat();
    ASSERT_EQ(messages_.records().size(), 1u);
    EXPECT_EQ(messages_.lastText(), "Failed");
}

class ExecuteInTransactionTest : public test::DatabaseTest {
protected:
    // Types from 9000 up are the range these tests insert into, so the count leaves out rows the
    // test database already has.
    int typeCount() {
        return company().scalar("SELECT COUNT(*) FROM NWConn WHERE TRTYPE >= 9000").toInt();
    }
    ScriptedResponder messages_;
};

TEST_F(ExecuteInTransactionTest, CommitsAGoodStatement) {
    EXPECT_TRUE(ExecuteInTransaction(
        company(), "INSERT INTO NWConn (TRTYPE, SYNAME, USERACTIVE) VALUES (?, ?, 0)",
        {9001, "0"}));
    // A second connection sees committed rows only, so finding the row there proves the commit,
    // which the writing connection could not.
    auto other = db().openCompanyAgain("other");
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM NWConn WHERE TRTYPE = 9001").toInt(), 1);
    EXPECT_TRUE(messages_.records().empty());
}

// The final SELECT 1 collides with a type already in the table, after rows from QEL1000 moved up
// by 9000 were added. An unchanged total and no types from 9000 up show that the whole statement
// was undone.
TEST_F(ExecuteInTransactionTest, AFailingStatementLeavesTheDatabaseAsItWas) {
    const int before = company().scalar("SELECT COUNT(*) FROM NWConn").toInt();
    // Several rows go in before the duplicate key stops the statement.
    EXPECT_FALSE(ExecuteInTransaction(
        company(), "INSERT INTO NWConn (TRTYPE, SYNAME, USERACTIVE) "
                   "SELECT VRTYPE + 9000, '0', 0 FROM QEL1000 UNION ALL SELECT 1, '0', 0"));
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM NWConn").toInt(), before);
    EXPECT_EQ(typeCount(), 0);
    ASSERT_EQ(messages_.records().size(), 1u);
    EXPECT_EQ(messages_.lastTitle(), "Tarvik");
    // A transaction left open after the failure would swallow the caller's later work.
    EXPECT_FALSE(company().inTransaction());
}

// The second 9001 is a duplicate and fails, but the first one, written by the outer save, must
// survive. With 9002 added afterwards and the outer commit, two rows remain.
TEST_F(ExecuteInTransactionTest, InsideASaveOnlyItsOwnStatementIsUndone) {
    platform::Transaction outer(company());
    company().exec("INSERT INTO NWConn (TRTYPE, SYNAME, USERACTIVE) VALUES (9001, '0', 0)");
    EXPECT_FALSE(ExecuteInTransaction(
        company(), "INSERT INTO NWConn (TRTYPE, SYNAME, USERACTIVE) VALUES (9001, '0', 0)"));
    // The save can go on after the failure (PostgreSQL would refuse an aborted transaction).
    company().exec("INSERT INTO NWConn (TRTYPE, SYNAME, USERACTIVE) VALUES (9002, '0', 0)");
    outer.commit();
    EXPECT_EQ(typeCount(), 2);
}

} // namespace
