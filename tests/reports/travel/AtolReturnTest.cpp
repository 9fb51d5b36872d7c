/*
 * Checks the ATOL return on three levels: the arithmetic and cursor movement of the in-memory
 * grid, the quarterly actuals added up from folders and invoice lines, and the storing of a return
 * version. The grid tests need no database: they type text with writeBack, recalculate the edited
 * cell and compare the displayed strings. The other two work on the fixture's company database,
 * one filling the folder tables itself before asking for actuals, the other saving grids, loading
 * them into fresh ones and then provoking failures. Columns 1 to 4 are the quarters throughout,
 * with labels in column 0 and totals in column 5.
 */
#include "reports/travel/AtolReturn.h"
#include "core/posting/FolderTotals.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::travel;
using platform::Money;

namespace {

using AtolReturnTest = test::PostingTest;

struct EditCase {
    int row;
    int col;
    const char *text;
};

TEST(AtolGridTest, EditsRecalculateRequirementPercentTotalsAndAverages) {
    AtolGrid g;
    EXPECT_EQ(g.cell(AtolGrid::New, 0), "New Requriement");
    EXPECT_EQ(g.cell(AtolGrid::To, 4), "31-Dec");

    // Each edit is followed by its own recalculation, as the steps build on each other: 100 in row
    // 3 and -20 in row 4 give a new requirement of 80.
    for (const EditCase &e : {EditCase{3, 1, "100"}, EditCase{4, 1, "-20"}}) {
        g.writeBack(e.row, e.col, QString::fromLatin1(e.text));
        g.RecalculateAtolGrid(e.row, e.col);
    }
    EXPECT_EQ(g.cell(AtolGrid::New, 1), "80");
    EXPECT_EQ(g.cell(AtolGrid::Percent, 1), "00.00"); // no actual yet
    g.setActuals(1, Money::fromWhole(40), 3);
    g.RecalculateAtolGrid(AtolGrid::Current, 1);
    EXPECT_EQ(g.cell(AtolGrid::Percent, 1), "50.00");
    // Only quarter 1 has figures so far, so the total column gives the same 40 / 80 = 50.00.
    EXPECT_EQ(g.cell(AtolGrid::Percent, 5), "50.00");

    // New 500 and Actual 400 give 80.00; New 0 leaves the percentage blank.
    g.writeBack(3, 2, QStringLiteral("500"));
    g.setActuals(2, Money::fromWhole(400), 0);
    g.RecalculateAtolGrid(3, 2);
    EXPECT_EQ(g.cell(AtolGrid::Percent, 2), "80.00");
    g.setActuals(3, Money::fromWhole(10), 0);
    // The actual of 10 is there to show that a zero requirement, not a missing actual, is what
    // blanks the percentage; with a requirement and no actual the cell read 00.00 above.
    g.RecalculateAtolGrid(3, 3);
    EXPECT_EQ(g.cell(AtolGrid::Percent, 3), "");

    // 0 typed leaves the cell empty.
    g.writeBack(3, 4, QStringLiteral("0"));
    EXPECT_EQ(g.cell(3, 4), "");
    g.writeBack(5, 4, QStringLiteral("7")); // not editable
    EXPECT_EQ(g.cell(5, 4), "");

    // Turnover total 1000 over 8 passengers: 125.00 a passenger.
    AtolGrid avg;
    avg.writeBack(3, 1, QStringLiteral("400"));
    avg.RecalculateAtolGrid(3, 1);
    avg.writeBack(3, 2, QStringLiteral("600"));
    avg.RecalculateAtolGrid(3, 2);
    avg.writeBack(9, 1, QStringLiteral("8"));
    const auto averages = avg.RecalculateAtolGrid(9, 1);
    // ASSERT rather than EXPECT, since the next line dereferences the optional and must not run
    // when it is empty.
    ASSERT_TRUE(averages.current);
    EXPECT_EQ(*averages.current, "125.00");
    EXPECT_EQ(avg.cell(AtolGrid::Current, 5), "1000");
}

// Enter goes right through the four quarters, then to quarter 1 of the next editable row. From row
// 4 that is row 9, so the rows between are skipped.
TEST(AtolGridTest, EnterMovesAlongTheQuartersAndFromTheTurnoverToThePassengers) {
    using P = std::pair<int, int>;
    EXPECT_EQ(AtolGrid::enterMove(3, 2), P(3, 3));
    EXPECT_EQ(AtolGrid::enterMove(3, 4), P(4, 1));
    EXPECT_EQ(AtolGrid::enterMove(4, 4), P(9, 1));
    EXPECT_EQ(AtolGrid::enterMove(10, 4), P(11, 1));
    // The whole part is padded to two digits, the same form as the 00.00 expected in the grid.
    EXPECT_EQ(atolPercentText(Money::fromWhole(5)), "05.00");
    EXPECT_EQ(atolQuarterEnd(2027, 1), QDate(2027, 3, 31));
}

// Folders of 2027 with lines of two categories, a refund and a folder of three lines.
TEST_F(AtolReturnTest, QuarterActualsAddTheLinesOfFoldersDatedInEachQuarter) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    struct Folder {
        const char *no;
        QDate date;
        int passengers;
    };
    // The dates sit on the boundaries: F2 on the last day of quarter 1 must count, F4 one day
    // before the year must not.
    for (const Folder &f : {Folder{"F1", {2027, 2, 10}, 2}, Folder{"F2", {2027, 3, 31}, 3},
                            Folder{"F3", {2027, 5, 1}, 4}, Folder{"F4", {2026, 12, 31}, 9}})
        co.exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, FOLDERDATE, NOOFPASS, STATUS) "
                               "VALUES (?, ?, ?, 4)"),
                {QString::fromLatin1(f.no), f.date, f.passengers});
    struct Line {
        const char *folder;
        int category;
        const char *sell;
    };
    for (const Line &l :
         {Line{"F1", 3, "100"}, Line{"F1", 3, "50.25"}, Line{"F1", 3, "-30"}, Line{"F2", 3, "200"},
          Line{"F2", 1, "70"}, Line{"F3", 4, "15"}, Line{"F4", 3, "999"}, Line{"F3", 0, "5"}})
        co.exec(QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, TYPEOFINV, "
                               "SELLAMT) VALUES (1, ?, ?, ?)"),
                {QString::fromLatin1(l.folder), l.category, QString::fromLatin1(l.sell)});
    core::refreshFolderTotals(co, QStringList{"F1", "F2", "F3", "F4"}); // as the saves do

    const AtolActuals actuals = atolQuarterActuals(co, 2027);

    // Category 3 in quarter 1: 100 + 50.25 - 30 from F1 and 200 from F2 make 320.25. The 999 of F4
    // stays out because of its date.
    EXPECT_EQ(actuals.at(3)[0].turnover.toString(), "320.25");
    // F1 has three lines in this category, yet its 2 passengers count once: 2 + 3 = 5, not 9.
    EXPECT_EQ(actuals.at(3)[0].passengers, 5); // F1 once, F2 once
    EXPECT_EQ(actuals.at(1)[0].passengers, 3);
    EXPECT_EQ(actuals.at(4)[1].turnover.toString(), "15.00");
    EXPECT_TRUE(actuals.at(3)[1].turnover.isZero());
    // A category without any lines still has an entry with zeros, while category 0, used by one
    // line of F3, gets none.
    EXPECT_EQ(actuals.at(6)[3].passengers, 0);
    EXPECT_EQ(actuals.count(0), 0u);
}

