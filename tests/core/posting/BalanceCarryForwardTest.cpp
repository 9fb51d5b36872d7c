#include "core/posting/BalanceCarryForward.h"
#include "core/posting/Balances.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "support/Rows.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;

namespace {

Money m(const char *text) {
    return Money::parse(QString::fromLatin1(text));
}

TEST(ClosingRule, LargerSideLessTheSmaller) {
    struct Case {
        int debit, credit, closingDebit, closingCredit;
    } cases[] = {{500, 200, 300, 0}, {200, 500, 0, 300}, {250, 250, 0, 0},
                 {0, 0, 0, 0},       {150, 200, 0, 50},  {80, 80, 0, 0}};
    for (const Case &c : cases) {
        const NetBalance net =
            applyClosingRule(Money::fromWhole(c.debit), Money::fromWhole(c.credit));
        EXPECT_EQ(net.debit, Money::fromWhole(c.closingDebit)) << c.debit << "/" << c.credit;
        EXPECT_EQ(net.credit, Money::fromWhole(c.closingCredit)) << c.debit << "/" << c.credit;
    }
    using platform::Quantity;
    const auto q = [](int whole) { return Quantity::fromWhole(whole); };
    EXPECT_EQ(applyClosingRule(q(10), q(4)), std::make_pair(q(6), Quantity()));
    EXPECT_EQ(applyClosingRule(q(4), q(10)), std::make_pair(Quantity(), q(6)));
    EXPECT_EQ(applyClosingRule(q(4), q(4)), std::make_pair(Quantity(), Quantity()));
}

// The year 2006 (April to March), closed, and 2007 opened by year end with opening rows for some
// of the accounts and parties. Groups: 1 assets, 2 liabilities, 4 income.
class CarryForwardTest : public test::DatabaseTest {
protected:
    const YearContext year{"2006", QDate(2006, 4, 1), QDate(2007, 3, 31), QDate(2007, 3, 31)};
    const YearContext next{"2007", QDate(2007, 4, 1), QDate(2008, 3, 31), QDate(2008, 3, 31)};

    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        const auto &co = company();
        for (const YearContext &y : {year, next}) {
            test::rows::addYear(co, y.yearId, y.start, y.end);
            platform::dialect::createYearTables(co, y.yearId);
        }
        co.exec("UPDATE QEL0001 SET YRCLOSEDYN = 1 WHERE YEARID = '2006'");
        test::rows::addAccount(co, 30, 1, "BANK", "Bank");
        test::rows::addAccount(co, 31, 2, "LOAN", "Loan");
        test::rows::addAccount(co, 40, 4, "SALES", "Sales");
        test::rows::addParty(co, 1001, "C1", "Alba", 0, 2);
        test::rows::addParty(co, 1002, "C2", "Brio", 0, 2);
        test::rows::addParty(co, 1003, "C3", "Cara", 0, 2);
        // 2006: the parties' openings give their closings; the accounts move by their lines.
        opening(1001, year, "150", "200");
        opening(1002, year, "80", "80");
        opening(1003, year, "10", "0");
        nominal(30, year.start, "100", "0");
        line(year, 30, QDate(2006, 6, 1), "300", "0");
        line(year, 31, QDate(2006, 6, 1), "0", "120");
        line(year, 40, QDate(2006, 6, 1), "0", "180");
        // Stale running rows: the lines were changed after they were last written.
        for (qint64 account : {30, 31, 40})
            nominal(account, year.end, "1", "1");
        // 2007 openings written by year end, before later changes to 2006; 1003 has none.
        for (qint64 party : {1001, 1002})
            opening(party, next, "999", "0");
        for (qint64 account : {30, 31})
            nominal(account, next.start, "999", "0");
        nominal(40, next.start, "7", "0");
        line(next, 30, QDate(2007, 5, 1), "25", "0");
    }

