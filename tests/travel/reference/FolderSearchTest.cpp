/*
 * Checks that the folder search lists the right folders for what is typed in its boxes. The
 * fixture stores five folders whose names, dates, invoices and passengers differ just enough to
 * tell the boxes apart, and found() runs a search through the same view reader that fills the
 * explorer list. The other two tests run no search: one looks at the SQL condition and its bound
 * values, the other at the helpers that turn typed text into patterns, dates and amounts.
 */
#include "travel/reference/FolderSearch.h"
#include "ExplorerFixture.h"
#include "travel/reference/TravelExplorerViews.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

class FolderSearchTest : public test::ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        if (IsSkipped())
            return;
        addFolder({"F1", QDate(2026, 5, 1), "SMITH", 1, 101, "PAR", "anna"});
        addFolder({"F2", QDate(2026, 5, 10), "SMYTH", 3, 102, "ROM", "bob"});
        addFolder({"F3", QDate(2026, 5, 20), "O'NEIL", 0, 103});
        // The name holds a real percent sign. If a typed % were passed on as a wildcard, "SM%T*"
        // would also find SMITH, SMYTH and SMOOTH.
        addFolder({"F4", QDate(2026, 7, 1), "SM%TH", 5, 104});
        addFolder({"F5", QDate(2026, 8, 1), "SMOOTH", 2, 105});
        addPassenger("F1", "Lee", "Ann");
        addPassenger("F1", "Lee", "Ben");
        addPassenger("F2", "Lee", "Bob");
        // F2 has an Ann and a Lee, but on two different passengers, which the combined name case
        // depends on.
        addPassenger("F2", "Kay", "Ann");
        addSegment("F2", "ABC123");
        addTicket("F3", "1250000001");
        // Two invoices make F1 appear twice in the list, unless a condition on invoices leaves one
        // of them.
        addInvoice("F1", 11, QDate(2026, 5, 2), "100");
        addInvoice("F1", 12, QDate(2026, 5, 9), "250");
        addInvoice("F5", 13, QDate(2026, 8, 2), "12.5");
    }
    // The folder numbers (one per listed row) the search lists.
    QStringList found(const FolderSearch &s) {
        TravelListRequest r;
        r.view = QStringLiteral("Folder");
        r.filtered = true;
        r.order = {-1, false};
        r.search = s;
        // The reader fills one flat vector, ten cells to a row with the folder number first, so
        // the number of the second row is at cells[10].
        std::vector<QString> cells;
        const int rows = readTravelView(company(), r, cells);
        QStringList out;
        for (int i = 0; i < rows; ++i)
            out << cells[size_t(i) * 10];
        // Sorted so the expected lists do not depend on the view's order; repeated numbers are
        // kept, since they show how many rows a folder has.
        out.sort();
        return out;
    }
};

