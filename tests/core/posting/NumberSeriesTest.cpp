/*
 * Tests the number counters held as columns of QEL0001, which has one row for a year. A stored
 * counter is the next number to hand out, so a draw returns the stored value and leaves it one
 * higher, while a peek leaves it alone. The tests set counters with plain UPDATE statements, draw
 * through GetNextNumber or a DrawnNumbers object, and read the column back to see what was
 * written. Later tests run the same draws inside a caller's transaction, from two threads and over
 * a lost connection.
 */
#include "core/posting/NumberSeries.h"
#include "platform/Messages.h"
#include "support/PostingFixture.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace tarvik;
using namespace tarvik::core;
using platform::toInteger;

class NumberSeriesTest : public test::PostingTest {
protected:
    // Reads the table directly, so it can confirm what a draw or a peek did without relying on
    // either. The column name is pasted into the SQL because a placeholder can stand for a value
    // but not for a column; pass literal names.
    qint64 stored(const QString &column, const QString &yearId) {
        return toInteger(company().scalar(
            QStringLiteral("SELECT %1 FROM QEL0001 WHERE YEARID = ?").arg(column), {yearId}));
    }
    YearContext older{QStringLiteral("2025"), QDate(2025, 4, 1), QDate(2026, 3, 31), QDate()};
};

// A null counter counts as 1, so the draw has to store 2 itself: in SQL, null plus one is still
// null.
TEST_F(NumberSeriesTest, NullCounterGivesOneAndStoresTwo) {
    company().exec("UPDATE QEL0001 SET SALESVRNO = NULL, FOLDERNO = 7");
    EXPECT_EQ(PeekNextNumber(company(), year, "SALESVRNO"), 1);
    EXPECT_EQ(GetNextNumber(company(), year, "SALESVRNO"), 1);
    EXPECT_EQ(stored("SALESVRNO", "2026"), 2);
    // Peek then take: the same number twice, the table changes only on the take.
    EXPECT_EQ(PeekNextNumber(company(), year, "FolderNo"), 7);
    // The peek found the column although its name was given in mixed case.
    EXPECT_EQ(stored("FOLDERNO", "2026"), 7);
    EXPECT_EQ(GetNextNumber(company(), year, "FOLDERNO"), 7);
    EXPECT_EQ(stored("FOLDERNO", "2026"), 8);
}

// CREDITCARDNO is one series for the company: a draw uses the row of the latest year, 2026,
// whichever year is passed. SALESVRNO is counted within the given year.
TEST_F(NumberSeriesTest, CompanyCountersUseTheLatestYearYearCountersTheGivenYear) {
    addYearRow(older);
    // The two rows get different values so that a result shows which row it came from: 40 can only
    // be from 2026 and 90 only from 2025.
    company().exec("UPDATE QEL0001 SET CREDITCARDNO = 40, SALESVRNO = 10 WHERE YEARID = '2026'");
    company().exec("UPDATE QEL0001 SET CREDITCARDNO = 5, SALESVRNO = 90 WHERE YEARID = '2025'");
    // The older year is open: mixed case selects the same company series in the latest row.
    EXPECT_EQ(GetNextNumber(company(), older, "CreditCardNo"), 40);
    EXPECT_EQ(GetNextNumber(company(), older, "CREDITCARDNO"), 41);
    EXPECT_EQ(GetNextNumber(company(), older, "SalesVrNo"), 90);
    EXPECT_EQ(stored("CREDITCARDNO", "2026"), 42);
    EXPECT_EQ(stored("CREDITCARDNO", "2025"), 5);
    EXPECT_EQ(stored("SALESVRNO", "2025"), 91);
    EXPECT_EQ(stored("SALESVRNO", "2026"), 10);
}

TEST_F(NumberSeriesTest, MissingYearRowGivesNoNumberAndWritesNothing) {
    const YearContext missing{QStringLiteral("2030"), QDate(2030, 4, 1), QDate(2031, 3, 31), {}};
    // A year without a row gives an empty result and must not fall back to the 2026 row, whose
    // counter is still 1 below. The peek reports the same case as 0.
    EXPECT_FALSE(GetNextNumber(company(), missing, "NRECTNO").has_value());
    EXPECT_EQ(PeekNextNumber(company(), missing, "NRECTNO"), 0);
    EXPECT_EQ(stored("NRECTNO", "2026"), 1);
    company().exec("DELETE FROM QEL0001");
    EXPECT_FALSE(GetNextNumber(company(), year, "TRANID").has_value());
    EXPECT_EQ(PeekNextNumber(company(), year, "TRANID"), 0);
}

