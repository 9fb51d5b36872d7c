/*
 * Checks the month-wise profit and loss from the splitting of a year into twelve periods to the
 * rows and parameters handed to the report. Vouchers are posted against cash, the detailed or
 * condensed grid is built from them, and cells are read back by row label. In the grid, column 0
 * holds the label and columns 1 to 12 the months, while a marker column ties a line to its printed
 * row. Amounts that lower the profit appear in brackets.
 */
#include "reports/final/MonthWiseProfitLoss.h"

#include "FinalAccountsFixture.h"
#include "reports/engine/ReportGrid.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;
using reports::engine::ReportGrid;

namespace {

// Each period starts on the day after the previous one ended, so no day is lost or counted twice.
// From 31 January, one month on is 28 February, so the first period ends on the 27th and the
// second runs from 28 February to 27 March.
TEST(MonthPeriodsTest, ChainsFromTheYearStart) {
    const struct {
        QDate start;
        int month; // 1..12
        QDate from, to;
    } cases[] = {
        {QDate(2026, 4, 1), 1, QDate(2026, 4, 1), QDate(2026, 4, 30)},
        {QDate(2026, 4, 1), 11, QDate(2027, 2, 1), QDate(2027, 2, 28)},
        {QDate(2026, 4, 1), 12, QDate(2027, 3, 1), QDate(2027, 3, 31)},
        // A month that lacks the day ends the period early, and the next one starts from there.
        {QDate(2027, 1, 31), 1, QDate(2027, 1, 31), QDate(2027, 2, 27)},
        {QDate(2027, 1, 31), 2, QDate(2027, 2, 28), QDate(2027, 3, 27)},
        {QDate(2026, 4, 15), 1, QDate(2026, 4, 15), QDate(2026, 5, 14)},
        {QDate(2026, 4, 15), 12, QDate(2027, 3, 15), QDate(2027, 4, 14)},
    };
    for (const auto &c : cases) {
        // The table counts months from 1, the periods from 0.
        const auto p = monthPeriods(c.start)[c.month - 1];
        EXPECT_EQ(p.from, c.from) << c.start.toString().toStdString() << " month " << c.month;
        EXPECT_EQ(p.to, c.to) << c.start.toString().toStdString() << " month " << c.month;
    }
}

class MonthWiseTest : public test::FinalAccountsTest {
protected:
    void SetUp() override {
        FinalAccountsTest::SetUp();
        // A skip inside the base SetUp ends just that call. Without this check the code below
        // would go on to add groups in a test that is already skipped.
        if (IsSkipped())
            return;
        // Type 4 marks income and type 3 expense; trading 1 places a group above the gross result
        // and 0 below it. Group 3 has no section of its own and is counted with the overheads.
        const struct {
            qint64 code;
            const char *name;
            int type, trading;
        } groups[] = {{13, "Sales", 4, 1},           {14, "Direct Income", 4, 1},
                      {10, "Purchases", 3, 1},       {11, "Direct Expenses", 3, 1},
                      {15, "Indirect Income", 4, 0}, {12, "Overheads", 3, 0},
                      {3, "Other Expenses", 3, 0}};
        for (const auto &g : groups)
            addGroup(g.code, qPrintable(QStringLiteral("G%1").arg(g.code)), g.name, g.type,
                     g.trading);
        // Groups 14 and 11 get no account, so their sections stay empty throughout.
        addAccount(130, 13, "TKS", "Ticket sales");
        addAccount(100, 10, "PUR", "Air fares");
        addAccount(150, 15, "INT", "Interest");
        addAccount(120, 12, "RNT", "Rent");
        addAccount(103, 3, "BNK", "Bank's charges");
    }
    // Credit the account (income) or debit it (expense) against cash.
    void credit(qint64 account, const QDate &d, const char *amount) {
        // Raising the counter first gives each posting its own voucher number, starting at 1.
        // Account 1 is cash and takes the other side.
        post(++vrno, d, 1, account, amount);
    }
    void debit(qint64 account, const QDate &d, const char *amount) {
        post(++vrno, d, account, 1, amount);
    }
    // The search skips the header row and wants the whole label, so "OVERHEADS" does not stop at
    // "TOTAL OVERHEADS". It returns the first match, or -1 when the label is absent.
    static int rowOf(const ReportGrid &g, const QString &label) {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, 0) == label)
                return r;
        return -1;
    }
    static QStringList months(const ReportGrid &g, int row, int count = 12) {
        QStringList out;
        for (int m = 1; m <= count; ++m)
            out << g.text(row, m);
        return out;
    }
    qint64 vrno = 0;
};

