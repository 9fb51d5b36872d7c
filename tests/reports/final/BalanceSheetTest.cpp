/*
 * Checks the balance sheet from rows in a trial table through to the finished grid, the totals row
 * and the returned outcome. As a rule a test inserts rows, calls build and compares the grid as
 * text; build leaves its result in two fixture members, so a reading belongs to the latest build.
 * The last test starts a step earlier: it posts vouchers, lets the refresh compute and store the
 * net result, and feeds that stored result into the sheet.
 */
#include "reports/final/BalanceSheet.h"

#include "StatementFixture.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;
using reports::engine::ReportGrid;

namespace {

const qint64 SheetSession = 42;

// The net result is handed to build rather than derived from the rows, so the same rows can be
// paired with a profit, a loss, a zero or no result at all.
class BalanceSheetTest : public test::StatementTest {
protected:
    BalanceSheetOutcome build(const std::optional<NetResult> &stored, bool condensed = true,
                              StatementSwitches switches = {},
                              StatementSource source = StatementSource::workTrial(SheetSession, "")) {
        // Both grids are made anew on each call; otherwise a loop over several cases would find
        // rows of the previous sheet.
        grid = emptyStatementGrid(12, BalanceSheetPercents);
        totals = emptyStatementTotals(BalanceSheetPercents);
        return BuildBalanceSheet(company(), {source, condensed, switches}, stored, grid, totals);
    }
    static NetResult profit(const char *amount) { return {true, m(amount), {}, {}}; }
    static NetResult loss(const char *amount) { return {false, m(amount), {}, {}}; }
    // Three liability groups and five asset groups, in user-code order.
    void chart() {
        // The type after the group name decides the side: 2 goes to the left, 1 to the right. Rent
        // is of type 3 and must appear on neither; its 999 would show up in the totals. Overdraft
        // and Deposits hold balances against their side and so print with (-).
        addTrialRows(SheetSession, "",
                     {{21, "Capital", 2, "L1", "Capital", 2, 0, "0", "1000"},
                      {22, "Overdraft", 3, "L2", "Loans", 2, 0, "250", "0"},
                      {23, "Creditors", 4, "L3", "Creditors", 2, 0, "0", "0"},
                      {11, "Cash", 5, "A1", "Cash", 1, 0, "700", "0"},
                      {12, "Bank", 6, "A2", "Bank", 1, 0, "0", "0"},
                      {13, "Debtors", 7, "A3", "Debtors", 1, 0, "300", "0"},
                      {14, "Deposits", 8, "A4", "Deposits", 1, 0, "0", "50"},
                      {15, "Stock", 9, "A5", "Stock", 1, 0, "100", "0"},
                      {31, "Rent", 30, "X30", "Expenses", 3, 0, "999", "0"}});
    }
    ReportGrid grid;
    ReportGrid totals;
};

TEST_F(BalanceSheetTest, CondensedSidesAndTheNetLine) {
    TARVIK_REQUIRE_DATABASE();
    chart();
    const BalanceSheetOutcome out = build(profit("200"));
    EXPECT_EQ(lines(grid, 0, 6),
              (QStringList{"L i a b i l i t i e s|Amount|A s s e t s|Amount",
                           "Capital|1000.00  |Cash|700.00    ", "Loans|(-) 250.00  |Bank|",
                           "Creditors||Debtors|300.00    ", "||Deposits|(-) 50.00    ",
                           "Net Profit |200.00  |Stock|100.00    ", "|||"}));
    EXPECT_TRUE(grid.cell(5, 0).bold);
    EXPECT_EQ(grid.cell(5, 0).fore, reports::engine::colour::Red);
    // Liabilities are 1000 - 250 = 750 and assets 700 + 300 - 50 + 100 = 1050. The profit of 200
    // is not part of the 750, while the totals row prints 1050.00 on both sides.
    EXPECT_EQ(out.liabilities, m("750"));
    EXPECT_EQ(out.assets, m("1050"));
    EXPECT_EQ(totals.text(0, 1), "1050.00 ");
    EXPECT_EQ(totals.text(0, 4), "1050.00   ");
    EXPECT_EQ(totals.text(0, 3), core::CenterText("Total -----> ", 50));
    EXPECT_EQ(out.caption, "As On " + platform::dates::toDisplay(year.start));
}

TEST_F(BalanceSheetTest, NetLineOfTheStoredResult) {
    TARVIK_REQUIRE_DATABASE();
    chart();
    // "row,col:label|amount" of every net line.
    const auto netLines = [this] {
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r)
            for (int col : {0, 3})
                if (grid.text(r, col).contains("Net"))
                    out << QStringLiteral("%1,%2:%3|%4")
                               .arg(r)
                               .arg(col)
                               .arg(grid.text(r, col), grid.text(r, col + 1));
        return out;
    };
    // The net line stands two rows below the last entry of its own side, profit left and loss
    // right. Condensed, the five asset groups end in row 5, so the loss is in row 7. Detailed,
    // each group takes a heading and one account: assets end in row 10 and put the loss in row 12,
    // liabilities end in row 6 and put the profit in row 8.
    const struct {
        std::optional<NetResult> stored;
        bool condensed;
        QStringList expected;
    } cases[] = {{loss("80"), true, {"7,3:Net Loss |80.00    "}},
                 {loss("80"), false, {"12,3: Net Loss |80.00    "}},
                 {profit("200"), false, {"8,0: Net Profit |200.00  "}},
                 {profit("0"), true, {}},
                 {loss("0"), true, {}},
                 {std::nullopt, true, {}}};
    for (const auto &c : cases) {
        const BalanceSheetOutcome out = build(c.stored, c.condensed);
        EXPECT_EQ(netLines(), c.expected);
        // The net line enters neither total.
        EXPECT_EQ(out.assets, m("1050"));
    }
}