// The counter name selects a column, which cannot be bound as a value, so a name that is not a
// known counter is refused with a UserError.
TEST_F(NumberSeriesTest, OnlyKnownCounterNamesReachTheStatement) {
    // YEARID is a real column but no counter, and the third name would add a second assignment if
    // it were pasted into an UPDATE.
    for (const char *bad : {"CHEAD", "YEARID", "NRECTNO = 1, NPYMTNO", "", "STKTRAN_40"})
        EXPECT_THROW(GetNextNumber(company(), year, bad), platform::UserError) << bad;
    EXPECT_THROW(PeekNextNumber(company(), year, "SDATE"), platform::UserError);
    EXPECT_EQ(GetNextNumber(company(), year, "stktran_45"), 1);
}

TEST_F(NumberSeriesTest, FailureShowsTheMessageRetriesOnceThenReachesTheCaller) {
    platform::ScriptedResponder answers;
    // Without the column the draw fails however often it is tried. One recorded message therefore
    // means that the last failure is thrown, not shown again.
    company().exec("ALTER TABLE QEL0001 DROP COLUMN QTPNO");
    EXPECT_THROW(GetNextNumber(company(), year, "QTPNO"), platform::DbError);
    ASSERT_EQ(answers.records().size(), 1u);
    EXPECT_EQ(answers.lastText(),
              "The microsoft database engine stopped the process because you and another user "
              "are attempting to change the same data at the same time\r\nPress OK to Continue");
    EXPECT_EQ(answers.lastTitle(), "Tarvik");
}

TEST_F(NumberSeriesTest, InsideACallerTransactionTheNumberIsUndoneWithIt) {
    {
        // Leaving the block without commit() rolls back, so the 2 written by the draw becomes 1
        // again.
        platform::Transaction tx(company());
        EXPECT_EQ(GetNextNumber(company(), year, "TRANID"), 1);
    }
    EXPECT_EQ(stored("TRANID", "2026"), 1);
}

TEST_F(NumberSeriesTest, AFailedDrawLeavesTheCallersTransactionUsable) {
    platform::ScriptedResponder answers;
    company().exec("ALTER TABLE QEL0001 DROP COLUMN QTPNO");
    {
        platform::Transaction tx(company());
        // On PostgreSQL a failed statement blocks the rest of its transaction until a rollback to
        // a savepoint. The next draw can work only if the failed one has undone its own part.
        EXPECT_THROW(GetNextNumber(company(), year, "QTPNO"), platform::DbError);
        EXPECT_EQ(GetNextNumber(company(), year, "TRANID"), 1);
        tx.commit();
    }
    EXPECT_EQ(stored("TRANID", "2026"), 2);
}

// Two users drawing from one series at the same time never share a number.
TEST_F(NumberSeriesTest, TwoConnectionsDrawTwoThousandDifferentNumbers) {
    company().exec("UPDATE QEL0001 SET TRANID = 500");
    platform::ScriptedResponder answers;
    // Each thread appends to its own vector, so no lock is needed.
    std::vector<qint64> got[2];
    auto draw = [&](int who) {
        // A Qt database connection may be used only in the thread that created it, so it is opened
        // here and not before the thread starts.
        platform::Db db = this->db().openCompanyAgain(QStringLiteral("series%1").arg(who));
        // A draw without a number is stored as -1, which would then be the smallest value and fail
        // the check on 500.
        for (int i = 0; i < 1000; ++i)
            got[who].push_back(GetNextNumber(db, year, "TRANID").value_or(-1));
    };
    std::thread a(draw, 0);
    std::thread b(draw, 1);
    a.join();
    b.join();
    std::set<qint64> all(got[0].begin(), got[0].end());
    all.insert(got[1].begin(), got[1].end());
    // 2000 different numbers from 500 to 2499 leave no room for a gap either.
    EXPECT_EQ(all.size(), 2000u);
    EXPECT_EQ(*all.begin(), 500);
    EXPECT_EQ(*all.rbegin(), 2499);
    EXPECT_EQ(stored("TRANID", "2026"), 2500);
    EXPECT_TRUE(answers.records().empty());
}

