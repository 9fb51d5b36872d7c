/*
 * Checks how UpdateTrialBalance fills GEN_TRIAL with a row per account, for the plain trial
 * balance (empty mode) and for the profit and loss mode. Each test writes postings through the
 * fixture, builds for a session number of its choice and reads the rows back as short strings.
 * Session and mode together mark a set of rows, so a build has to come before the matching read,
 * and a second build of the same pair replaces the first.
 */
#include "reports/final/TrialBalanceWork.h"

#include "FinalAccountsFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;

namespace {

class TrialBalanceWorkTest : public test::FinalAccountsTest {
protected:
    // "code:INDEBIT/INCREDIT" per row in SLNO order.
    QStringList rows(qint64 session, const QString &mode) {
        QStringList out;
        // Both filters are needed: one session can hold rows of both modes at once, and other
        // sessions share the table.
        for (const auto &r : company().rows(
                 "SELECT SLNO, NACCUSRCODE, INDEBIT, INCREDIT FROM GEN_TRIAL WHERE SESSIONID = ? "
                 "AND BUILDMODE = ? ORDER BY SLNO",
                 {session, mode}))
            out << QStringLiteral("%1 %2:%3/%4")
                       .arg(r.integer("SLNO"))
                       .arg(r.text("NACCUSRCODE"), r.money("INDEBIT").toString(2),
                            r.money("INCREDIT").toString(2));
        return out;
    }
    // The period is the whole year; tests that need a shorter one call UpdateTrialBalance
    // themselves. The result is the number of rows written.
    qint64 build(const QString &mode, qint64 session, const QString &pc = {}) {
        return UpdateTrialBalance(company(), year, {mode, year.start, year.end, pc}, session);
    }
};

TEST_F(TrialBalanceWorkTest, SignRulesOfTheTwoModes) {
    TARVIK_REQUIRE_DATABASE();
    // Sales (income): debits 150, credits 100. Rent (expense): debits 100, credits 150.
    post(1, QDate(2026, 5, 1), 30, 1, "150");
    post(2, QDate(2026, 5, 2), 1, 30, "100");
    post(3, QDate(2026, 6, 1), 40, 1, "100");
    post(4, QDate(2026, 6, 2), 20, 40, "150");
    // Cash has debits of 100 and credits of 250, so 150 stands in credit. Rent has 50 more credit
    // than debit, the unusual side for an expense: this mode keeps the excess in the credit column
    // but negates it. Sales mirrors this with -50 in debit.
    EXPECT_EQ(build(ProfitAndLossMode, 9), 4);
    // User codes in text order: CASH, LOAN, RENT, SAL.
    EXPECT_EQ(rows(9, "P&L"), (QStringList{"1 CASH:0.00/150.00", "2 LOAN:150.00/0.00",
                                           "3 RENT:0.00/-50.00", "4 SAL:-50.00/0.00"}));
    // The plain mode puts the same excesses in the same columns as positive figures.
    build("", 9);
    EXPECT_EQ(rows(9, ""), (QStringList{"1 CASH:0.00/150.00", "2 LOAN:150.00/0.00",
                                        "3 RENT:0.00/50.00", "4 SAL:50.00/0.00"}));
    const auto r = company().row("SELECT * FROM GEN_TRIAL WHERE NACCODE = 40 AND BUILDMODE = ''");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text("INDESC"), "2026");
    EXPECT_EQ(r->text("NANAME"), "Rent's office");
    EXPECT_EQ(r->text("ACGRPNAME"), "Rent's");
    EXPECT_EQ(r->integer("TYPEOFGRP"), 3);
    EXPECT_EQ(r->date("INDATEB"), year.start);
    EXPECT_EQ(r->date("INDATEC"), year.start);

    // The pure rules, edge by edge.
    const auto m2 = [](const char *t) { return platform::Money::parse(t); };
    const auto a = trialAmounts(m2("10"), m2("10"), 4, true);
    EXPECT_TRUE(a.debit.isZero() && a.credit.isZero());
    EXPECT_EQ(trialAmounts(m2("1"), m2("3"), 1, true).credit, m2("2")); // asset, credit excess
}

