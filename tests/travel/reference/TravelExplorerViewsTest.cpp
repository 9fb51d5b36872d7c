/*
 * Checks the lists behind the travel explorer: which rows and texts a view gives, in what order,
 * under which filter, and whether its blocks join to the whole list. A test fills the company's
 * tables, describes the wanted list in a TravelListRequest and reads it through list(), which cuts
 * the flat cells of readTravelView into rows. Where the SQL itself matters, as for sort headings
 * and the query plan, a test asks travelViewStatement for the statement instead. The request must
 * carry the same view and others value for reading, counting and column width, since the three
 * depend on each other.
 */
#include "travel/reference/TravelExplorerViews.h"
#include "ExplorerFixture.h"
#include "core/ui/SearchCriteria.h"
#include "support/StatementPlans.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

class TravelExplorerViewsTest : public test::ExplorerTest {
protected:
    // The rows of a view, one list of texts per row.
    std::vector<QStringList> list(const TravelListRequest &r) {
        // The reader hands back one flat run of cells, row after row, with no marks between rows.
        std::vector<QString> cells;
        // An unknown view gives -1, so the loop below does not run and the result is an empty
        // list; a test that cares about the difference calls readTravelView itself.
        const int count = readTravelView(company(), r, cells);
        // The width depends on others as well as on the view's name, so both must come from the
        // request that was read, or the rows are cut at the wrong cells.
        const size_t width = viewColumns(r.view, r.others).size();
        std::vector<QStringList> rows;
        // Row i takes the cells from i * width up to (i + 1) * width: with the ten folder columns,
        // row 1 is cells 10 to 19.
        for (int i = 0; i < count; ++i)
            rows.push_back(QStringList(cells.begin() + qsizetype(size_t(i) * width),
                                       cells.begin() + qsizetype(size_t(i + 1) * width)));
        return rows;
    }
    // A sort index of -1 means that no heading was chosen, and the folders then go by customer
    // name. The working date is set even for an unfiltered list, which does not use it.
    TravelListRequest folders(bool filtered, bool descending = true, int sortIndex = -1) {
        TravelListRequest r;
        r.view = QStringLiteral("Folder");
        r.filtered = filtered;
        r.workingDate = today;
        r.order = {sortIndex, descending};
        return r;
    }
    // Picks one column out of the rows; c must lie inside the width of every row, as it is not
    // checked here.
    static QStringList column(const std::vector<QStringList> &rows, int c) {
        QStringList out;
        for (const QStringList &r : rows)
            out << r[c];
        return out;
    }
};

TEST_F(TravelExplorerViewsTest, TheFilteredFoldersAreTheFortnightFromTheWorkingDate) {
    TARVIK_REQUIRE_DATABASE();
    // The four dates stand on both sides of each end of the window: one day before and fifteen
    // days after fall out, the working date itself and the fourteenth day stay in.
    addFolder({"F1", today.addDays(-1), "Early"});
    addFolder({"F2", today, "Bravo"});
    addFolder({"F3", today.addDays(14), "Alpha"});
    addFolder({"F4", today.addDays(15), "Late"});

    // Descending by customer name puts Bravo (F2) before Alpha (F3), although the dates run the
    // same way; the ascending read of column 2 below tells the two orders apart.
    EXPECT_EQ(column(list(folders(true, true)), 0), (QStringList{"F2", "F3"}));
    EXPECT_EQ(column(list(folders(true, false)), 2), (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(column(list(folders(false, true)), 2),
              (QStringList{"Late", "Early", "Bravo", "Alpha"}));
}

TEST_F(TravelExplorerViewsTest, AFolderRowShowsOncePerInvoiceWithItsTexts) {
    TARVIK_REQUIRE_DATABASE();
    // The fourth value is the folder's status: 0 shows as "Open" here and the 2 of F2 as
    // "Invoiced".
    addFolder({"F1", today, "Smith", 0, 0, "PAR", "", 1});
    addFolder({"F2", today, "Jones", 2});
    // The passenger who comes first by last name is added second, so a list that took the first
    // one stored would fail. Two passengers must not double the folder's row either.
    addPassenger("F1", "Brown", "Ann");
    addPassenger("F1", "Adams", "Bob");
    // Two invoices make two rows of F2, which with the single row of F1 gives the three expected
    // below.
    addInvoice("F2", 7, QDate(2026, 6, 2), "100");
    addInvoice("F2", 8, QDate(2026, 6, 3), "50");

    const auto rows = list(folders(true, false));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"F2", "01/Jun/2026", "Jones", "", "Invoiced", "02/Jun/2026",
                                    "F2", "7", "", "Not Paid"}));
    // The second row repeats folder F2 and differs by its invoice; column 7 holds the invoice
    // number.
    EXPECT_EQ(rows[1][7], "8");
    // An open folder reads "Open"; its first passenger by last name is named; delivered: "Yes".
    EXPECT_EQ(rows[2], (QStringList{"F1", "01/Jun/2026", "Smith", "Bob Adams", "Open", "", "F1", "",
                                    "Yes", "Not Paid"}));
}

