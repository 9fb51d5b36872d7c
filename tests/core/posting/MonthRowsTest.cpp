#include "core/posting/Balances.h"
#include "core/posting/PostingSession.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/TwoClerks.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;
namespace schema = platform::schema;

namespace {

// Cash (opening 500 Dr) against sales and rent, by journals of one line each side.
class MonthRowsTest : public test::PostingTest {
protected:
    static constexpr qint64 Cash = 1;
    static constexpr qint64 Sales = 40;
    static constexpr qint64 Rent = 50;

    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(Cash, 20, "CASH", "Cash in hand");
        addAccount(Sales, 13, "SALES", "Sales");
        addAccount(Rent, 3, "RENT", "Rent");
        addNominalRow(Cash, year.start, "500", "0");
        addNominalRow(Cash, year.end, "500", "0");
    }

    // Cash debited by `amount` against `other`, or credited when it is below zero.
    static void journal(const platform::Db &db, const YearContext &y, qint64 vrno,
                        const QDate &date, qint64 other, const char *amount) {
        const Money a = m(amount);
        const Money dr = a > Money() ? a : Money(), cr = a > Money() ? Money() : a.abs();
        PostingSession s(db, y, {.vrdate = date, .vrno = vrno, .vrtype = 5});
        s.addLine({.naccode = Cash, .debit = dr, .credit = cr});
        s.addLine({.naccode = other, .debit = cr, .credit = dr});
        s.post();
    }
    void journal(qint64 vrno, const QDate &date, qint64 other, const char *amount) {
        journal(company(), year, vrno, date, other, amount);
    }

    std::pair<Money, Money> monthRow(qint64 code, int month) {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0014M WHERE NACCODE = ? AND "
                                     "YEARID = ? AND YEARMONTH = ?",
                                     {code, year.yearId, month});
        if (!r)
            return {};
        return {r->money("DRAMT"), r->money("CRAMT")};
    }
};

// Saves, an edit that moves a voucher to another month, a deletion and lines a caller wrote
// itself keep each month row equal to its lines; a rebuild writes the same rows.
TEST_F(MonthRowsTest, MonthRowsFollowSavesEditsDeletionsAndRewrites) {
    TARVIK_REQUIRE_DATABASE();
    journal(1, QDate(2026, 4, 1), Sales, "100");
    journal(2, QDate(2026, 4, 30), Rent, "-30");
    journal(3, QDate(2026, 5, 15), Sales, "20");
    journal(4, QDate(2027, 3, 31), Sales, "7.25");
    EXPECT_EQ(monthRow(Cash, 202604), std::pair(m("100"), m("30")));
    EXPECT_EQ(monthRow(Sales, 202703), std::pair(Money(), m("7.25")));

    DeleteVoucher(company(), year, 5, 3);
    EXPECT_EQ(monthRow(Cash, 202605), std::pair(Money(), Money()));

    // Voucher 2 changed to June and 45.
    {
        platform::Transaction tx(company());
        PostingSession s(company(), year, {.vrdate = QDate(2026, 6, 2), .vrno = 2, .vrtype = 5});
        s.takeBack({.accounts = removeVoucherLines(company(), year, 5, 2).accounts});
        s.addLine({.naccode = Cash, .credit = m("45")});
        s.addLine({.naccode = Rent, .debit = m("45")});
        s.post();
        tx.commit();
    }
    EXPECT_EQ(monthRow(Cash, 202604), std::pair(m("100"), Money()));
    EXPECT_EQ(monthRow(Rent, 202606), std::pair(m("45"), Money()));

    // A voucher written by the caller's own SQL, its accounts touched by the next save.
    {
        platform::Transaction tx(company());
        company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                       "CRAMT, CONTRACODE) VALUES ('2026-08-09', 1, 9, 5, 1, 2.5, 0, 40), "
                       "('2026-08-09', 2, 9, 5, 40, 0, 2.5, 1)");
        PostingSession s(company(), year, {.vrdate = QDate(2026, 8, 10), .vrno = 10, .vrtype = 5});
        s.addLine({.naccode = Cash, .debit = m("3")});
        s.addLine({.naccode = Rent, .credit = m("3")});
        s.touchAccount(Cash);
        s.touchAccount(Sales);
        s.post();
        tx.commit();
    }
    EXPECT_EQ(monthRow(Cash, 202608), std::pair(m("5.5"), Money()));
    test::expectBooksAgree(company(), year);

    company().exec("DELETE FROM QEL0014M");
    RebuildMonthRows(company(), year);
    test::expectBooksAgree(company(), year);
}

