/*
 * Checks the trading and profit and loss account as text, from hand-written trial rows to the
 * finished grid. A test stores rows under a session, calls build, and compares grid cells, totals
 * and the returned outcome with amounts worked out by hand. The left pair of columns holds the
 * debit side and the right pair the credit side; the trading section comes first and its gross
 * result is carried into the section below. Some tests pass the outcome on, to the stored result
 * or to the print rows, so grid and outcome must come from the same build.
 */
#include "reports/final/ProfitLossAccount.h"

#include "StatementFixture.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;
using reports::engine::ReportGrid;

namespace {

// The number itself has no meaning here; PlSession + 1 serves as the other session whose rows and
// stored result must stay apart.
const qint64 PlSession = 41;

class ProfitLossAccountTest : public test::StatementTest {
protected:
    // With no arguments this builds the condensed view from the P&L rows of PlSession. Tests of
    // other rows must pass a source naming the mode or table they wrote to.
    ProfitLossOutcome build(bool condensed = true, StatementSwitches switches = {},
                            StatementSource source = StatementSource::workTrial(PlSession, "P&L")) {
        // Both grids are replaced before each build, so a test that builds twice, condensed and
        // then detailed, never reads lines left by the first.
        grid = emptyStatementGrid(12, ProfitLossPercents);
        totals = emptyStatementTotals(ProfitLossPercents);
        return BuildProfitLoss(company(), {source, condensed, from, to, switches, {}}, grid,
                               totals);
    }
    // Purchases (group 10) debit 1000 and sales (13) credit `sales`, both trading.
    void trading(const char *sales) {
        // Type 3 puts the purchases on the debit side and type 4 the sales on the credit side.
        // With sales of "1500" the gross profit is 500, with "800" there is a gross loss of 200.
        addTrialRows(PlSession, "P&L",
                     {{101, "Air fares", 10, "P10", "Purchases", 3, 1, "1000", "0"},
                      {201, "Ticket sales", 13, "S13", "Sales", 4, 1, "0", sales}});
    }
    // Width of the rules in a condensed account that has a purchase or sales group. Tests below
    // expect 50 when there is no such group, and 58 in a detailed account that has one.
    const QString rule = QString(52, '-');
    const QString doubleRule = QString(52, '=');
    const QDate from{2026, 4, 1};
    const QDate to{2026, 9, 30};
    ReportGrid grid;
    ReportGrid totals;
};

TEST_F(ProfitLossAccountTest, GrossProfitCarriedDownToTheNetProfit) {
    TARVIK_REQUIRE_DATABASE();
    trading("1500");
    // The trading flag is 0, so rent stays out of the gross profit and is charged below it.
    addTrialRows(PlSession, "P&L", {{301, "Rent", 20, "X20", "Expenses", 3, 0, "200", "0"}});
    // Another session's rows and this session's plain rows stay out.
    addTrialRows(PlSession + 1, "P&L", {{301, "Rent", 20, "X20", "Expenses", 3, 0, "999", "0"}});
    addTrialRows(PlSession, "", {{201, "Ticket sales", 13, "S13", "Sales", 4, 1, "0", "777"}});
    const ProfitLossOutcome out = build();
    // Row 3 makes the sides equal at 1000 + 500 = 1500. Row 7 brings the 500 down on the credit
    // side, and 500 - 200 rent leaves the 300 of row 9. Trailing blanks are part of the expected
    // text.
    EXPECT_EQ(lines(grid, 0, 9),
              (QStringList{"Particulars|Debit|Particulars|Credit",
                           "  Purchase Accounts||  Sales Accounts|",
                           "  Purchases|1000.00 |  Sales|1500.00  ", "  Gross Profit c/f|500.00 ||",
                           "|" + rule + "||" + rule, "|1500.00 ||1500.00 ",
                           "|" + doubleRule + "||" + doubleRule, "||  Gross Profit b/d|500.00  ",
                           "  Expenses|200.00  ||", "  Net Profit |300.00 ||"}));
    // The marker column and endRow must name the same row, because the print rows are cut off at
    // the marker.
    EXPECT_EQ(grid.text(9, EndMarkerColumn), "END");
    EXPECT_EQ(out.endRow, 9);
    EXPECT_TRUE(grid.cell(1, 0).italic && grid.cell(1, 0).bold && grid.cell(1, 3).italic);
    EXPECT_TRUE(grid.cell(3, 0).bold);
    EXPECT_EQ(grid.cell(3, 0).fore, reports::engine::colour::Red);
    EXPECT_FALSE(grid.cell(3, 1).bold);
    EXPECT_TRUE(grid.cell(5, 1).bold && grid.cell(9, 1).bold);
    // The labels total the lower section: 200 rent + 300 net profit on the left, 500 gross profit
    // on the right.
    EXPECT_EQ(out.debitLabel, "500.00");
    EXPECT_EQ(out.creditLabel, "500.00");
    EXPECT_EQ(totals.text(0, 0), core::CenterText("Total -----> ", 50));
    EXPECT_EQ(totals.text(0, 1), "500.00  ");
    EXPECT_EQ(totals.text(0, 4), "500.00  ");
    EXPECT_EQ(out.caption, "For the period 01/Apr/2026 to 30/Sep/2026");
    ASSERT_TRUE(out.result);
    EXPECT_TRUE(out.result->profit);
    EXPECT_EQ(out.result->amount, m("300"));

    // Two results are stored first, one for each session, with other amounts and dates. The third
    // write must replace the whole row of PlSession, dates included, and leave the neighbour
    // alone.
    WriteStoredResult(company(), PlSession, NetResult{false, m("5"), from, from});
    WriteStoredResult(company(), PlSession + 1, NetResult{false, m("7"), from, from});
    WriteStoredResult(company(), PlSession, out.result);
    const auto stored = ReadStoredResult(company(), PlSession);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->profit);
    EXPECT_EQ(stored->amount, m("300"));
    EXPECT_EQ(stored->from, from);
    EXPECT_EQ(stored->to, to);
    // One row for each session: the second write for PlSession did not add a third.
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM P_L").toInt(), 2);
}