TEST_F(TravelExplorerViewsTest, EachFolderStatusHasItsText) {
    // The codes 0 to 5 have a text; the neighbours on either side, 6 and -1, show that an unknown
    // code gives an empty text and not an error.
    const std::pair<qint64, const char *> cases[] = {
        {0, "Open"},      {1, "Saved"},          {2, "Invoiced"}, {3, "Refund"},
        {4, "Cancelled"}, {5, "Partial Refund"}, {6, ""},         {-1, ""}};
    for (const auto &[status, text] : cases)
        EXPECT_EQ(folderStatusText(status), QString::fromLatin1(text)) << status;
}

TEST_F(TravelExplorerViewsTest, HeadingsTwoSixAndEightOrderTheFolders) {
    // Each sort index is paired with the column it must order by; -1 is the order without a chosen
    // heading.
    const std::tuple<int, const char *> cases[] = {{-1, "FolderMaster.CUSTOMERNAME"},
                                                   {2, "FolderMaster.FOLDERDATE"},
                                                   {6, "Invoice.INVDATE"},
                                                   {8, "Invoice.INVOICENO"}};
    // Inside this loop column is the SQL name from the case and hides the helper of the same name.
    for (const auto &[index, column] : cases) {
        // The index -1 is no heading, so ordersFolders is not asked about it.
        EXPECT_TRUE(index == -1 || ordersFolders(index));
        const auto s = travelViewStatement(folders(false, true, index));
        ASSERT_TRUE(s);
        // Only the start of the ORDER BY is compared, which leaves the statement free to add
        // further keys that settle ties.
        EXPECT_TRUE(s->sql.contains(QStringLiteral(" ORDER BY %1 DESC").arg(column)))
            << s->sql.toStdString();
    }
    EXPECT_FALSE(ordersFolders(3));
    // Without the filter the statement has no date range and so nothing to bind; a value left in
    // the list would have no place in the SQL.
    const ViewStatement all = travelViewStatement(folders(false)).value();
    EXPECT_FALSE(all.sql.contains(u"BETWEEN")) << all.sql.toStdString();
    EXPECT_TRUE(all.values.isEmpty());
}

TEST_F(TravelExplorerViewsTest, TheCityFilterNamesAnyCityColumnAndNothingElse) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME, COUNTRY) VALUES "
                   "(1, 'PAR', 'Paris', 'France'), (2, 'LYS', 'Lyon', 'France'), "
                   "(3, 'LON', 'London', 'United Kingdom')");
    const core::SearchCriteria criteria(QStringLiteral("CityCodes"), false);
    struct Case {
        core::StoredCriteria stored;
        QStringList cities;
    };
    // The first three cases filter and the last three do not. "L%" on the city name, for one,
    // finds London and Lyon; a criterion that is turned down gives the three cities again, not an
    // empty list.
    const Case cases[] = {
        {{"COUNTRY", "=", "France"}, {"LYS", "PAR"}},
        {{"CityCodes.CITYNAME", "Like", "L%"}, {"LON", "LYS"}},
        {{"COUNTRY", "<>", "France"}, {"LON"}},
        // Outside the table or the operators: no filter at all.
        {{"COUNTRY = 'France' OR 1", "=", "1"}, {"LON", "LYS", "PAR"}},
        {{"PRTYNAME", "=", "France"}, {"LON", "LYS", "PAR"}},
        {{"COUNTRY", "; DROP", "France"}, {"LON", "LYS", "PAR"}},
    };
    for (const Case &c : cases) {
        const core::SearchFilter f = criteria.filterOf(c.stored);
        TravelListRequest r;
        r.view = QStringLiteral("CityCodes");
        // The condition and its values must come from the same filter, since the statement needs
        // them as a pair.
        r.cityCondition = f.condition;
        r.cityValues = f.values;
        EXPECT_EQ(column(list(r), 0), c.cities) << c.stored.field.toStdString();
    }
}