TEST_F(BalanceSheetTest, DetailedAccountsUnderTheirGroupHeadings) {
    TARVIK_REQUIRE_DATABASE();
    addTrialRows(SheetSession, "",
                 {{21, "Capital", 2, "L1", "Capital", 2, 0, "0", "1000"},
                  {22, "Overdraft", 3, "L2", "Loans", 2, 0, "250", "0"},
                  {11, "Cash", 5, "A1", "Cash", 1, 0, "700", "0"},
                  {12, "Petty cash", 5, "A1", "Cash", 1, 0, "0", "20"}});
    const BalanceSheetOutcome out = build(profit("30"), false);
    EXPECT_EQ(lines(grid, 1, 6),
              (QStringList{"Capital||Cash|", "  Capital|1000.00  |   Cash|700.00    ",
                           "Loans||   Petty cash|(-) 20.00    ", "  Overdraft|(-) 250.00  ||",
                           "|||", " Net Profit |30.00  ||"}));
    EXPECT_TRUE(grid.cell(1, 0).bold && grid.cell(1, 3).bold);
    EXPECT_EQ(out.liabilities, m("750"));
    EXPECT_EQ(out.assets, m("680"));
    // The name and the amount cell of an account row both lead to its code. Headings, such as row
    // 3 on the left, and blank cells give 0.
    const struct {
        int row, col;
        qint64 code;
    } cases[] = {{2, 0, 21}, {2, 1, 21}, {2, 3, 11}, {3, 4, 12},
                 {3, 0, 0},  {4, 4, 0},  {1, 0, 0},  {5, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(accountCodeAt(grid, c.row, c.col), c.code) << c.row << "," << c.col;
}

TEST_F(BalanceSheetTest, InstantFormatsAndNoCodes) {
    TARVIK_REQUIRE_DATABASE();
    addTrialRows(0, "",
                 {{21, "Capital", 2, "L1", "Capital", 2, 0, "0", "1000"},
                  {11, "Cash", 5, "A1", "Cash", 1, 0, "1200", "0"}},
                 "INSTANT_TRIAL");
    build(profit("200"), false, StatementSwitches::instant(), StatementSource::instantTrial());
    // In the instant form asset amounts end in two spaces, not in the four of the session sheets.
    // Capital 1000 plus profit 200 equals the cash of 1200, so both totals agree.
    EXPECT_EQ(line(grid, 2), "  Capital|1000.00  |   Cash|1200.00  ");
    EXPECT_TRUE(grid.text(2, LeftCodeColumn).isEmpty());
    EXPECT_EQ(totals.text(0, 1), "1200.00  ");
    EXPECT_EQ(totals.text(0, 4), "1200.00  ");
}

TEST_F(BalanceSheetTest, AnEmptySheetWritesNoNetLine) {
    TARVIK_REQUIRE_DATABASE();
    // A profit of 50 is handed in, yet without any rows it is not written and the caption stays
    // unset.
    const BalanceSheetOutcome out = build(profit("50"));
    EXPECT_FALSE(out.caption);
    EXPECT_EQ(lines(grid, 1, 3), (QStringList{"|||", "|||", "|||"}));
    EXPECT_EQ(totals.text(0, 1), "0.00 ");
}

TEST_F(BalanceSheetTest, RefreshStoresTheNetResultOfTheBalancesAsAtTheReportDate) {
    TARVIK_REQUIRE_DATABASE();
    // Cash 501 (asset), loan 502 (liability), sales 503 (income), rent 504 (expense).
    addGroup(505, "G-EY", "More expenses", 3, 0);
    addAccount(41, 505, "RENT2", "Rent refunds");
    post(1, QDate(2026, 5, 1), 1, 20, "1000");  // borrow
    post(2, QDate(2026, 5, 2), 1, 30, "700");   // sell
    post(3, QDate(2026, 5, 3), 40, 1, "200");   // rent
    post(4, QDate(2026, 5, 4), 1, 41, "30");    // a refund: credit balance of an expense
    post(5, QDate(2026, 12, 1), 1, 30, "5000"); // after the report date
    // The P&L rows of one profit centre are left as they are.
    addTrialRows(SheetSession, "P&L", {{30, "Sales", 503, "G-IN", "Sales", 4, 1, "0", "1"}});
    // The report ends on 30 September, so the December sale of 5000 must not count. The profit is
    // 700 - 200 + 30 = 530, the refund counting in its favour.
    core::YearContext y = year;
    y.reportTo = QDate(2026, 9, 30);
    const auto result = RefreshBalanceSheetRows(company(), y, SheetSession);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->profit);
    EXPECT_EQ(result->amount, m("530"));
    EXPECT_EQ(result->from, year.start);
    EXPECT_EQ(result->to, y.reportTo);
    const auto stored = ReadStoredResult(company(), SheetSession);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->amount, m("530"));
    EXPECT_EQ(company()
                  .scalar("SELECT COUNT(*) FROM GEN_TRIAL WHERE SESSIONID = ? AND "
                          "BUILDMODE = 'P&L'",
                          {SheetSession})
                  .toInt(),
              1);

    const BalanceSheetOutcome out = build(stored);
    EXPECT_EQ(out.assets, m("1530"));
    // Cash is 1000 + 700 - 200 + 30 = 1530 and the loan is 1000, so the two sides meet once the
    // stored 530 is added.
    EXPECT_EQ(out.liabilities + stored->amount, out.assets);
}

} // namespace
