#include "core/posting/AgentTotals.h"
#include "core/posting/FolderTotals.h"
#include "core/posting/SaveLocks.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/TwoClerks.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;

namespace {

// Folders F1 (booked by ann) with lines in May and June, a line not invoiced yet (no date) and one
// with card charges; F2 (booked by bob) with one line in May.
class AgentTotalsTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        company().exec("INSERT INTO FolderMaster (FOLDERNO, BOOKEDBY, STATUS) VALUES ('F1', "
                       "'ann', 2), ('F2', 'bob', 2)");
        line("F1", 1, QDate(2026, 5, 20), "110.25", "100.00", "0");
        line("F1", 2, QDate(2026, 6, 3), "220.50", "200.00", "4.50");
        line("F1", 3, QDate(), "55.00", "50.00", "0");
        line("F2", 1, QDate(2026, 5, 31), "88.10", "80.00", "0");
    }

    void line(const char *folder, qint64 item, const QDate &date, const char *sell, const char *buy,
              const char *card) {
        company().exec("INSERT INTO InvoiceDetails (FOLDERNO, INVOICENO, ITEMNO, INVDATE, SELLAMT, "
                       "BUYAMT, CREDITAMT) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {folder, item, item, date.isValid() ? QVariant(date) : QVariant(),
                        m(sell).toVariant(), m(buy).toVariant(), m(card).toVariant()});
    }

    QStringList disagreements() {
        QStringList faults;
        test::books::agentRunningRows(company(), faults);
        return faults;
    }

    // A booker's running row of a month (yyyy-mm) or a day (yyyy-mm-dd) as "lines sell profit
    // profit-without-card-charges", "" when there is none; a null booker is the row of folders
    // without one.
    QString running(const QVariant &booker, const char *when) {
        const QString period = QString::fromLatin1(when);
        const bool month = period.size() == 7;
        const auto r = company().row(
            QStringLiteral("SELECT LINES, SELLAMT, PROFIT, PROFITWOCC FROM %1 WHERE KEYNULL = ? "
                           "AND BOOKEDBY = ? AND %2 = ?")
                .arg(month ? "AgentMonths" : "AgentDays", month ? "INVMONTH" : "INVDATE"),
            {booker.isNull() ? 1 : 0, booker.isNull() ? QString("") : booker.toString(),
             month ? QVariant(period) : QVariant(QDate::fromString(period, Qt::ISODate))});
        if (!r)
            return {};
        return QStringLiteral("%1 %2 %3 %4")
            .arg(r->integer("LINES"))
            .arg(r->money("SELLAMT").toString(), r->money("PROFIT").toString(),
                 r->money("PROFITWOCC").toString());
    }

    qint64 rows(const char *table) {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }
};