TEST_F(TravelExplorerViewsTest, TheOtherViewsListTheirTables) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    // Party 40 is the supplier that both the insurance product and the hotel booking below point
    // to, which is where "Sky Insure" in their rows comes from.
    test::rows::addParty(db, 40, "S40", "Sky Insure", 1, 3);
    // Number 12 is stored before number 5, yet 5 must be listed first. The one-letter SELC is
    // shown as a word: R as "Reconciled", H as "Holded".
    db.exec("INSERT INTO QBSP100 (INVNO, IATANO, IDATE, DATEFROM, DATETO, SELC) VALUES "
            "(12, '9123', '2026-05-31', '2026-05-01', '2026-05-15', 'R'), "
            "(5, '9123', '2026-04-30', '2026-04-01', '2026-04-15', 'H')");
    db.exec("INSERT INTO ATOLHEADER (VERSION, LICHOLDER, ATOL, VAL, EXPIRYDATE) VALUES "
            "(3, 'Agency', 'T123', 1500.5, '2027-03-31')");
    // "Desc" is quoted because DESC is an SQL keyword and the statement would not parse without
    // the quotes.
    db.exec("INSERT INTO Insurance (SuppCode, Type, \"Desc\", VAT, Comm) VALUES "
            "(40, 'Annual', 'Cover', 17.5, 10), (99, 'Orphan', '', 0, 0)");
    db.exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME, AIRCOUNTRY) VALUES "
            "(1, 'ZZ', 'Zed Air', 'UK'), (2, 'AA', 'Alpha Air', 'US')");
    db.exec("INSERT INTO HOTE101 (HID, HName) VALUES ('H1', 'Grand')");
    db.exec("INSERT INTO PROJ100 (PID, PName) VALUES ('P1', 'Congress')");
    // The booking holds only codes; its row must show the names of hotel, supplier and project,
    // followed by the codes themselves.
    db.exec(
        "INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID, Rep) VALUES (1, 'H1', 40, 'P1', 'Kim')");
    const auto view = [&](const char *name) {
        TravelListRequest r;
        r.view = QString::fromLatin1(name);
        return list(r);
    };
    EXPECT_EQ(view("BSP"), (std::vector<QStringList>{{"5", "9123", "30/Apr/2026", "01/Apr/2026",
                                                      "15/Apr/2026", "Holded", "5", ""},
                                                     {"12", "9123", "31/May/2026", "01/May/2026",
                                                      "15/May/2026", "Reconciled", "12", ""}}));
    EXPECT_EQ(view("ATOL"),
              (std::vector<QStringList>{{"3", "Agency", "T123", "1500.5", "31/Mar/2027", ""}}));
    // The product of a supplier who is no party is not listed.
    EXPECT_EQ(view("Insurance"),
              (std::vector<QStringList>{{"Annual", "Sky Insure", "Cover", "17.5", "10", "40"}}));
    EXPECT_EQ(column(view("Airways"), 0), (QStringList{"AA", "ZZ"}));
    EXPECT_EQ(view("Hotel Booking View"),
              (std::vector<QStringList>{
                  {"1", "Grand", "Sky Insure", "Congress", "Kim", "H1", "40", "P1"}}));
    // A request that names no known view is answered with -1, so a caller can tell it from a known
    // view with 0 rows.
    std::vector<QString> none;
    EXPECT_EQ(readTravelView(db, TravelListRequest{}, none), -1);
}

