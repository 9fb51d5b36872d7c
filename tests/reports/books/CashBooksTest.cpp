/*
 * Builds the cash summary and the descriptive cash book from small sets of voucher lines and
 * compares the resulting grids with texts worked out by hand. Tests that use a company store their
 * lines first and build afterwards, since a book shows what is stored when it is built. In a line
 * the voucher number stands before its type, and account 1 is cash. Figures are mostly read
 * through a helper that trims them, while padding, colours and captions are checked on the book
 * itself.
 */
#include "reports/books/CashBooks.h"

#include "BooksFixture.h"
#include "reports/books/BookRows.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;
using reports::engine::ReportGrid;

namespace {

// The texts of columns first..last of every row below the headings, "|" between them.
QStringList cells(const ReportGrid &g, int first, int last) {
    QStringList out;
    // Row 0 holds the headings, so entry 0 of the result is grid row 1: an index into this list is
    // one less than the row given to text() or cell().
    for (int r = 1; r < g.rows(); ++r) {
        QStringList row;
        // Trimming is needed because amounts carry trailing spaces in the grid, as "600.00   "
        // does.
        for (int c = first; c <= last; ++c)
            row << g.text(r, c).trimmed();
        out << row.join(u'|');
    }
    return out;
}

} // namespace

class CashBooksTest : public test::BooksTest {
protected:
    CashBook summary(const QDate &from, const QDate &to) {
        return cashSummary(company(), year, {from, to, QString(), false, {}});
    }
    CashBook descriptive(const QDate &from, const QDate &to, bool ext = false) {
        return cashBookDescriptive(company(), year, {from, to, QString(), ext, {}});
    }
};

