/*
 * Covers the path of a folder alert from what the user types to the moment it is shown. A typed
 * time is brought to four digits, checkAlert refuses an incomplete entry or tidies it, saveAlert
 * inserts or updates its Message row, and dueAlerts picks the rows to show to a user at a given
 * minute. The last tests cover the numbering of the action types that users add themselves. The
 * store tests run on a real database, whose fixture holds one user action with ID 100.
 */
#include "core/session/AlertStore.h"
#include "core/session/DueAlerts.h"
#include "support/TestDatabase.h"

using namespace tarvik;
using namespace tarvik::core;

namespace {

// Three or four digits are taken after trimming, and three get a leading zero: " 745 " becomes
// "0745". The hour must be below 24 and the minute below 60, so "2400" and "1260" are refused.
TEST(AlertTimeTest, OnlyATimeOfDayIsAnAlertTime) {
    struct Case {
        const char *typed;
        const char *stored; // nullptr: refused
    } cases[] = {
        {"930", "0930"},   {"1630", "1630"},  {"0000", "0000"},   {"2359", "2359"},
        {" 745 ", "0745"}, {"2400", nullptr}, {"1260", nullptr},  {"93", nullptr},
        {"", nullptr},     {"9:30", nullptr}, {"16300", nullptr}, {"ab12", nullptr},
        {"-930", nullptr},
    };
    for (const Case &c : cases) {
        const auto time = alertTimeOfDay(QString::fromLatin1(c.typed));
        if (c.stored)
            EXPECT_EQ(time, std::optional<QString>(QString::fromLatin1(c.stored))) << c.typed;
        else
            EXPECT_FALSE(time) << c.typed;
    }
    EXPECT_TRUE(isAlertTimeOfDay("0930"));
    // This check is for the stored form and neither pads nor trims, so it refuses texts that
    // alertTimeOfDay would put right.
    EXPECT_FALSE(isAlertTimeOfDay("930"));
    EXPECT_FALSE(isAlertTimeOfDay(" 930"));
}

// The checks run in a fixed order and the first failure is the one reported, with the control that
// should get the focus.
TEST(AlertCheckTest, TimeThenActionThenFolder) {
    // The leading 0 is the id of an alert not yet saved.
    const AlertEntry good{0,   "10025", "Call", QDate(2026, 12, 13), "930", "Call back",
                          100, "Open",  ""};
    struct Case {
        const char *what;
        std::function<void(AlertEntry &)> change;
        const char *message, *control;
    };
    const Case cases[] = {
        {"no time", [](AlertEntry &e) { e.alertTime.clear(); }, "Set the time", "txtTime"},
        {"not a time", [](AlertEntry &e) { e.alertTime = "25:00"; }, "Set the time", "txtTime"},
        {"no action", [](AlertEntry &e) { e.action.clear(); }, "Set the action", "txtAction"},
        {"action without id", [](AlertEntry &e) { e.actionId = 0; }, "Set the action", "txtAction"},
        {"both missing", [](AlertEntry &e) { e.alertTime.clear(), e.action.clear(); },
         "Set the time", "txtTime"},
        {"no folder", [](AlertEntry &e) { e.folderNo = "  "; },
         "There is no folder open to set the alert on.", ""},
    };
    for (const Case &c : cases) {
        // Each case changes a fresh copy, so one fault does not carry over into the next.
        AlertEntry e = good;
        c.change(e);
        const auto refusal = checkAlert(e);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(refusal->control, QString::fromLatin1(c.control)) << c.what;
    }
    AlertEntry e = good;
    EXPECT_FALSE(checkAlert(e));
    // checkAlert also writes to the entry it is given: the typed "930" is now "0930". An entry
    // must therefore pass through it before it is saved.
    EXPECT_EQ(e.alertTime, "0930");
}

class AlertStoreTest : public test::DatabaseTest {
protected:
    // Seeds the action that the alerts below refer to; it is also the highest user action ID when
    // each test starts.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Call back', 'U')");
    }
    qint64 messages() { return company().scalar("SELECT COUNT(*) FROM Message").toLongLong(); }
};

TEST_F(AlertStoreTest, NewAlertIsInsertedAndAnEditUpdatesItsOwnRow) {
    TARVIK_REQUIRE_DATABASE();
    // The moment of writing goes to ACTIONDATE and ACTIONTIME, apart from the alert's own date and
    // time. Using a different day for each shows up a mix-up of the two.
    const QDateTime now(QDate(2026, 12, 13), QTime(9, 5, 7));
    AlertEntry e{0,      "10025", "Ring the hotel", QDate(2026, 12, 14), "930", "Call back", 100,
                 "Open", "anna"};
    ASSERT_FALSE(checkAlert(e));
    EXPECT_EQ(saveAlert(company(), e, 7, now), AlertSaved::Inserted);
    const auto row = company().row("SELECT * FROM Message");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("FOLDERNO"), "10025");
    EXPECT_EQ(row->integer("USERID"), 7);
    EXPECT_EQ(row->date("ACTIONDATE"), QDate(2026, 12, 13));
    EXPECT_EQ(row->text("ACTIONTIME"), "09:05:07");
    EXPECT_EQ(row->integer("ACTIONID"), 100);
    EXPECT_EQ(row->date("ALERTDATE"), QDate(2026, 12, 14));
    EXPECT_EQ(row->text("ALERTTIME"), "0930");
    EXPECT_EQ(row->text("STATUS"), "Open");
    EXPECT_EQ(row->text("ASSIGNED"), "anna");

    // A second alert of the folder stays as it is when the first is edited.
    saveAlert(company(), e, 7, now);
    e.id = row->integer("ID");
    e.details = "Hotel rang back";
    e.alertTime = "1645";
    e.status = "Closed";
    e.assigned = "";
    // User 9 edits what user 7 wrote, so that the USERID check below can tell the writer from the
    // editor.
    EXPECT_EQ(saveAlert(company(), e, 9, now), AlertSaved::Updated);
    EXPECT_EQ(messages(), 2);
    const auto edited = company().row("SELECT * FROM Message WHERE ID = ?", {e.id});
    EXPECT_EQ(edited->text("DETAILS"), "Hotel rang back");
    EXPECT_EQ(edited->text("ALERTTIME"), "1645");
    EXPECT_EQ(edited->text("STATUS"), "Closed");
    EXPECT_EQ(edited->integer("USERID"), 7); // the writer of the row stays
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM Message WHERE STATUS = 'Open'").toInt(), 1);

    // An alert deleted meanwhile is not "updated".
    e.id = 999999;
    // An id without a row must raise an error, neither passing as updated nor adding a new row.
    EXPECT_THROW(saveAlert(company(), e, 9, now), platform::UserError);
    EXPECT_EQ(messages(), 2);
}

