/*
 * Builds the day book for May from stored voucher lines and checks its rows, totals and record
 * count. The book lists the lines on accounts other than cash, opens with the cash balance where
 * there is one, and runs a balance of credits less debits. An opening in debit therefore starts
 * the balance below zero. Names on the two control accounts are looked up through the voucher's
 * party line.
 */
#include "reports/books/DayBook.h"

#include "BooksFixture.h"
#include "core/session/TextFormat.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

class DayBookTest : public test::BooksTest {
protected:
    DayBook build(bool ext = false) {
        return buildDayBook(company(), year, {d(5, 1), d(5, 31), QString(), ext});
    }
};

TEST_F(DayBookTest, OpensWithTheCashBalanceAndRunsCreditsLessDebits) {
    addNominalRow(1, year.start, "500", "0");
    line({1, 1, d(5, 2), 1, "100", "0", 1});
    line({1, 1, d(5, 2), 40, "0", "100", 2});
    line({1, 5, d(5, 3), 50, "30", "0", 1});
    line({1, 5, d(5, 3), 51, "0", "30", 2});
    line({2, 5, d(6, 1), 50, "99", "0", 1}); // after the period
    const DayBook book = build();
    // The 500 opens as a debit, so the balance starts at -500; the sale brings it to -400, the
    // rent to -430 and the electricity back to -400. The totals include the opening: 500 + 30 =
    // 530 against 100 + 30 = 130.
    EXPECT_EQ(
        book.grid.dump(9).mid(0, 8),
        (QStringList{"|||Opening Balance :|500.00||||",
                     "02/May/2026|Cash Receipt|1|Sales||100.00|-400.00|40|1",
                     "03/May/2026|Journal|1|Rent|30.00||-430.00|50|5",
                     "03/May/2026|Journal|1|Electricity||30.00|-400.00|51|5", "||||||||",
                     "|||Total ---------->|530.00|130.00|-400.00||", "||||||||", "||||||||"}));
    EXPECT_EQ(book.grid.rows(), 9);
    // The caption is centred with spaces to a width of 60, which the trimmed dump above does not
    // show.
    EXPECT_EQ(book.grid.text(6, 3), core::CenterText(QStringLiteral("Total ---------->"), 60));
    for (int c = 3; c <= 6; ++c)
        EXPECT_TRUE(book.grid.cell(6, c).bold) << c;
    ASSERT_TRUE(book.totals);
    EXPECT_EQ(book.totals->debit, "530.00");
    EXPECT_EQ(book.totals->credit, "130.00");
    EXPECT_EQ(book.totals->balance, "-400.00");
    EXPECT_EQ(book.records, "4 Records Found");
    EXPECT_EQ(book.title, " From '01/May/2026' To '31/May/2026'  ");
    EXPECT_EQ(book.grid.text(0, 2), "Voucher No");
}

TEST_F(DayBookTest, CountsTheOpeningRowAndLeavesOutUnknownTypes) {
    addNominalRow(1, year.start, "0", "20");
    for (int i = 1; i <= 10; ++i)
        line({i, 5, d(5, 4), 50, "1", "0", 1});
    // Its 7 must stay out of the totals as well as the count: 20 credit less ten debits of 1
    // leaves 10, where 3 would mean it was added.
    line({11, 99, d(5, 4), 50, "7", "0", 1}); // a type without a QEL1000 row
    const DayBook book = build();
    EXPECT_EQ(book.records, "11 Records Found");
    EXPECT_EQ(book.grid.text(1, 5), "20.00"); // a "CR" opening stands under Credit
    EXPECT_EQ(book.totals->balance, "10.00");
}

TEST_F(DayBookTest, ControlAccountLinesNameTheVouchersParty) {
    addParty(1001, "C1", "Alba", 0, 2);
    addParty(1001, "C1", "Alba Outside", 0, 2, QStringLiteral("CQEL0002"));
    addParty(2001, "S1", "Sky Air", 1, 3);
    addParty(2001, "S1", "Not A Supplier", 0, 2, QStringLiteral("CQEL0002"));
    line({1, 10, d(5, 2), 2, "60", "0", 1});
    line({1, 10, d(5, 2), 40, "0", "60", 2});
    partyLine(1, 10, d(5, 2), 1001, "60", "0");
    line({2, 12, d(5, 2), 3, "0", "45", 1});
    line({2, 12, d(5, 2), 50, "45", "0", 2});
    partyLine(2, 12, d(5, 2), 2001, "0", "45");
    line({3, 5, d(5, 2), 2, "5", "0", 1}); // no party line: the account's own name
    line({3, 5, d(5, 2), 51, "0", "5", 2});
    for (const bool ext : {false, true}) {
        const DayBook book = build(ext);
        // No cash balance exists, so there is no opening row and row 1 is already a voucher.
        // Vouchers of one day follow their type, 5, 10, 12, which puts the journal entered last at
        // the top.
        EXPECT_EQ(book.grid.text(1, 3), "Sundry Debtors");
        EXPECT_EQ(book.grid.text(3, 3), ext ? "Alba Outside" : "Alba");
        // Suppliers keep the name from the usual table even with ext set; the CQEL0002 entry under
        // the same code is passed over.
        EXPECT_EQ(book.grid.text(5, 3), "Sky Air");
    }
}

TEST_F(DayBookTest, AnEmptyPeriodShowsHeadingsOnly) {
    addNominalRow(1, year.start, "500", "0");
    const DayBook book = build();
    // The opening of 500 is neither shown nor counted when no line follows it.
    EXPECT_EQ(book.records, "0 Records Found");
    EXPECT_FALSE(book.totals);
    EXPECT_EQ(book.grid.rows(), 1);
    // Only the cash account's lines: still nothing to show.
    line({1, 1, d(5, 2), 1, "100", "0", 1});
    EXPECT_EQ(build().records, "0 Records Found");
}