TEST_F(ProfitLossAccountTest, GrossLossBroughtDownToTheNetLoss) {
    TARVIK_REQUIRE_DATABASE();
    trading("800");
    const ProfitLossOutcome out = build();
    // Purchases of 1000 exceed sales of 800, so the 200 balances the credit side and is brought
    // down as a debit. Nothing else follows, so the net loss is also 200.
    EXPECT_EQ(lines(grid, 2, 8),
              (QStringList{"  Purchases|1000.00 |  Sales|800.00  ", "||  Gross Loss c/o|200.00  ",
                           "|" + rule + "||" + rule, "|1000.00 ||1000.00 ",
                           "|" + doubleRule + "||" + doubleRule, "  Gross Loss b/f|200.00  ||",
                           "||  Net Loss |200.00 "}));
    // The marker goes on the last row either side used, so the print keeps the net loss.
    EXPECT_EQ(grid.text(8, EndMarkerColumn), "END");
    EXPECT_EQ(out.debitLabel, "200.00");
    ASSERT_TRUE(out.result);
    // A loss is told by the flag; the amount stays positive.
    EXPECT_FALSE(out.result->profit);
    EXPECT_EQ(out.result->amount, m("200"));
}

TEST_F(ProfitLossAccountTest, AmountRulesOfTheLines) {
    TARVIK_REQUIRE_DATABASE();
    // Without a purchase or sales group the trading section closes with two rules and the
    // profit and loss lines start below them.
    addTrialRows(PlSession, "P&L",
                 {{301, "Refund", 20, "X20", "Expenses", 3, 0, "0", "-50"},
                  {302, "Unused", 21, "X21", "Idle", 3, 0, "0", "0"},
                  {401, "Interest", 30, "Y30", "Income", 4, 0, "0", "100"}});
    ProfitLossOutcome out = build();
    // The refund of -50 stays on the debit side with its sign, so the net profit is 100 - (-50) =
    // 150 and both sides total 100. A group of zeros keeps its line in the condensed view but
    // shows no amount.
    EXPECT_EQ(lines(grid, 1, 7), (QStringList{"  Purchase Accounts||  Sales Accounts|", "|||",
                                              "|" + QString(50, '-') + "||" + QString(50, '-'),
                                              "|" + QString(50, '=') + "||" + QString(50, '='),
                                              "  Expenses|-50.00  |  Income|100.00  ", "  Idle|||",
                                              "  Net Profit |150.00 ||"}));
    EXPECT_EQ(out.result->amount, m("150"));
    EXPECT_EQ(totals.text(0, 1), "100.00  ");

    // The detailed view leaves out an account whose sums are both 0 and keeps the codes.
    out = build(false);
    // Account 302 has no amounts and is dropped, so the net profit moves up from row 7 to row 6.
    EXPECT_EQ(lines(grid, 5, 6),
              (QStringList{"  Refund|-50.00  |  Interest|100.00  ", "  Net Profit |150.00 ||"}));
    EXPECT_EQ(grid.text(5, LeftCodeColumn), "301");
    EXPECT_EQ(grid.text(5, RightCodeColumn), "401");
    EXPECT_FALSE(grid.cell(1, 0).italic); // no purchase or sales group: plain headings
}