    void opening(qint64 party, const YearContext &y, const char *dr, const char *cr) {
        test::rows::addPartyBalance(company(), party, y.start, m(dr), m(cr));
    }
    void nominal(qint64 code, const QDate &date, const char *dr, const char *cr) {
        test::rows::addNominalBalance(company(), code, date, m(dr), m(cr));
    }
    void line(const YearContext &y, qint64 code, const QDate &date, const char *dr,
              const char *cr) {
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, "
                                      "DRAMT, CRAMT) VALUES (?, 1, 1, 5, ?, ?, ?)")
                           .arg(y.table("QEL0013_")),
                       {date, code, m(dr).toVariant(), m(cr).toVariant()});
    }
    std::pair<Money, Money> row(const char *table, const char *key, qint64 code,
                                const QDate &date) {
        const auto r = company().row(
            QString("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND BDATE = ?").arg(table, key),
            {code, date});
        if (!r)
            return {m("-1"), m("-1")};
        return {r->money("DRAMT"), r->money("CRAMT")};
    }
    std::pair<Money, Money> party(qint64 code, const QDate &date) {
        return row("QEL0022", "PRTYCODE", code, date);
    }
    std::pair<Money, Money> account(qint64 code, const QDate &date) {
        return row("QEL0014", "NACCODE", code, date);
    }
};

TEST_F(CarryForwardTest, NextYearIsReadFromItsOwnRow) {
    const auto found = nextYearContext(company(), year);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->yearId, "2007");
    EXPECT_EQ(found->start, next.start);
    EXPECT_EQ(found->end, next.end);
    EXPECT_FALSE(nextYearContext(company(), next));
    EXPECT_TRUE(isYearClosed(company(), "2006"));
    EXPECT_FALSE(isYearClosed(company(), "2007"));
}

TEST_F(CarryForwardTest, ClosedYearCarriesPartiesAndBalanceSheetAccountsAndRebuildsTheNext) {
    QStringList progress;
    updateBalances(company(), year, next, [&](const QString &t) { progress << t; });

    // This year's running rows hold the opening plus the year's lines.
    EXPECT_EQ(account(30, year.end), std::make_pair(m("400"), m("0")));
    EXPECT_EQ(party(1001, year.end), std::make_pair(m("150"), m("200")));
    // Next year's openings take the net on its side.
    EXPECT_EQ(party(1001, next.start), std::make_pair(m("0"), m("50")));
    EXPECT_EQ(party(1002, next.start), std::make_pair(m("0"), m("0")));
    EXPECT_EQ(account(30, next.start), std::make_pair(m("400"), m("0")));
    EXPECT_EQ(account(31, next.start), std::make_pair(m("0"), m("120")));
    // An income account keeps its opening row; a party without one gets none.
    EXPECT_EQ(account(40, next.start), std::make_pair(m("7"), m("0")));
    EXPECT_EQ(
        test::rows::count(company(), "QEL0022", "PRTYCODE = 1003 AND BDATE = ?", {next.start}), 0);
    // Next year's running rows are rebuilt from the new openings and next year's lines.
    EXPECT_EQ(account(30, next.end), std::make_pair(m("425"), m("0")));
    EXPECT_EQ(party(1001, next.end), std::make_pair(m("0"), m("50")));
    EXPECT_TRUE(progress.contains("c/f Party Accounts 3"));
    EXPECT_TRUE(progress.contains("c/f Nominal Accounts 2"));
}

TEST_F(CarryForwardTest, WithoutTheNextYearOnlyThisYearIsRebuilt) {
    updateBalances(company(), year, std::nullopt);
    EXPECT_EQ(account(30, year.end), std::make_pair(m("400"), m("0")));
    EXPECT_EQ(party(1001, next.start), std::make_pair(m("999"), m("0")));
    EXPECT_EQ(account(30, next.start), std::make_pair(m("999"), m("0")));
}

TEST_F(CarryForwardTest, BalanceCarryForwardTakesTheWholeYearWhateverTheReportPeriod) {
    YearContext partial = year;
    partial.reportTo = QDate(2006, 5, 1); // before the June lines
    carryForwardNominalBalances(company(), partial);
    EXPECT_EQ(account(30, next.start), std::make_pair(m("400"), m("0")));
    EXPECT_EQ(account(31, next.start), std::make_pair(m("0"), m("120")));
    EXPECT_EQ(account(40, next.start), std::make_pair(m("7"), m("0")));
    // Parties are not its business.
    EXPECT_EQ(party(1001, next.start), std::make_pair(m("999"), m("0")));
}

TEST_F(CarryForwardTest, BalanceCarryForwardRefusesAnOpenYearBeforeWriting) {
    company().exec("UPDATE QEL0001 SET YRCLOSEDYN = 0");
    try {
        carryForwardNominalBalances(company(), year);
        FAIL() << "an open year was carried";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), "This financial year is not closed!");
    }
    EXPECT_EQ(account(30, next.start), std::make_pair(m("999"), m("0")));
}

} // namespace