TEST(CashBookText, GroupedAmounts) {
    // Rounding comes before grouping: 999.995 becomes 1,000.00 and so gains a comma. Groups are of
    // three digits throughout, and a minus sign stays in front.
    const struct {
        const char *amount;
        const char *text;
    } cases[] = {{"0", "0.00"},
                 {"999.995", "1,000.00"},
                 {"1234.5", "1,234.50"},
                 {"100000", "100,000.00"},
                 {"1234567.891", "1,234,567.89"},
                 {"-2500", "-2,500.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(groupedAmount(platform::Money::parse(QString::fromLatin1(c.amount))), c.text)
            << c.amount;
    EXPECT_EQ(cashBookPeriod(QDate(2026, 5, 1), QDate(2026, 5, 31)),
              " As on 01/May/2026 To 31/May/2026");
}

TEST_F(CashBooksTest, SummaryCarriesEachDaysBalanceIntoTheNext) {
    // Year-start 500 and a receipt of 100 before the period: the period opens at 600 DR.
    addNominalRow(1, year.start, "500", "0");
    line({1, 1, d(4, 10), 1, "100", "0"});
    // Receipts of one day are added up: 150 and 50 make the single 200.00 of 2 May, which takes
    // 600 to 800 DR.
    line({2, 1, d(5, 2), 1, "150", "0"});
    line({3, 1, d(5, 2), 1, "50", "0"});
    line({1, 2, d(5, 3), 1, "0", "800"}); // receipts equal payments: closes at nothing
    line({2, 2, d(5, 4), 1, "0", "50"});
    line({4, 1, d(6, 1), 1, "999", "0"}); // after the period
    const CashBook book = summary(d(5, 1), d(5, 31));
    // A balance of nothing is left blank and has no side, both as the closing of 3 May and as the
    // opening of 4 May. The payment of 50 then turns it to 50 CR.
    EXPECT_EQ(cells(book.grid, 0, 5).mid(0, 4),
              (QStringList{"02/May/2026|600.00|200.00||800.00|DR", "03/May/2026|800.00||800.00||",
                           "04/May/2026|||50.00|50.00|CR", "|||||"}));
    EXPECT_EQ(book.grid.text(1, 1), "600.00   ");
    // The side cell is cyan for 4 May, which closes CR, and has no colour set for 2 May, which
    // closes DR.
    EXPECT_EQ(book.grid.cell(3, 5).back, bookColour::Cyan);
    EXPECT_FALSE(book.grid.cell(1, 5).back);
    ASSERT_TRUE(book.closingCaption);
    EXPECT_EQ(*book.closingCaption, "Closing Balance ---->50.00      CR");
    EXPECT_EQ(book.balanceSide, "DR");
    EXPECT_EQ(book.grid.rows(), 20);
    EXPECT_EQ(book.grid.text(0, 1), "Opening Balance");
}

TEST_F(CashBooksTest, SummaryOfAQuietPeriodLeavesTheCaption) {
    line({1, 1, d(5, 2), 1, "1234.5", "0"});
    // The 1,234.50 brought forward from May is not enough: without a line inside June the caption
    // stays unset.
    EXPECT_FALSE(summary(d(6, 1), d(6, 30)).closingCaption);
    EXPECT_EQ(*summary(d(5, 1), d(5, 31)).closingCaption, "Closing Balance ---->1,234.50      DR");
    // A period whose last day closes at nothing names no amount.
    line({1, 2, d(5, 2), 1, "0", "1234.5"});
    EXPECT_EQ(*summary(d(5, 1), d(5, 31)).closingCaption, "Closing Balance ---->      ");
}

// Each day is made to balance by its c/d row. On 2 May 500 + 300 - 100 leaves 700, entered under
// Credit so that both sides total 800. On 3 May 700 + 40 - 900 leaves 160 CR, entered under Debit
// so that both sides total 900. The last row then brings the 160 down on its own side.
TEST_F(CashBooksTest, DescriptiveBookClosesEveryDayAndThePeriod) {
    addNominalRow(1, year.start, "500", "0");
    addParty(1001, "C1", "Alba", 0, 2);
    // A receipt from a customer and a rent payment on 2 May.
    line({1, 1, d(5, 2), 1, "300", "0", 1});
    line({1, 1, d(5, 2), 2, "0", "300", 2, "fees", 0, {}});
    partyLine(1, 1, d(5, 2), 1001, "0", "300");
    line({1, 2, d(5, 2), 50, "100", "0", 1, "May rent"});
    line({1, 2, d(5, 2), 1, "0", "100", 2});
    // A journal that does not touch cash is left out.
    line({7, 5, d(5, 2), 50, "10", "0", 1});
    line({7, 5, d(5, 2), 51, "0", "10", 2});
    // 3 May: a rent payment and a bank withdrawal into cash (its cash line, under Debit).
    line({2, 2, d(5, 3), 50, "900", "0", 1, {}, 0});
    line({2, 2, d(5, 3), 1, "0", "900", 2});
    line({3, 4, d(5, 3), 1, "40", "0", 1});
    line({3, 4, d(5, 3), 51, "0", "40", 2});
    // The reference goes on the debtors line, the one the book prints for this receipt, and
    // follows the narration as "fees   R1".
    company().exec("UPDATE QEL0013_2026 SET VRREF = 'R1' WHERE VRNO = 1 AND VRTYPE = 1 AND "
                   "NACCODE = 2");

    const CashBook book = descriptive(d(5, 1), d(5, 31));
    // A receipt or payment is shown by its non-cash line with the sides swapped: the debtors'
    // credit of 300 stands under Debit, as money coming in. The last column numbers the days of
    // the book, 1 for 2 May and 2 for 3 May.
    EXPECT_EQ(cells(book.grid, 0, 8).mid(0, 12),
              (QStringList{
                  "|||To Balance|500.00||||1",
                  "Cash Receipt|1|02/May/2026|To Alba|300.00|||fees   R1|1",
                  "Cash Payment|1||By Rent||100.00||May rent|1",
                  "|||By Balance c/d||700.00|DR||1",
                  "|||Total|800.00|800.00|||",
                  "||||||||",
                  "||03/May/2026|To Balance b/d|700.00||DR||2",
                  "Cash Payment|2||By Rent||900.00|||2",
                  "Bank Payment|3||To Cash|40.00||||2",
                  "|||To Balance c/d|160.00||CR||2",
                  "|||Total|900.00|900.00|||",
                  "|||By Balance b/d||160.00|||",
              }));
    EXPECT_EQ(book.grid.text(2, 13), "1");
    EXPECT_EQ(book.grid.text(2, 14), "1");
    EXPECT_EQ(book.grid.cell(4, 5).back, bookColour::Cyan);
    EXPECT_TRUE(book.grid.cell(4, 5).bold);
    EXPECT_EQ(book.grid.cell(5, 3).back, bookColour::Highlight3D);
    EXPECT_EQ(book.grid.cell(7, 3).back, bookColour::Light3D);
    EXPECT_EQ(book.grid.cell(7, 4).back, bookColour::Cyan);
    EXPECT_EQ(book.grid.cell(12, 4).back, bookColour::Highlight3D);
    ASSERT_TRUE(book.closingCaption);
    EXPECT_EQ(*book.closingCaption, "Closing Balance ---->160.00      CR");
    EXPECT_EQ(book.grid.rows(), 25);
    EXPECT_EQ(book.grid.text(0, 0), "Vr. Type");
    EXPECT_EQ(book.grid.text(0, 7), "Narration");
}

TEST_F(CashBooksTest, DocumentsShowTheirKeyAndControlLinesTheirParty) {
    addParty(1001, "C1", "Alba", 0, 2);
    addParty(1001, "C1", "Alba Outside", 0, 2, QStringLiteral("CQEL0002"));
    addParty(2001, "S1", "Sky Air", 1, 3);
    // A cash sale (document 88) and a cash payment to a supplier.
    line({5, 10, d(5, 2), 1, "120", "0", 1, {}, 88});
    line({5, 10, d(5, 2), 2, "0", "120", 2, {}, 88});
    partyLine(5, 10, d(5, 2), 1001, "0", "120");
    line({6, 2, d(5, 2), 3, "70", "0", 1});
    line({6, 2, d(5, 2), 1, "0", "70", 2});
    partyLine(6, 2, d(5, 2), 2001, "70", "0");
    for (const bool ext : {false, true}) {
        const CashBook book = descriptive(d(5, 1), d(5, 31), ext);
        // Payment (type 2) before the sale (type 10).
        EXPECT_EQ(book.grid.text(2, 3), "By Sky Air");
        EXPECT_EQ(book.grid.text(3, 3), ext ? "To Alba Outside" : "To Alba");
        EXPECT_EQ(book.grid.text(3, 13), "10");
        // The sale is keyed by its document number 88, not by its voucher number 5.
        EXPECT_EQ(book.grid.text(3, 14), "88");
    }
}

TEST_F(CashBooksTest, DescriptiveBookWithoutCashVouchers) {
    // No line at all: headings only, no caption.
    CashBook book = descriptive(d(5, 1), d(5, 31));
    EXPECT_EQ(book.grid.text(1, 3), "");
    EXPECT_FALSE(book.closingCaption);
    // Lines, none of a cash voucher, nothing brought forward: headings only.
    line({7, 5, d(5, 2), 50, "10", "0", 1});
    line({7, 5, d(5, 2), 51, "0", "10", 2});
    book = descriptive(d(5, 1), d(5, 31));
    EXPECT_EQ(book.grid.text(1, 3), "");
    EXPECT_EQ(book.grid.text(0, 3), "Account Name");
    EXPECT_FALSE(book.closingCaption);
    // With a balance brought forward: the opening and the period's closing rows.
    addNominalRow(1, year.start, "0", "25");
    book = descriptive(d(5, 1), d(5, 31));
    // The closing row is dated 2 May, the day of the journal, although that voucher itself is not
    // listed.
    EXPECT_EQ(cells(book.grid, 2, 6).mid(0, 4),
              (QStringList{"|By Balance||25.00|", "02/May/2026|To Balance c/d|25.00||CR",
                           "|Total|25.00|25.00|", "|By Balance b/d||25.00|"}));
    EXPECT_EQ(*book.closingCaption, "Closing Balance ---->25.00      CR");
}

TEST_F(CashBooksTest, AFirstLineOutsideTheCashVouchersOpensTheFirstDay) {
    addNominalRow(1, year.start, "80", "0");
    line({7, 5, d(5, 1), 50, "10", "0", 1});
    line({7, 5, d(5, 1), 51, "0", "10", 2});
    line({1, 2, d(5, 4), 50, "30", "0", 1});
    line({1, 2, d(5, 4), 1, "0", "30", 2});
    const CashBook book = descriptive(d(5, 1), d(5, 31));
    // The journal's date still opens a day of its own, which closes at the untouched 80. 4 May
    // starts from that 80, pays out 30 and closes at 50.
    EXPECT_EQ(cells(book.grid, 2, 6).mid(0, 9),
              (QStringList{"|To Balance|80.00||", "01/May/2026|By Balance c/d||80.00|DR",
                           "|Total|80.00|80.00|", "||||", "04/May/2026|To Balance b/d|80.00||DR",
                           "|By Rent||30.00|", "|By Balance c/d||50.00|DR", "|Total|80.00|80.00|",
                           "|To Balance b/d|50.00||"}));
}