// Blank ASSIGNED, empty or spaces, means everyone. Open, WIP and Assigned alerts are shown alike,
// and Closed ones are not.
TEST_F(AlertStoreTest, DueFromItsMinuteForItsUserOrEveryoneUntilClosed) {
    TARVIK_REQUIRE_DATABASE();
    const QDate today(2026, 12, 13);
    struct Alert {
        const char *details, *time, *status, *assigned;
    };
    const Alert alerts[] = {
        {"everyone", "1630", "Open", ""},        {"blanks", "1630", "WIP", "    "},
        {"mine", "1630", "Assigned", "anna"},    {"other", "1630", "Open", "bob"},
        {"closed", "1630", "Closed", "anna"},    {"short time", "930", "Open", "anna"},
        {"spaced time", " 930", "Open", "anna"},
    };
    for (const Alert &a : alerts)
        company().exec("INSERT INTO Message (FOLDERNO, ACTIONID, DETAILS, ALERTDATE, ALERTTIME, "
                       "STATUS, ASSIGNED) VALUES ('10025', 100, ?, ?, ?, ?, ?)",
                       {a.details, today, a.time, a.status, a.assigned});
    auto due = [&](QTime at) {
        QStringList details;
        for (const DueAlert &a : dueAlerts(company(), "anna", QDateTime(today, at)))
            details << a.details;
        // Sorted so that the comparison does not depend on the order in which the rows come back.
        details.sort();
        return details;
    };
    // One minute before the time nothing is due; at 16:30 itself the alerts are, and they stay due
    // for the rest of the day.
    EXPECT_EQ(due(QTime(16, 29)), QStringList());
    EXPECT_EQ(due(QTime(16, 30)), (QStringList{"blanks", "everyone", "mine"}));
    EXPECT_EQ(due(QTime(23, 59)), (QStringList{"blanks", "everyone", "mine"}));
}

TEST_F(AlertStoreTest, UserActionIdsStartAt100AndFollowTheHighestUserId) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("DELETE FROM Action WHERE TYPE = 'U'");
    // A system action with a high ID must not push the numbering up: with no user rows left, the
    // next ID is 100 and not 501.
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (500, 'System high', 'S')");
    EXPECT_EQ(nextUserActionId(company()), 100);
    EXPECT_EQ(saveUserActionType(company(), "  Visa check  "), 100);
    EXPECT_EQ(nextUserActionId(company()), 101);
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (140, 'Old', 'U')");
    // The highest user ID decides, so the gap from 101 to 139 is not filled.
    EXPECT_EQ(nextUserActionId(company()), 141);
    EXPECT_EQ(company().scalar("SELECT DESCRIPTION FROM Action WHERE ID = 100").toString(),
              "Visa check");
    // A name of blanks is refused before anything is stored, so the count stays at two: 100 and
    // 140.
    EXPECT_THROW(saveUserActionType(company(), "   "), platform::UserError);
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM Action WHERE TYPE = 'U'").toInt(), 2);
}

TEST_F(AlertStoreTest, AnIdTakenMeanwhileOrHeldByASystemRowPushesTheSaveToTheNext) {
    TARVIK_REQUIRE_DATABASE();
    // The window showed 101; another user saved 101 first.
    EXPECT_EQ(nextUserActionId(company()), 101);
    // A second connection stands in for another user, whose row arrives between the showing of the
    // number and the save.
    const platform::Db other = db().openCompanyAgain("otherUser");
    other.exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (101, 'Theirs', 'U')");
    // The ID is worked out again at the save, so the caller has to use the returned value and not
    // the one shown earlier.
    EXPECT_EQ(saveUserActionType(company(), "Mine"), 102);
    // A system row sitting on the next user id is stepped over.
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (103, 'Sys', 'S')");
    // The highest user ID is 102, which makes 103 the next candidate; a system row holds it, so
    // the save moves on to 104.
    EXPECT_EQ(saveUserActionType(company(), "Next"), 104);
    const auto rows = company().rows("SELECT ID, DESCRIPTION FROM Action WHERE ID >= 100 "
                                     "ORDER BY ID");
    QStringList all;
    for (const auto &r : rows)
        all << QStringLiteral("%1 %2").arg(r.integer("ID")).arg(r.text("DESCRIPTION"));
    EXPECT_EQ(all, (QStringList{"100 Call back", "101 Theirs", "102 Mine", "103 Sys", "104 Next"}));
}

} // namespace