TEST_F(MonthWiseTest, DetailedLinesShowEachAccountsMonths) {
    credit(130, QDate(2026, 4, 10), "1000.00");
    debit(130, QDate(2026, 4, 20), "150.00");
    debit(100, QDate(2026, 4, 5), "400.00");
    debit(100, QDate(2026, 5, 5), "250.00");
    const ReportGrid g = BuildMonthWiseDetails(company(), year).grid;

    EXPECT_EQ(g.text(0, 0), QStringLiteral("Particulars") + QString(34, QLatin1Char(' ')));
    EXPECT_EQ(months(g, 0), QString("Apr May Jun Jul Aug Sep Oct Nov Dec Jan Feb Mar").split(' '));
    const int sales = rowOf(g, "Ticket sales");
    ASSERT_GT(sales, 0);
    // April nets the refund against the sales: 1000.00 - 150.00 = 850.00. A month without postings
    // stays empty and does not show 0.00.
    EXPECT_EQ(g.text(sales, 1), "850.00");
    EXPECT_EQ(g.text(sales, 2), "");
    EXPECT_EQ(g.text(sales, MonthWiseCodeColumn), "130");
    // An account's line carries its own row number as marker, while total lines carry letters.
    EXPECT_EQ(g.text(sales, MonthWiseMarkerColumn), QString::number(sales));
    const int purchases = rowOf(g, "Air fares");
    ASSERT_GT(purchases, sales);
    // An expense is shown in brackets and in red; the income line has no colour set at all.
    EXPECT_EQ(g.text(purchases, 1), "(400.00)");
    EXPECT_EQ(g.cell(purchases, 1).fore.value_or(0), reports::engine::colour::Red);
    EXPECT_FALSE(g.cell(sales, 1).fore.has_value());
    const int gross = rowOf(g, "GROSS PROFIT/LOSS");
    // April is 850.00 - 400.00 = 450.00, May has just the 250.00 of purchases, and June has
    // nothing to show.
    EXPECT_EQ(months(g, gross, 3), QStringList({"450.00", "(250.00)", ""}));
    EXPECT_TRUE(g.cell(gross, 5).bold);
    EXPECT_EQ(g.text(gross, MonthWiseMarkerColumn), "B");
    EXPECT_EQ(g.text(gross - 1, 1), QString(50, '-'));
    EXPECT_EQ(g.text(gross + 1, 1), QString(50, '='));
    EXPECT_EQ(g.text(gross + 2, MonthWiseMarkerColumn), "BL");
}

TEST_F(MonthWiseTest, AnAccountWhoseYearAddsUpToZeroLeavesTheListButNotTheTotals) {
    // The two postings cancel out over the year, so the account's line is dropped. The months
    // still count, and the section total must show 500.00 in May and (500.00) in June.
    credit(120, QDate(2026, 5, 3), "500.00");
    debit(120, QDate(2026, 6, 3), "500.00");
    const ReportGrid g = BuildMonthWiseDetails(company(), year).grid;
    EXPECT_EQ(rowOf(g, "Rent"), -1);
    const int total = rowOf(g, "TOTAL OVERHEADS");
    EXPECT_EQ(months(g, total, 3), QStringList({"", "500.00", "(500.00)"}));
}