TEST_F(ProfitLossAccountTest, OppositeBalancesOfPlainRowsCountAgainstTheirSide) {
    TARVIK_REQUIRE_DATABASE();
    addTrialRows(PlSession, "",
                 {{101, "Air fares", 10, "P10", "Purchases", 3, 1, "100", "0"},
                  {102, "Returns", 10, "P10", "Purchases", 3, 1, "0", "300"},
                  {201, "Ticket sales", 13, "S13", "Sales", 4, 1, "0", "100"}});
    // The source has to name the mode the rows were written with, since the default one reads P&L
    // rows.
    build(true, {}, StatementSource::workTrial(PlSession, ""));
    // The credit of 300 on a purchase account is shown with (-) and taken as -300, which makes the
    // gross profit 100 - (-300) = 400.
    EXPECT_EQ(line(grid, 2), "  Purchases|(-) 300.00 |  Sales|100.00  ");
    EXPECT_EQ(line(grid, 3), "  Gross Profit c/f|400.00 ||");
}

TEST_F(ProfitLossAccountTest, EqualTradingTotalsStartTheNextSectionBelowTheFurtherSide) {
    TARVIK_REQUIRE_DATABASE();
    addTrialRows(PlSession, "P&L",
                 {{101, "Air fares", 10, "P10", "Purchases", 3, 1, "1000", "0"},
                  {201, "Tickets", 13, "S13", "Sales", 4, 1, "0", "500"},
                  {202, "Hotels", 14, "S14", "Hotel sales", 4, 1, "0", "300"},
                  {203, "Cars", 15, "S15", "Car hire", 4, 1, "0", "200"},
                  {401, "Interest", 30, "Y30", "Income", 4, 0, "0", "50"}});
    const ProfitLossOutcome out = build();
    // Sales of 500 + 300 + 200 equal the purchases of 1000, so there is no gross line and no rule.
    // The credit side reaches row 4 and the debit side only row 2; after the blank row 5 both
    // sides go on at row 6.
    EXPECT_EQ(lines(grid, 2, 6), (QStringList{"  Purchases|1000.00 |  Sales|500.00  ",
                                              "||  Hotel sales|300.00  ", "||  Car hire|200.00  ",
                                              "|||", "  Net Profit |50.00 |  Income|50.00  "}));
    EXPECT_EQ(out.endRow, 6);
}

TEST_F(ProfitLossAccountTest, ANetResultOfZeroStoresNothing) {
    TARVIK_REQUIRE_DATABASE();
    trading("1500");
    addTrialRows(PlSession, "P&L", {{301, "Rent", 20, "X20", "Expenses", 3, 0, "500", "0"}});
    // An older profit is stored first, so that the end of the test can show it being removed.
    WriteStoredResult(company(), PlSession, NetResult{true, m("9"), from, to});
    const ProfitLossOutcome out = build();
    // 1500 - 1000 - 500 leaves 0: the outcome carries no result, and the expenses in row 8 remain
    // the last line without a net line below.
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.endRow, 8);
    EXPECT_EQ(line(grid, 8), "  Expenses|500.00  ||");
    // The labels show the account's own total, not the trading section's.
    EXPECT_EQ(out.debitLabel, "500.00");
    // Writing an empty result deletes the session's stored row, so an earlier profit does not
    // outlive an account that now comes to zero.
    WriteStoredResult(company(), PlSession, out.result);
    EXPECT_FALSE(ReadStoredResult(company(), PlSession));
}

TEST_F(ProfitLossAccountTest, AnEmptySourceShowsTheFixedLinesOnly) {
    TARVIK_REQUIRE_DATABASE();
    const ProfitLossOutcome out = build();
    // Without rows there is no caption or result and the labels are empty, while the totals grid
    // still shows 0.00.
    EXPECT_FALSE(out.caption);
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.debitLabel, "");
    EXPECT_EQ(out.endRow, 4);
    EXPECT_EQ(totals.text(0, 1), "0.00  ");
    EXPECT_EQ(line(grid, 5), "|||");
}