TEST_F(TravelExplorerViewsTest, TheProductsViewCarriesTheProductCode) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (7, 'P7', 'Guide')");
    TravelListRequest r;
    r.view = ProductView;
    r.others = true;
    EXPECT_EQ(list(r), (std::vector<QStringList>{{"P7", "Guide", "7", "P7", "7.00", "7"}}));
    // With others still set, "Folder" has no statement: it is not one of the products explorer's
    // lists, while "CityCodes" and "Airways" belong to both, as the block test further down shows.
    r.view = QStringLiteral("Folder");
    EXPECT_FALSE(travelViewStatement(r));
}

// The explorer reads the folders in blocks: blocks read one after another make the whole list,
// each row once (a folder of two invoices too), and the count is the number of rows.
TEST_F(TravelExplorerViewsTest, BlocksOfFoldersJoinToTheWholeListAndTheCountMatches) {
    TARVIK_REQUIRE_DATABASE();
    // The repeated names make ties in the default order by customer name. Only an order that also
    // settles ties keeps a row from showing in two blocks or in none.
    const char *names[] = {"Smith", "Jones", "Smith", "Brown", "Adams", "Jones", "Smith"};
    // The folders lie 0 to 6 days after the working date, inside the fortnight, so the filtered
    // and the unfiltered list both hold the same eight rows.
    for (int i = 0; i < 7; ++i) {
        const QByteArray folder = "F" + QByteArray::number(i + 1);
        addFolder({folder.constData(), today.addDays(i), names[i]});
        addPassenger(folder.constData(), "Last", "First");
    }
    // Seven folders and the second invoice of F2 make eight rows; the one invoice of F5 adds none.
    addInvoice("F2", 7, today, "100");
    addInvoice("F2", 8, today, "50");
    addInvoice("F5", 9, today, "10");
    for (const bool filtered : {false, true}) {
        const std::vector<QStringList> whole = list(folders(filtered));
        ASSERT_EQ(whole.size(), 8u);
        EXPECT_EQ(countTravelView(company(), folders(filtered)), int(whole.size()));
        std::vector<QStringList> blocks;
        // Blocks start at 0, 3 and 6. Descending by name they hold the three Smith rows, the three
        // Jones rows (F2 twice, F6 once), then Brown and Adams, so the last block is a short one.
        for (int skip = 0; skip < int(whole.size()); skip += 3) {
            TravelListRequest r = folders(filtered);
            r.skip = skip;
            r.limit = 3;
            const std::vector<QStringList> block = list(r);
            blocks.insert(blocks.end(), block.begin(), block.end());
        }
        EXPECT_EQ(blocks, whole) << filtered;
    }
}