TEST_F(MonthWiseTest, NetResultCarriesTheShownFigures) {
    credit(130, QDate(2026, 4, 2), "100.00");
    debit(100, QDate(2026, 5, 2), "300.00");
    credit(130, QDate(2026, 6, 2), "50.00");
    for (bool condensed : {true, false}) {
        const ReportGrid g = condensed ? BuildMonthWiseSummary(company(), year).grid
                                       : BuildMonthWiseDetails(company(), year).grid;
        const int bd = rowOf(g, "NET PROFIT/LOSS B/D");
        ASSERT_GT(bd, 0);
        // The three rows are the balance brought forward, the month's own result and the balance
        // carried on. April gives 0.00 + 100.00 = 100.00, May 100.00 - 300.00 = (200.00) and June
        // (200.00) + 50.00 = (150.00). July opens with that (150.00), and its own result is
        // written as 0.00, not left empty.
        EXPECT_EQ(months(g, bd, 4), QStringList({"0.00", "100.00", "(200.00)", "(150.00)"}));
        EXPECT_EQ(months(g, bd + 1, 4), QStringList({"100.00", "(300.00)", "50.00", "0.00"}));
        EXPECT_EQ(months(g, bd + 2, 4),
                  QStringList({"100.00", "(200.00)", "(150.00)", "(150.00)"}));
        // Nothing is posted after June, so the balance runs unchanged to March.
        EXPECT_EQ(g.text(bd + 2, 12), "(150.00)"); // the year's result
        EXPECT_TRUE(g.cell(bd + 2, 12).bold);
        EXPECT_EQ(g.text(bd + 3, 12), QString(50, '='));
    }
}

TEST_F(MonthWiseTest, CondensedViewSumsSectionsAndGroupThreeCountsInBothViews) {
    credit(130, QDate(2026, 4, 2), "1000.00");
    credit(150, QDate(2026, 4, 3), "40.00");
    debit(120, QDate(2026, 4, 4), "200.00");
    debit(103, QDate(2026, 4, 5), "70.00");
    const MonthWiseBuild summary = BuildMonthWiseSummary(company(), year);
    const ReportGrid &g = summary.grid;
    // The overheads are 200.00 + 70.00 = 270.00, the second amount coming from group 3. Against
    // 40.00 of income that leaves (230.00), and 1000.00 - 230.00 = 770.00. The row numbers are
    // fixed positions of the condensed layout.
    const struct {
        int row;
        const char *label, *april, *marker;
    } rows[] = {{1, "SALES", "1000.00", "1"},
                {2, "DIRECT INCOME", "", "2"},
                {3, "PURCHASES", "", "3"},
                {4, "DIRECT EXPENSE", "", "4"},
                {6, "GROSS PROFIT/LOSS", "1000.00", "B"},
                {9, "INDIRECT INCOME", "40.00", "9"},
                {10, "OVERHEADS", "(270.00)", "10"},
                {12, "NET INCOME/OVERHEADS", "(230.00)", "B"},
                {17, "NET PROFIT/LOSS", "770.00", "B"}};
    for (const auto &r : rows) {
        EXPECT_EQ(g.text(r.row, 0), r.label);
        EXPECT_EQ(g.text(r.row, 1), r.april) << r.label;
        EXPECT_EQ(g.text(r.row, MonthWiseMarkerColumn), r.marker) << r.label;
    }
    EXPECT_EQ(summary.printRows, 21);
    // The detailed view lists the group-3 account among the overheads and ends on the same result.
    const ReportGrid d = BuildMonthWiseDetails(company(), year).grid;
    const int charges = rowOf(d, "Bank's charges");
    // The account must come after the section's heading, since its group has no heading of its
    // own.
    EXPECT_GT(charges, rowOf(d, "OVERHEADS"));
    EXPECT_EQ(d.text(charges, 1), "(70.00)");
    EXPECT_EQ(d.text(rowOf(d, "NET PROFIT/LOSS"), 1), "770.00");
    EXPECT_EQ(d.text(rowOf(d, "TOTAL OVERHEADS"), 1), "(270.00)");
}