TEST_F(TrialBalanceWorkTest, PlainModeIsAsAtTheReportDateWithTheOpening) {
    TARVIK_REQUIRE_DATABASE();
    addNominalRow(1, year.start, "500", "0");
    addNominalRow(20, year.start, "0", "500");
    post(1, QDate(2026, 5, 1), 1, 30, "70");
    post(2, QDate(2026, 11, 1), 1, 30, "30");
    // The copied year ends the report on 30 June, so Cash is the opening 500 plus May's 70, and
    // November's 30 stays out. Rent has no movement and still gets a row.
    core::YearContext y = year;
    y.reportTo = QDate(2026, 6, 30);
    UpdateTrialBalance(company(), y, {}, 3);
    EXPECT_EQ(rows(3, ""), (QStringList{"1 CASH:570.00/0.00", "2 LOAN:0.00/500.00",
                                        "3 RENT:0.00/0.00", "4 SAL:0.00/70.00"}));
}

TEST_F(TrialBalanceWorkTest, ProfitCentreAndPeriod) {
    TARVIK_REQUIRE_DATABASE();
    post(1, QDate(2026, 5, 1), 1, 30, "70", "PC1");
    post(2, QDate(2026, 5, 1), 1, 30, "30", "PC2");
    post(3, QDate(2026, 9, 1), 1, 30, "5", "PC1");
    UpdateTrialBalance(company(), year,
                       {ProfitAndLossMode, QDate(2026, 4, 1), QDate(2026, 8, 31), "PC1"}, 1);
    EXPECT_EQ(rows(1, "P&L").at(3), "4 SAL:0.00/70.00");
    // The whole year now counts: 70 + 30 + 5 = 105. The build before it stopped in August and took
    // PC1 alone, which left 70.
    build(ProfitAndLossMode, 1); // empty profit centre: all of them
    EXPECT_EQ(rows(1, "P&L").at(3), "4 SAL:0.00/105.00");
    build(ProfitAndLossMode, 1, "NONE");
    EXPECT_EQ(rows(1, "P&L").at(3), "4 SAL:0.00/0.00");
}

TEST_F(TrialBalanceWorkTest, OrderNullsAndAnEmptyChart) {
    TARVIK_REQUIRE_DATABASE();
    addGroup(505, "G-X", "No type", QVariant(), QVariant());
    addAccount(50, 505, "10", "Ten");
    addAccount(51, 505, "9", "Nine");
    addAccount(52, 999, "ORPH", "Group missing");
    build("", 4);
    // Text order: "10" before "9"; the account without a group has no row.
    EXPECT_EQ(rows(4, "").mid(0, 2), (QStringList{"1 10:0.00/0.00", "2 9:0.00/0.00"}));
    EXPECT_EQ(rows(4, "").size(), 6);
    const auto r = company().row("SELECT TYPEOFGRP, GROSSPRFTYN FROM GEN_TRIAL WHERE NACCODE = 50");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isNull("TYPEOFGRP"));
    EXPECT_TRUE(r->isNull("GROSSPRFTYN"));

    // With the chart emptied the build returns 0 and must also clear the six rows of the build
    // before.
    company().exec("DELETE FROM QEL0011");
    EXPECT_EQ(build("", 4), 0);
    EXPECT_TRUE(rows(4, "").isEmpty());
}

// Two users (two sessions) build the profit and loss account at once: each keeps its own rows.
TEST_F(TrialBalanceWorkTest, TwoSessionsKeepTheirOwnRows) {
    TARVIK_REQUIRE_DATABASE();
    post(1, QDate(2026, 5, 1), 1, 30, "70", "PC1");
    post(2, QDate(2026, 5, 1), 1, 30, "30", "PC2");
    const platform::Db other = db().openCompanyAgain("second-user");
    UpdateTrialBalance(company(), year, {ProfitAndLossMode, year.start, year.end, "PC1"}, 1);
    UpdateTrialBalance(other, year, {ProfitAndLossMode, year.start, year.end, "PC2"}, 2);
    // A plain build in session 1 must not remove that session's profit and loss rows, which are
    // read next.
    build("", 1);
    EXPECT_EQ(rows(1, "P&L").at(3), "4 SAL:0.00/70.00");
    EXPECT_EQ(rows(2, "P&L").at(3), "4 SAL:0.00/30.00");
    EXPECT_EQ(rows(1, "").size(), 4);
    EXPECT_TRUE(rows(2, "").isEmpty());
}

} // namespace