// A refused save's number goes back only while its series stands just past it: one drawn after it
// by another connection leaves a gap; the last drawn goes back first.
TEST_F(NumberSeriesTest, ANumberGoesBackOnlyWhileNoLaterOneWasDrawn) {
    company().exec("UPDATE QEL0001 SET TRANID = 10, SALESVRNO = 120");
    platform::Db other = db().openCompanyAgain(QStringLiteral("other"));
    DrawnNumbers first, second;
    EXPECT_EQ(first.draw(company(), year, "TRANID"), 10);
    EXPECT_EQ(first.draw(company(), year, "SALESVRNO"), 120);
    // This takes 11, so TRANID now stands at 12, no longer just past the 10 held by the first
    // save.
    EXPECT_EQ(second.draw(other, year, "TRANID"), 11);
    // TRANID stays at 12 and 10 is left as a gap. SALESVRNO stands at 121, just past 120, so it
    // goes back.
    giveBackNumbers(company(), year, first);
    EXPECT_EQ(stored("TRANID", "2026"), 12);
    EXPECT_EQ(stored("SALESVRNO", "2026"), 120);
    giveBackNumbers(other, year, second);
    EXPECT_EQ(stored("TRANID", "2026"), 11);
    // The same series drawn twice by one save goes back whole.
    DrawnNumbers twice;
    // These two draws take 11 and 12 and leave 13. Giving back 12 first brings the counter to 12,
    // and only then is 11 the number just before it.
    twice.draw(company(), year, "TRANID");
    twice.next(company(), year, "TRANID");
    giveBackNumbers(company(), year, twice);
    EXPECT_EQ(stored("TRANID", "2026"), 11);
    other.close();
}

// Two connections drawing at once, each giving back every other number as a refused save would:
// no number is ever kept twice.
TEST_F(NumberSeriesTest, TwoConnectionsGivingNumbersBackNeverKeepOneTwice) {
    company().exec("UPDATE QEL0001 SET TRANID = 500");
    platform::ScriptedResponder answers;
    std::vector<qint64> kept[2];
    auto draw = [&](int who) {
        platform::Db db = this->db().openCompanyAgain(QStringLiteral("series%1").arg(who));
        for (int i = 0; i < 400; ++i) {
            // A new object on each pass, so that giving back concerns this pass's number alone.
            DrawnNumbers drawn;
            const qint64 number = drawn.draw(db, year, "TRANID");
            if (i % 2 == 0)
                giveBackNumbers(db, year, drawn);
            else
                kept[who].push_back(number);
        }
    };
    std::thread a(draw, 0);
    std::thread b(draw, 1);
    a.join();
    b.join();
    std::set<qint64> all(kept[0].begin(), kept[0].end());
    all.insert(kept[1].begin(), kept[1].end());
    // Each thread keeps its 200 odd passes, so 400 different values mean that none was kept twice.
    // Gaps are allowed here.
    EXPECT_EQ(all.size(), 400u);
    // The counter must stand past the highest kept number, or a later draw would hand that number
    // out again.
    EXPECT_GT(stored("TRANID", "2026"), *all.rbegin());
    EXPECT_TRUE(answers.records().empty());
}

// After the server session ends, a number draw opens the connection again instead of blaming
// another user; a server that cannot be reached is named as such, without that message either.
TEST_F(NumberSeriesTest, ALostConnectionIsOpenedAgainNotTakenForAnotherUser) {
    if (db().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "only a server connection can be lost";
    platform::ScriptedResponder answers;
    platform::Db other = db().openCompanyAgain("drawer");
    company().exec("UPDATE QEL0001 SET TRANID = 70");
    db().endSession(other);
    EXPECT_EQ(GetNextNumber(other, year, "TRANID"), 70);
    EXPECT_EQ(GetNextNumber(other, year, "TRANID"), 71);

    // Copies of a QSqlDatabase share one connection, so the port set on this handle also applies
    // to the connection the draw uses.
    QSqlDatabase handle = other.database();
    handle.setPort(1); // nothing listens there
    // A new port matters only when the connection is next opened, so the session is ended again to
    // force that.
    db().endSession(other);
    try {
        GetNextNumber(other, year, "TRANID");
        FAIL() << "a number was drawn without a connection";
    } catch (const platform::ConnectionLostError &e) {
        EXPECT_TRUE(e.message().contains("could not be opened again")) << e.message().toStdString();
    }
    EXPECT_TRUE(answers.records().empty());
    // 70 and 71 were drawn; the failed attempt used up no number.
    EXPECT_EQ(stored("TRANID", "2026"), 72);
}
