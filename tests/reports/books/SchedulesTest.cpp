/*
 * Checks the register of account groups and the schedule of a single group against ledger lines
 * posted through BooksTest. The register totals each group over a period, while a schedule lists
 * the accounts or parties inside one group, with or without their opening balances. Both return a
 * Book whose first six cells are compared as name, debit, credit, balance, side and code.
 */
#include "reports/books/Schedules.h"

#include "BooksFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

class SchedulesTest : public test::BooksTest {};

// Cash is debited and credited 100.5, so it stays in the register with a balance of 0, marked
// [CR]. A group is listed because it has lines, not because it has a balance.
TEST_F(SchedulesTest, RegisterListsEachGroupWithLinesInThePeriod) {
    line({1, 5, d(5, 2), 50, "100.5", "0", 1});
    line({1, 5, d(5, 2), 1, "0", "100.5", 2});
    line({2, 5, d(5, 3), 1, "100.5", "0", 1});
    line({2, 5, d(5, 3), 40, "0", "100.5", 2});
    // Account 51 is in the same group as account 50, so counting this July line would raise the
    // Overheads debit to 107.5.
    line({3, 5, d(7, 3), 51, "7", "0", 1}); // outside the period
    line({3, 5, d(7, 3), 1, "0", "7", 2});
    const Book book = buildScheduleRegister(company(), year, {d(5, 1), d(5, 31)});
    ASSERT_EQ(book.rows.size(), 3u);
    auto row = [&](int i) { return book.rows.at(size_t(i)).cells.mid(0, 6).join(u'|'); };
    EXPECT_EQ(row(0), "Cash In Hand|100.5|100.5|0|[CR]|20");
    EXPECT_EQ(row(1), "Overheads|100.5|0|100.5|[DR]|3");
    EXPECT_EQ(row(2), "Sales Accounts|0|100.5|100.5|[CR]|13");
    EXPECT_EQ(book.period, " From '01/May/2026' To '31/May/2026'  ");

    // With no lines in the period even the period text is left empty.
    const Book empty = buildScheduleRegister(company(), year, {d(8, 1), d(8, 31)});
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_TRUE(empty.period.isEmpty());
}

TEST_F(SchedulesTest, ScheduleOfAGroupListsEveryAccount) {
    // This opening debit of 40 joins the 100 posted in May to give Rent 140.00, and drops out
    // again once withOpening is false.
    addNominalRow(50, year.start, "40", "0");
    line({1, 5, d(5, 2), 50, "100", "0", 1});
    line({1, 5, d(5, 2), 1, "0", "100", 2});
    line({2, 5, d(5, 3), 51, "30", "0", 1});
    line({2, 5, d(5, 3), 51, "0", "30", 2});
    ScheduleRequest r{3, year.start, d(5, 31), true, false};
    const Book with = buildSchedule(company(), year, r);
    ASSERT_EQ(with.rows.size(), 24u); // two accounts, then empty rows
    EXPECT_EQ(with.rows.at(0).cells.mid(0, 6).join(u'|'), "Rent|140.00|0.00|140.00|DR|50");
    // Electricity's 30 and 30 cancel out, and a settled account shows neither a balance nor a
    // side.
    EXPECT_EQ(with.rows.at(1).cells.mid(0, 6).join(u'|'), "Electricity|30.00|30.00|||51");
    EXPECT_EQ(with.rows.at(2).kind, BookRowKind::Blank);
    EXPECT_EQ(with.period, "From  01/Apr/2026  To  31/May/2026");
    r.withOpening = false;
    EXPECT_EQ(buildSchedule(company(), year, r).rows.at(0).cells[1], "100.00");
}

TEST_F(SchedulesTest, ControlGroupsListTheirPartiesAndLongListsEndWithOneEmptyRow) {
    // Thirty customers go past the 24 rows that a short schedule is filled up to, so one empty row
    // closes the list: 30 + 1 = 31.
    for (int i = 0; i < 30; ++i)
        addParty(1000 + i, QStringLiteral("C%1").arg(i), QStringLiteral("Customer %1").arg(i), 0,
                 2);
    addParty(2001, "S1", "Sky Air", 1, 3);
    // The opening 5 plus the sale of 20 makes a debit of 25, which the credit of 25 settles.
    addPartyRow(1000, year.start, "5", "0");
    partyLine(1, 10, d(5, 4), 1000, "20", "0");
    partyLine(2, 1, d(5, 5), 1000, "0", "25");
    partyLine(3, 12, d(5, 6), 2001, "0", "80");
    const Book debtors = buildSchedule(company(), year, {21, year.start, d(5, 31), true, false});
    ASSERT_EQ(debtors.rows.size(), 31u);
    EXPECT_EQ(debtors.rows.at(0).cells.mid(0, 6).join(u'|'), "Customer 0|25.00|25.00|||1000");
    EXPECT_EQ(debtors.rows.at(30).kind, BookRowKind::Blank);
    const Book creditors = buildSchedule(company(), year, {16, year.start, d(5, 31), true, false});
    EXPECT_EQ(creditors.rows.at(0).cells.mid(0, 6).join(u'|'), "Sky Air|0.00|80.00|80.00|CR|2001");
}