TEST_F(ProfitLossAccountTest, DetailedLinesCarryTheAccountsADoubleClickOpens) {
    TARVIK_REQUIRE_DATABASE();
    addTrialRows(PlSession, "P&L",
                 {{101, "Air fares", 10, "P10", "Purchases", 3, 1, "600", "0"},
                  {102, "Hotels", 10, "P10", "Purchases", 3, 1, "400", "0"},
                  {103, "Idle", 10, "P10", "Purchases", 3, 1, "0", "0"},
                  {201, "Ticket sales", 13, "S13", "Sales", 4, 1, "0", "1500"}});
    build(false);
    EXPECT_EQ(grid.text(2, 3), "  Ticket sales");
    EXPECT_EQ(grid.text(5, 1), QString(58, '-'));
    EXPECT_TRUE(grid.cell(1, 0).italic);
    // The order of the two purchase accounts is not part of this test, so the row of Hotels is
    // looked up.
    const int hotels = grid.text(2, 0) == "  Hotels" ? 2 : 3;
    // Columns 0 and 1 give the left account, and columns 2 to 4 the right one. A code of 0 means
    // no account: row 3 has nothing on its credit side, row 1 is a heading, row 4 the gross profit
    // and row 7 a double rule.
    const struct {
        int row, col;
        qint64 code;
    } cases[] = {{hotels, 0, 102}, {hotels, 1, 102}, {2, 2, 201}, {2, 4, 201},
                 {3, 4, 0},        {1, 0, 0},        {4, 0, 0},   {7, 3, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(accountCodeAt(grid, c.row, c.col), c.code) << c.row << "," << c.col;
}

TEST_F(ProfitLossAccountTest, InstantSwitches) {
    TARVIK_REQUIRE_DATABASE();
    // The session and mode arguments are not stored for INSTANT_TRIAL.
    addTrialRows(0, "",
                 {{101, "Air fares", 10, "P10", "Purchases", 3, 1, "1000", "0"},
                  {102, "Air fares", 10, "P10", "Purchases", 3, 1, "0", "200"},
                  {201, "Ticket sales", 13, "S13", "Sales", 4, 1, "0", "1500"},
                  {301, "Visa fees", 20, "X20", "Expenses", 3, 0, "0", "0"}},
                 "INSTANT_TRIAL");
    const StatementSource instant = StatementSource::instantTrial();
    // Accounts 101 and 102 share a group, with 1000 debit and 200 credit. Without switches the
    // line shows 1000 + 200 = 1200.
    build(true, {}, instant);
    EXPECT_EQ(grid.text(2, 1), "1200.00 "); // the sum of both sides
    ProfitLossOutcome out = build(true, StatementSwitches::instant(), instant);
    EXPECT_EQ(grid.text(2, 1), "1000.00 "); // its own side only
    EXPECT_EQ(out.caption, "As On " + platform::dates::toDisplay(year.start));

    build(false, StatementSwitches::instant(), instant);
    // Accounts of one name in one group come out as one line; a line of zeros is listed.
    EXPECT_EQ(line(grid, 2), "Air fares  |1000.00 |Ticket sales  |1500.00  ");
    EXPECT_EQ(line(grid, 3), "  Gross Profit c/f|500.00 ||");
    EXPECT_EQ(line(grid, 8), "Visa fees  |||");
    // A line may now stand for two accounts, as Air fares does for 101 and 102, and no row carries
    // a code. Row 0 holds the column headings.
    for (int r = 1; r < grid.rows(); ++r)
        EXPECT_TRUE(grid.text(r, LeftCodeColumn).isEmpty() &&
                    grid.text(r, RightCodeColumn).isEmpty());
}

TEST_F(ProfitLossAccountTest, PrintRowsEndWithTheMarkedRowAndTheTotals) {
    TARVIK_REQUIRE_DATABASE();
    trading("800");
    const ProfitLossOutcome out = build();
    const auto rows = profitLossPrintRows(grid, out.debitLabel, out.creditLabel,
                                          {"Tarvik Travel", "1 High Street", to});
    // Grid rows 1 to 8 without the heading row, then three rows with just the company's name and
    // address, then the rule, totals and double rule.
    ASSERT_EQ(rows.size(), 8u + 3 + 3);
    EXPECT_EQ(rows[0],
              (QVariantList{"Purchase Accounts", "", "Sales Accounts", "", "Tarvik Travel",
                            "1 High Street", "Trading, Profit & Loss A/c", " As On 30/Sep/2026"}));
    // Print row 7 is grid row 8, the one marked END.
    EXPECT_EQ(rows[7][2], "Net Loss");
    EXPECT_EQ(rows[7][3], "200.00");
    for (int i = 8; i < 11; ++i) {
        EXPECT_EQ(rows[i][4], "Tarvik Travel");
        EXPECT_EQ(rows[i][5], "1 High Street");
        EXPECT_TRUE(rows[i][0].isNull() && rows[i][6].isNull());
    }
    EXPECT_EQ(rows[11][1], QString(50, '-'));
    EXPECT_EQ(rows[12][0], core::RightAlignText("Total...", 50));
    EXPECT_EQ(rows[12][1], "200.00");
    EXPECT_EQ(rows[12][3], "200.00");
    EXPECT_EQ(rows[13][3], QString(50, '='));
}

} // namespace