TEST_F(MonthWiseTest, PrintRowsFollowTheMarkers) {
    addAccount(131, 13, "SAL2", "O'Brien's tours");
    credit(131, QDate(2026, 4, 2), "10.00");
    const MonthWiseBuild b = BuildMonthWiseSummary(company(), year);
    const auto rows = monthWisePrintRows(b.grid, b.printRows);
    QList<int> slnos;
    for (const auto &r : rows) {
        slnos << r.at(0).toInt();
        // The first two columns both repeat the grid's row number.
        EXPECT_EQ(r.at(1).toInt(), r.at(0).toInt());
        ASSERT_EQ(r.size(), MonthWisePrintColumns.size());
    }
    // Row numbers are kept from the grid and not closed up, so the gaps at 5, 7, 11, 13 and 15 are
    // expected.
    EXPECT_EQ(slnos, QList<int>({1, 2, 3, 4, 6, 8, 9, 10, 12, 14, 16, 17, 18}));
    EXPECT_EQ(rows[0].at(2).toString(), "SALES");
    EXPECT_EQ(rows[0].at(3).toString(), "10.00");
    EXPECT_EQ(rows[0].at(15).toString(), "1");
    // Row 8 is printed as a spacer: it has its numbers, but label, months and last column are
    // empty. It sits at index 5 because row 5 and row 7 are left out before it.
    const QVariantList &blank = rows[5]; // row 8
    for (int c = 2; c < blank.size(); ++c)
        EXPECT_EQ(blank.at(c).toString(), "") << c;

    // The detailed print keeps the account's name as it is.
    const MonthWiseBuild d = BuildMonthWiseDetails(company(), year);
    // Session 77 is a number picked for this test, so its rows can be counted apart from others in
    // the table.
    WriteMonthWisePrint(company(), 77, d.grid, d.printRows);
    WriteMonthWisePrint(company(), 77, d.grid, d.printRows); // replaces, never adds
    // Head holds the grid's row number as text, which is how the account's line is found again.
    EXPECT_EQ(company()
                  .scalar("SELECT Account FROM Ledger WHERE SESSIONID = 77 AND Head = ?",
                          {QString::number(rowOf(d.grid, "O'Brien's tours"))})
                  .toString(),
              "O'Brien's tours");
    const auto last = company().row("SELECT MAX(SLNO), COUNT(*) FROM Ledger WHERE SESSIONID = 77");
    EXPECT_EQ(last->at(0).toInt(), d.printRows - 3); // C/D, above the closing rule
    // As many distinct numbers as rows means that the second write left no duplicates behind.
    EXPECT_EQ(
        company().scalar("SELECT COUNT(DISTINCT SLNO) FROM Ledger WHERE SESSIONID = 77").toInt(),
        last->at(1).toInt());
}

TEST(MonthWiseParametersTest, HeadAndTheMonthsInCapitals) {
    // The month names are put into an empty grid by hand, so this test needs no database. The
    // parameters take them from the header row and capitalise them, "Apr" becoming "APR".
    ReportGrid g = emptyMonthWiseGrid();
    const char *names[] = {"Apr", "May", "Jun", "Jul", "Aug", "Sep",
                           "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"};
    for (int m = 1; m <= 12; ++m)
        g.setText(0, m, names[m - 1]);
    const QStringList p = monthWiseParameters(g, QDate(2026, 4, 1), QDate(2027, 3, 31));
    // The heading comes first and the twelve months follow, so a month's number is also its index
    // in the list.
    ASSERT_EQ(p.size(), 13);
    EXPECT_EQ(p[0], "Head;Month Wise P & L Analysis Statement (01/Apr/2026 - 31/Mar/2027);true");
    EXPECT_EQ(p[1], "1;APR;true");
    EXPECT_EQ(p[12], "12;MAR;true");
}

} // namespace