// The reference lists, and the products explorer's lists, are read in blocks as well: rows that
// tie on the list's order keep their places across blocks, a filtered city list counts its
// filtered rows, and the count is the whole list's.
TEST_F(TravelExplorerViewsTest, EveryReferenceListReadInBlocksIsTheWholeList) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    test::rows::addParty(db, 40, "S40", "Sky Insure", 1, 3);
    test::rows::addParty(db, 41, "S41", "Sea Insure", 1, 3);
    // Three cities are called Paris and are stored out of the order of their codes. Three of the
    // five lie in France, just enough for the size check on the filtered list.
    db.exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME, COUNTRY) VALUES "
            "(4, 'PA4', 'Paris', 'France'), (1, 'PA1', 'Paris', 'France'), "
            "(3, 'LYS', 'Lyon', 'France'), (2, 'LON', 'London', 'United Kingdom'), "
            "(5, 'PA5', 'Paris', 'United States')");
    db.exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME, AIRCOUNTRY) VALUES "
            "(3, 'Z3', 'Zed Air', 'UK'), (1, 'Z1', 'Zed Air', 'UK'), (2, 'AA', 'Alpha Air', "
            "'US'), (4, 'BB', 'Beta Air', 'US')");
    db.exec("INSERT INTO QBSP100 (INVNO, IATANO, IDATE, SELC) VALUES (12, '9', '2026-05-31', 'R'), "
            "(5, '9', '2026-04-30', 'H'), (7, '9', '2026-05-01', 'H')");
    db.exec("INSERT INTO ATOLHEADER (VERSION, LICHOLDER, ATOL, VAL) VALUES (3, 'Agency', 'T3', 1), "
            "(1, 'Agency', 'T1', 2), (2, 'Other', 'T2', 3)");
    db.exec("INSERT INTO Insurance (SuppCode, Type, \"Desc\", VAT, Comm) VALUES "
            "(41, 'Travel', 'A', 0, 0), (40, 'Single', 'B', 0, 0), (41, 'Annual', 'C', 0, 0), "
            "(40, 'Annual', 'D', 0, 0)");
    // These bookings name no hotel and no project, and still must be listed: the check for at
    // least three rows needs every one of them.
    db.exec("INSERT INTO HOTE102 (RRID, PRTYCODE, Rep) VALUES (3, 40, 'Kim'), (1, 41, 'Lee'), "
            "(2, 40, 'Max')");
    // Added out of the order of their codes, which is the list's.
    db.exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (9, 'P9', 'Map'), "
            "(2, 'P2', 'Guide'), (5, 'P5', 'Bag'), (7, 'P7', 'Bag')");
    const core::SearchFilter france = core::SearchCriteria(QStringLiteral("CityCodes"), false)
                                          .filterOf({"COUNTRY", "=", "France"});
    // The flag goes into others: true asks for the list as the products explorer shows it.
    const std::pair<const char *, bool> views[] = {
        {"CityCodes", false}, {"Airways", false},   {"BSP", false},
        {"ATOL", false},      {"Insurance", false}, {"Hotel Booking View", false},
        {"Product", true},    {"CityCodes", true},  {"Airways", true}};
    for (const auto &[name, others] : views) {
        for (const bool filtered : {false, true}) {
            TravelListRequest r;
            r.view = QString::fromLatin1(name);
            r.others = others;
            // Only the city list outside the products explorer takes a filter; for the other lists
            // a second pass would repeat the first, so it is left out.
            if (filtered) {
                if (r.view != u"CityCodes" || others)
                    continue;
                r.cityCondition = france.condition;
                r.cityValues = france.values;
            }
            const std::vector<QStringList> whole = list(r);
            // Three rows or more make sure that blocks of two really split the list.
            ASSERT_GE(whole.size(), 3u) << name;
            EXPECT_EQ(countTravelView(company(), r), int(whole.size())) << name;
            std::vector<QStringList> blocks;
            // The loop runs past the end on purpose. Five cities give the starts 0, 2, 4 and 6,
            // and the block at 6 must come back empty rather than repeat rows.
            for (r.skip = 0; r.skip < int(whole.size()) + 2; r.skip += 2) {
                r.limit = 2;
                const std::vector<QStringList> block = list(r);
                blocks.insert(blocks.end(), block.begin(), block.end());
            }
            EXPECT_EQ(blocks, whole) << name << filtered;
        }
    }
    TravelListRequest products;
    products.view = ProductView;
    products.others = true;
    // By name the two bags P5 and P7 would lead; the expected list starts with P2 because the
    // product code decides.
    EXPECT_EQ(column(list(products), 0), (QStringList{"P2", "P5", "P7", "P9"}));
}

// The products explorer's first block walks the product key in its order on both back ends: no
// sort of every product before the first screen.
TEST_F(TravelExplorerViewsTest, TheProductsFirstBlockWalksTheProductKey) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    // The recursive query counts from 1 to 5000 and stores one product per number, enough rows for
    // a full sort to cost clearly more than a walk along the key.
    db.exec("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 5000) "
            "INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) SELECT n, 'P' || n, 'Product' "
            "FROM seq");
    // Gives the planner up-to-date figures on the table just filled; without them its choice of
    // plan could rest on outdated estimates.
    db.exec("ANALYZE QEL0004");
    TravelListRequest r;
    r.view = ProductView;
    r.others = true;
    // The limit belongs to the test: a walk in key order can stop after 257 rows, while a sort
    // would have to read the 5000 first.
    r.limit = 257;
    const ViewStatement s = *travelViewStatement(r);
    const QString plan = test::planSteps(db, s.sql, s.values).join('\n');
    // Each back end words its plan in its own way. SQLite names a TEMP B-TREE when it sorts, so
    // its absence is enough; PostgreSQL has to show the scan of the key and no Sort step.
    if (db.backend() == platform::Backend::Sqlite)
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    else
        EXPECT_TRUE(plan.contains("Index Scan using qel0004_pkey") && !plan.contains("Sort"))
            << plan.toStdString();
}

} // namespace