// The balance before or up to a date reads the months before its month and the days of its own
// month: the same figures at a month's first day, in its middle and at the year's last day.
TEST_F(MonthRowsTest, BalanceBeforeADateTakesTheMonthsBeforeAndTheDaysOfItsMonth) {
    TARVIK_REQUIRE_DATABASE();
    journal(1, QDate(2026, 4, 1), Sales, "100");
    journal(2, QDate(2026, 4, 30), Rent, "-30");
    journal(3, QDate(2026, 5, 15), Sales, "20");
    journal(4, QDate(2026, 6, 10), Sales, "5");
    journal(5, QDate(2027, 3, 31), Sales, "7.25");
    struct Case {
        qint64 code;
        QDate date;
        const char *comparison;
        bool withOpening;
        const char *balance;
        const char *side;
    };
    const Case cases[] = {
        {Cash, QDate(2026, 4, 1), "<", true, "500", "DR"},
        {Cash, QDate(2026, 4, 1), "<=", true, "600", "DR"},
        {Cash, QDate(2026, 4, 30), "<", true, "600", "DR"},
        {Cash, QDate(2026, 4, 30), "<=", true, "570", "DR"},
        {Cash, QDate(2026, 5, 1), "<", true, "570", "DR"},
        {Cash, QDate(2026, 6, 10), "<", true, "590", "DR"},
        {Cash, QDate(2026, 6, 10), "<=", true, "595", "DR"},
        {Cash, QDate(2027, 3, 31), "<", true, "595", "DR"},
        {Cash, QDate(2027, 3, 31), "<=", true, "602.25", "DR"},
        {Cash, QDate(2026, 6, 10), "<", false, "90", "DR"},
        {Sales, QDate(2026, 5, 15), "<=", true, "120", "CR"},
        {Rent, QDate(2026, 9, 1), "<", false, "30", "DR"},
        {Rent, QDate(2026, 4, 30), "<", false, "0", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.code)
                         .arg(c.comparison, c.date.toString())
                         .toStdString());
        QString side = QStringLiteral("none");
        EXPECT_EQ(
            NominalBalanceAsAt(company(), year, c.code, c.date, c.comparison, c.withOpening, side),
            m(c.balance));
        EXPECT_EQ(side, QString::fromLatin1(c.side));
    }
}

// Two clerks saving to the same account and month at the same moment, round after round, the
// month row made by the first round: every save stands and the month row holds them all.
TEST_F(MonthRowsTest, TwoClerksSavingToOneAccountAndMonthKeepItsMonthRowWhole) {
    TARVIK_REQUIRE_DATABASE();
    const test::ClerkTally t =
        test::twoClerks(db(), 6, [&](const platform::Db &on, int clerk, int round) {
            journal(on, year, 100 + round * 2 + clerk, QDate(2026, 9, 1 + round), Sales, "1.25");
        });
    EXPECT_EQ(t.saved, 12);
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    EXPECT_EQ(monthRow(Cash, 202609), std::pair(m("15"), Money()));
    test::expectBooksAgree(company(), year);
}

// A company from before the month rows gets them from the lines of each of its years.
TEST_F(MonthRowsTest, TheUpgradeBuildsTheMonthRowsOfEveryYear) {
    TARVIK_REQUIRE_DATABASE();
    const YearContext older{QStringLiteral("2025"), QDate(2025, 4, 1), QDate(2026, 3, 31), {}};
    addYearRow(older);
    platform::dialect::createYearTables(company(), "2025");
    journal(company(), older, 1, QDate(2025, 12, 31), Sales, "12.34");
    journal(company(), older, 2, QDate(2026, 1, 1), Rent, "-0.01");
    journal(1, QDate(2026, 4, 15), Sales, "0.1");
    journal(2, QDate(2026, 4, 16), Sales, "0.2");
    journal(3, QDate(2026, 11, 3), Rent, "-99999.99");

    company().exec("DROP TABLE QEL0014M");
    const QStringList files = QDir(schema::upgradeFolder(schema::Family::Company))
                                  .entryList({QStringLiteral("*-account-month-rows.sql")});
    ASSERT_EQ(files.size(), 1);
    schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
    schema::upgrade(company(), schema::Family::Company);

    EXPECT_EQ(monthRow(Cash, 202604), std::pair(m("0.3"), Money()));
    test::expectBooksAgree(company(), older);
    test::expectBooksAgree(company(), year);
}

} // namespace