TEST_F(FolderSearchTest, EachBoxNarrowsTheFolders) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *what;
        std::function<void(FolderSearch &)> fill;
        QStringList folders;
    };
    const Case cases[] = {
        {"nothing and All", [](FolderSearch &) {}, {"F1", "F1", "F2", "F3", "F4", "F5"}},
        {"a star pattern",
         [](FolderSearch &s) { s.customerName = "SM*TH"; },
         {"F1", "F1", "F2", "F4", "F5"}},
        {"typed % and _ are letters", [](FolderSearch &s) { s.customerName = "SM%T*"; }, {"F4"}},
        {"_ matches itself", [](FolderSearch &s) { s.customerName = "SM_TH*"; }, {}},
        {"a quote matches exactly", [](FolderSearch &s) { s.customerName = "O'NEIL"; }, {"F3"}},
        {"no star: the whole name", [](FolderSearch &s) { s.customerName = "SMIT"; }, {}},
        {"the code wins over the name",
         [](FolderSearch &s) {
             // Code 102 belongs to F2 and the name SMITH to F1, so the result tells which of the
             // two boxes was used.
             s.customerCodeFilled = true;
             s.partyCode = "102";
             s.customerName = "SMITH";
         },
         {"F2"}},
        {"an unknown code finds none",
         [](FolderSearch &s) {
             // The code box is filled but no party was found for it. The search must come back
             // empty and not fall back to the name, which would give F1.
             s.customerCodeFilled = true;
             s.customerName = "SMITH";
         },
         {}},
        {"status Refund", [](FolderSearch &s) { s.status = 3; }, {"F2"}},
        {"first and last name on one passenger",
         [](FolderSearch &s) {
             // Both names must fit the same passenger: F1 has Ann Lee, while F2 has Ann Kay and
             // Bob Lee and stays out.
             s.firstName = "Ann";
             s.lastName = "Lee";
         },
         {"F1", "F1"}},
        {"a passenger pattern", [](FolderSearch &s) { s.firstName = "B*"; }, {"F1", "F1", "F2"}},
        {"departure range, both ends",
         [](FolderSearch &s) {
             // F2 and F3 depart exactly on the two limits, so both ends are included.
             s.depDateFrom = QDate(2026, 5, 10);
             s.depDateTo = QDate(2026, 5, 20);
         },
         {"F2", "F3"}},
        {"half a range is none",
         [](FolderSearch &s) { s.invDateFrom = QDate(2026, 5, 9); },
         {"F1", "F1", "F2", "F3", "F4", "F5"}},
        {"invoice dates",
         [](FolderSearch &s) {
             // Drops invoice 11 of 2 May and keeps invoice 12 of 9 May, so F1 is listed once.
             s.invDateFrom = QDate(2026, 5, 3);
             s.invDateTo = QDate(2026, 5, 31);
         },
         {"F1"}},
        {"invoice number", [](FolderSearch &s) { s.invoiceNo = "12"; }, {"F1"}},
        {"invoice number not a number", [](FolderSearch &s) { s.invoiceNo = "x"; }, {}},
        {"amounts",
         [](FolderSearch &s) {
             // The limits equal the amounts of invoices 13 and 11. Invoice 12 over 250 falls
             // outside, which leaves one row for F1.
             s.amountFrom = platform::Money::parse("12.5");
             s.amountTo = platform::Money::parse("100");
         },
         {"F1", "F5"}},
        {"reservation", [](FolderSearch &s) { s.pnrLocation = "ABC123"; }, {"F2"}},
        {"ticket", [](FolderSearch &s) { s.ticketNo = "1250000001"; }, {"F3"}},
        {"booked by in any case", [](FolderSearch &s) { s.bookedBy = "ANNA"; }, {"F1", "F1"}},
        {"destination", [](FolderSearch &s) { s.destination = "ROM"; }, {"F2"}},
        {"folder number", [](FolderSearch &s) { s.folderNo = " F3 "; }, {"F3"}},
    };
    for (const Case &c : cases) {
        // A fresh search per case, so no box stays filled from the case before.
        FolderSearch s;
        c.fill(s);
        EXPECT_EQ(found(s), c.folders) << c.what;
    }
}

TEST_F(FolderSearchTest, TypedValuesOnlyReachTheStatementBound) {
    FolderSearch s;
    s.customerName = "x' OR '1'='1*";
    s.bookedBy = "'; DROP TABLE FolderMaster; --";
    // Builds the condition without running it. Both texts carry quotes that would end a string
    // literal, so any trace of them in the SQL means a value was pasted in; the two expected
    // values are the name pattern and the user.
    const SearchCondition c = folderSearchCondition(s);
    EXPECT_FALSE(c.sql.contains(u"DROP"));
    EXPECT_FALSE(c.sql.contains(u"'1'"));
    EXPECT_EQ(c.values.size(), 2);
}

TEST_F(FolderSearchTest, PatternsAndBoxChecks) {
    // A star becomes %, while a typed %, _ or backslash gets a backslash in front. "50%*"
    // therefore turns into 50\%%: a literal percent followed by the wildcard.
    const std::pair<const char *, const char *> patterns[] = {
        {"SM*TH", "SM%TH"}, {"50%*", "50\\%%"}, {"a_b", "a\\_b"}, {"c:\\*", "c:\\\\%"}};
    for (const auto &[typed, pattern] : patterns)
        EXPECT_EQ(likePattern(QString::fromLatin1(typed)), QString::fromLatin1(pattern));
    // nullopt means the text is refused, an empty string that a blank box is fine. 31 February has
    // a valid form but is refused because there is no such day.
    const std::pair<const char *, std::optional<QString>> dates[] = {{"", QString()},
                                                                     {"  ", QString()},
                                                                     {"abc", std::nullopt},
                                                                     {"5/Apr/2026", "05/Apr/2026"},
                                                                     {"2026-04-05", "05/Apr/2026"},
                                                                     {"31/Feb/2026", std::nullopt}};
    for (const auto &[text, expected] : dates)
        EXPECT_EQ(checkedDateText(QString::fromLatin1(text)), expected) << text;
    // Accepted amounts come back with two decimals, so -1.234 becomes -1.23. Twenty digits are
    // refused as too large, just as letters are.
    const std::pair<const char *, std::optional<QString>> amounts[] = {
        {"", QString()},     {"12.5", "12.50"},     {"7", "7.00"},
        {"-1.234", "-1.23"}, {"12x", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto &[text, expected] : amounts)
        EXPECT_EQ(checkedAmountText(QString::fromLatin1(text)), expected) << text;
}

} // namespace