TEST_F(AtolReturnTest, SavingAVersionReplacesItWholeAndAFailureKeepsTheOldOne) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    std::array<AtolGrid, 4> grids;
    grids[0].writeBack(3, 1, QStringLiteral("100"));
    grids[0].writeBack(4, 1, QStringLiteral("-20"));
    grids[0].RecalculateAtolGrid(4, 1);
    grids[3].writeBack(9, 4, QStringLiteral("6"));
    // The array holds only pointers, so the grids must outlive the saves. Position decides the
    // category: the first grid is read back below as 3, the last as 6.
    const std::array<const AtolGrid *, 4> all = {&grids[0], &grids[1], &grids[2], &grids[3]};
    AtolHeader h;
    h.version = 7;
    h.licenceHolder = QStringLiteral("O'Neill Travel");
    h.atol = Money::fromWhole(1234);
    h.expiryDate = QDate(2027, 9, 30);
    h.reason = QStringLiteral("More seats");

    AtolReturnStore::save(co, 2027, h, all);
    // A changed reason shows that the second save replaced the header instead of keeping the first
    // one.
    h.reason = QStringLiteral("Fewer seats");
    AtolReturnStore::save(co, 2027, h, all);

    EXPECT_EQ(co.scalar(QStringLiteral("SELECT COUNT(*) FROM ATOLHEADER")).toInt(), 1);
    // Four grids of four quarters make 16 rows, the empty grids included; a save that added to the
    // old rows would leave 32.
    EXPECT_EQ(
        co.scalar(QStringLiteral("SELECT COUNT(*) FROM ATOLDETAIL WHERE VERSION = 7")).toInt(), 16);
    const auto header = AtolReturnStore::loadHeader(co, 7);
    ASSERT_TRUE(header);
    // The apostrophe must survive the round trip through SQL.
    EXPECT_EQ(header->licenceHolder, "O'Neill Travel");
    EXPECT_EQ(header->reason, "Fewer seats");
    EXPECT_EQ(header->atol.toString(0), "1234");

    AtolGrid loaded;
    AtolReturnStore::loadGrid(co, 7, 3, loaded);
    EXPECT_EQ(loaded.cell(AtolGrid::New, 1), "80");
    EXPECT_EQ(loaded.cell(AtolGrid::Change, 1), "-20");
    AtolGrid atol;
    AtolReturnStore::loadGrid(co, 7, 6, atol);
    EXPECT_EQ(atol.cell(AtolGrid::PassCurrent, 4), "6");

    // A failing row leaves the stored version as it was.
    h.version = 0;
    EXPECT_THROW(AtolReturnStore::save(co, 2027, h, all), platform::UserError);
    h.version = 7;
    h.reason = QStringLiteral("Broken");
    // Two quarters of the same passengers' figure break this index on the second detail row.
    co.exec(QStringLiteral("CREATE UNIQUE INDEX ATOLDETAIL_BLOCK ON ATOLDETAIL (VERSION) WHERE "
                           "PASSCUR = 7"));
    AtolGrid twice;
    twice.writeBack(9, 1, QStringLiteral("7"));
    twice.writeBack(9, 2, QStringLiteral("7"));
    // The clashing grid comes last and the header carries a new reason, so keeping the old state
    // means undoing the whole save, header included, not just the failed row.
    const std::array<const AtolGrid *, 4> bad = {&grids[0], &grids[1], &grids[2], &twice};
    EXPECT_ANY_THROW(AtolReturnStore::save(co, 2027, h, bad));
    EXPECT_EQ(AtolReturnStore::loadHeader(co, 7)->reason, "Fewer seats");
    EXPECT_EQ(
        co.scalar(QStringLiteral("SELECT COUNT(*) FROM ATOLDETAIL WHERE VERSION = 7")).toInt(), 16);
    test::expectBooksAgree(co, year);
}

} // namespace