// The saves' refresh after each kind of change to a folder's invoice lines and its booker: the
// running rows and the folder's share follow the lines exactly, and rows left with no line go.
TEST_F(AgentTotalsTest, EachChangeMovesTheRunningRowsByWhatItChanged) {
    TARVIK_REQUIRE_DATABASE();
    refreshFolderTotals(company(), QStringList{"F2", "F1", "F1"});
    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(running("ann", "2026-05"), "1 110.25 10.25 10.25");
    EXPECT_EQ(running("ann", "2026-06"), "1 220.50 25.00 20.50");
    EXPECT_EQ(running("bob", "2026-05"), "1 88.10 8.10 8.10");

    const struct {
        const char *change;
        std::function<void()> apply;
        const char *folder;
        QVariant booker;
        const char *month, *expected;
    } steps[] = {
        {"a line's amounts",
         [&] {
             company().exec("UPDATE InvoiceDetails SET SELLAMT = 130.75 WHERE FOLDERNO = 'F1' "
                            "AND ITEMNO = 1");
         },
         "F1", "ann", "2026-05", "1 130.75 30.75 30.75"},
        {"the line without a date invoiced in May",
         [&] {
             company().exec("UPDATE InvoiceDetails SET INVDATE = '2026-05-25' WHERE FOLDERNO = "
                            "'F1' AND ITEMNO = 3");
         },
         "F1", "ann", "2026-05", "2 185.75 35.75 35.75"},
        {"the folder booked by bob",
         [&] { company().exec("UPDATE FolderMaster SET BOOKEDBY = 'bob' WHERE FOLDERNO = 'F1'"); },
         "F1", "bob", "2026-05", "3 273.85 43.85 43.85"},
        {"ann lost her lines", [] {}, "F1", "ann", "2026-05", ""},
        {"a folder without a booker",
         [&] { company().exec("UPDATE FolderMaster SET BOOKEDBY = NULL WHERE FOLDERNO = 'F1'"); },
         "F1", QVariant(), "2026-06", "1 220.50 25.00 20.50"},
        {"a line moved to June",
         [&] {
             company().exec("UPDATE InvoiceDetails SET INVDATE = '2026-06-30' WHERE FOLDERNO = "
                            "'F1' AND ITEMNO = 1");
         },
         "F1", QVariant(), "2026-06", "2 351.25 55.75 51.25"},
        {"a line deleted",
         [&] { company().exec("DELETE FROM InvoiceDetails WHERE FOLDERNO = 'F1' AND ITEMNO = 2"); },
         "F1", QVariant(), "2026-06", "1 130.75 30.75 30.75"},
        {"the other folder deleted",
         [&] {
             for (const char *t : {"FolderMaster", "InvoiceDetails"})
                 company().exec(QStringLiteral("DELETE FROM %1 WHERE FOLDERNO = 'F2'").arg(t));
         },
         "F2", "bob", "2026-05", ""},
        {"the May line left without a booker", [] {}, "F1", QVariant(), "2026-05",
         "1 55.00 5.00 5.00"},
        {"the folder deleted",
         [&] {
             for (const char *t : {"FolderMaster", "InvoiceDetails"})
                 company().exec(QStringLiteral("DELETE FROM %1 WHERE FOLDERNO = 'F1'").arg(t));
         },
         "F1", QVariant(), "2026-05", ""},
    };
    for (const auto &s : steps) {
        s.apply();
        refreshFolderTotals(company(), QString::fromLatin1(s.folder));
        EXPECT_EQ(disagreements(), QStringList()) << s.change;
        EXPECT_EQ(running(s.booker, s.month), s.expected) << s.change;
    }
    // Every folder's lines are gone: no row is left behind.
    EXPECT_EQ(rows("AgentMonths"), 0);
    EXPECT_EQ(rows("AgentDays"), 0);
    EXPECT_EQ(rows("AgentFolderDays"), 0);
    test::expectBooksAgree(company(), year);
}

// A line's invoice date moved within its month, across months onto a day holding another line,
// and across the year end: the day rows and the month rows move with it, and a row left without
// lines goes.
TEST_F(AgentTotalsTest, MovingALinesDateMovesItsDayAndMonthRows) {
    TARVIK_REQUIRE_DATABASE();
    refreshFolderTotals(company(), QStringList{"F1", "F2"});
    const auto moveTo = [&](const char *folder, qint64 item, const char *date) {
        company().exec("UPDATE InvoiceDetails SET INVDATE = ? WHERE FOLDERNO = ? AND ITEMNO = ?",
                       {QDate::fromString(QString::fromLatin1(date), Qt::ISODate), folder, item});
    };
    struct Expected {
        const char *booker, *when, *row;
    };
    const struct {
        const char *change;
        std::function<void()> apply;
        const char *folder;
        std::vector<Expected> expected;
    } steps[] = {
        {"within its month",
         [&] { moveTo("F1", 1, "2026-05-22"); },
         "F1",
         {{"ann", "2026-05-20", ""},
          {"ann", "2026-05-22", "1 110.25 10.25 10.25"},
          {"ann", "2026-05", "1 110.25 10.25 10.25"}}},
        {"into the next month, onto a day with a line",
         [&] { moveTo("F1", 1, "2026-06-03"); },
         "F1",
         {{"ann", "2026-05-22", ""},
          {"ann", "2026-06-03", "2 330.75 35.25 30.75"},
          {"ann", "2026-05", ""},
          {"ann", "2026-06", "2 330.75 35.25 30.75"}}},
        {"another booker's folder onto the same day",
         [&] { moveTo("F2", 1, "2026-06-03"); },
         "F2",
         {{"bob", "2026-05-31", ""},
          {"bob", "2026-06-03", "1 88.10 8.10 8.10"},
          {"ann", "2026-06-03", "2 330.75 35.25 30.75"},
          {"bob", "2026-05", ""}}},
        {"both lines of a day to either side of the year end",
         [&] {
             moveTo("F1", 1, "2027-01-01");
             moveTo("F1", 2, "2026-12-31");
         },
         "F1",
         {{"ann", "2026-06-03", ""},
          {"ann", "2026-12-31", "1 220.50 25.00 20.50"},
          {"ann", "2027-01-01", "1 110.25 10.25 10.25"},
          {"ann", "2026-06", ""},
          {"ann", "2027-01", "1 110.25 10.25 10.25"},
          {"bob", "2026-06-03", "1 88.10 8.10 8.10"}}},
    };
    for (const auto &s : steps) {
        s.apply();
        refreshFolderTotals(company(), QString::fromLatin1(s.folder));
        EXPECT_EQ(disagreements(), QStringList()) << s.change;
        for (const Expected &e : s.expected)
            EXPECT_EQ(running(e.booker, e.when), e.row) << s.change << ": " << e.when;
    }
    test::expectBooksAgree(company(), year);
}

// Two clerks on connections and threads of their own, each moving a line of a folder of the same
// booker between the same days round by round: the day rows they share are created, moved and
// emptied under both, every save stands, and the rows follow the lines.
TEST_F(AgentTotalsTest, TwoClerksMovingLinesBetweenTheSameDaysBothStand) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("UPDATE FolderMaster SET BOOKEDBY = 'ann' WHERE FOLDERNO = 'F2'");
    refreshFolderTotals(company(), QStringList{"F1", "F2"});
    const int rounds = 6;
    const test::ClerkTally t =
        test::twoClerks(db(), rounds, [&](const platform::Db &on, int clerk, int round) {
            const char *folder = clerk == 0 ? "F1" : "F2";
            retryConcurrentSave(on, [&] {
                platform::Transaction tx(on);
                on.exec("UPDATE InvoiceDetails SET INVDATE = ? WHERE FOLDERNO = ? AND ITEMNO = 1",
                        {QDate(2026, 6, 1 + (round + clerk) % 3), folder});
                refreshFolderTotals(on, QString::fromLatin1(folder));
                tx.commit();
                return true;
            });
        });
    EXPECT_EQ(t.saved, 2 * rounds);
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    EXPECT_TRUE(t.refused.empty()) << t.refused.begin()->first;
    EXPECT_EQ(disagreements(), QStringList());
    test::expectBooksAgree(company(), year);
}

// The agreement check names a running row or a share that drifted from the lines; a rebuild
// mends both, and the upgrade builds them for a company of the previous version.
TEST_F(AgentTotalsTest, TheCheckNamesWhatDriftedAndTheUpgradeBuildsTheRowsOfTheLinesHeld) {
    TARVIK_REQUIRE_DATABASE();
    rebuildAgentTotals(company());
    EXPECT_EQ(disagreements(), QStringList());
    company().exec("UPDATE AgentMonths SET PROFIT = PROFIT + 1 WHERE BOOKEDBY = 'bob'");
    company().exec("DELETE FROM AgentFolderDays WHERE FOLDERNO = 'F1' AND INVDATE = "
                   "'2026-06-03'");
    company().exec("UPDATE AgentDays SET LINES = 2, SELLAMT = 0 WHERE INVDATE = '2026-05-20'");
    EXPECT_EQ(disagreements(),
              (QStringList{"agent share FOLDERNO F1, INVDATE 2026-06-03, BOOKEDBY ann: stored "
                           "LINES 0, SELLAMT 0.0000, PROFIT 0.0000, PROFITWOCC 0.0000; counted "
                           "from its sources LINES 1, SELLAMT 220.5000, PROFIT 25.0000, "
                           "PROFITWOCC 20.5000",
                           "agent running row KEYNULL 0, BOOKEDBY bob, INVMONTH 2026-05: stored "
                           "LINES 1, SELLAMT 88.1000, PROFIT 9.1000, PROFITWOCC 8.1000; counted "
                           "from its sources LINES 1, SELLAMT 88.1000, PROFIT 8.1000, PROFITWOCC "
                           "8.1000",
                           "agent day row INVDATE 2026-05-20, KEYNULL 0, BOOKEDBY ann: stored "
                           "LINES 2, SELLAMT 0.0000, PROFIT 10.2500, PROFITWOCC 10.2500; counted "
                           "from its sources LINES 1, SELLAMT 110.2500, PROFIT 10.2500, "
                           "PROFITWOCC 10.2500"}));

    // A company from before the running rows: the upgrades build the month rows and the shares by
    // month, then the day rows and the shares by day in their place.
    const platform::Db &co = company();
    for (const char *table : {"AgentMonths", "AgentDays", "AgentFolderDays"})
        platform::dialect::dropTable(co, QLatin1String(table));
    platform::schema::stamp(co, platform::schema::Family::Company, 78);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(running("ann", "2026-06"), "1 220.50 25.00 20.50");
    EXPECT_EQ(running("bob", "2026-05"), "1 88.10 8.10 8.10");
    EXPECT_EQ(running("ann", "2026-06-03"), "1 220.50 25.00 20.50");
    EXPECT_FALSE(platform::dialect::tableExists(co, QStringLiteral("AgentFolderMonths")));
}

} // namespace
