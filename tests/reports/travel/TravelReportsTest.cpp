/*
 * Checks the travel reports from the choices in a panel to the text on the printed page. A test
 * fills a choice struct, has it turned into a condition, formula, query or print description, and
 * either compares that text or runs it through printTemplate and reads the last preview back.
 * Where a report can be read in two ways, by a bound statement or by the template's own selection,
 * both are printed and must agree. Tests that print or query begin with TARVIK_REQUIRE_DATABASE
 * and put in their own parties, folders and items; those that only compare texts do without it.
 * Where running rows are read, they must be refreshed after the last insert and before the print.
 */
#include "TravelReportsFixture.h"
#include "core/posting/FolderTotals.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "reports/books/AgedBalance.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/AirTicketReport.h"
#include "reports/travel/FolderReport.h"
#include "reports/travel/PartyStatements.h"
#include "reports/travel/TravelReportTree.h"
#include "support/BooksAgree.h"
#include "support/Indexes.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::travel;
namespace engine = tarvik::reports::engine;

namespace {

using TravelReportsTest = test::TravelReportsTest;

using test::dates;

// Both ends belong to the period: below, a folder dated 31 March is printed and one dated 1 April
// is not.
const DateBoxes FirstQuarter2007 = dates({2007, 1, 1}, {2007, 3, 31});

// Pins the tree by its size, by a few positions and by the action behind some of its keys, so a
// node added, removed or moved shows up here. The MODULES rows are looked up too, since a right
// without its row there counts as missing.
TEST_F(TravelReportsTest, TheTreeHoldsItsNodesAndEveryRightIsSeeded) {
    TARVIK_REQUIRE_DATABASE();
    const auto &nodes = travelNodes();
    ASSERT_EQ(nodes.size(), 43u);
    EXPECT_EQ(nodes.front().key, "Travel");
    EXPECT_EQ(nodes[13].caption, "By Sell Amount");
    EXPECT_EQ(nodes[27].caption, "ATOL Summary Report-2");
    EXPECT_EQ(nodes.back().key, "Hotel Booking Report");
    EXPECT_EQ(travelNodeAction("Customer Outstanding With Ageing").rightsCode, "01.11.05.01");
    EXPECT_EQ(travelNodeAction("Request for Commission").rightsCode, "01.11.14.03");
    EXPECT_EQ(travelNodeAction("Travel Commission Invoice").rightsCode, "01.11.14.03");
    // The folder query prints folder data: it asks the "Folder" node's right.
    EXPECT_EQ(travelNodeAction("Folder Query").rightsCode, "01.11.01");
    EXPECT_EQ(travelNodeAction("Folder Query").effect, TravelEffect::SecondWindow);
    // A parent only groups other nodes, so choosing it must open nothing. These nine and the 34
    // nodes with a right counted below make up the 43 of the tree.
    for (const char *parent : {"Travel", "Air Ticket Reports", "Agent Commission Report",
                               "Agent Sales Commission Report", "Agent Product Commission Report",
                               "Customer", "Supplier", "MIS", "Hotel"})
        EXPECT_EQ(travelNodeAction(parent).effect, TravelEffect::Nothing) << parent;
    // Gathers the codes that lack a row, so that one failure names them all instead of stopping at
    // the first.
    QStringList missing;
    int rights = 0;
    for (const TravelNode &n : nodes) {
        const QString right = travelNodeAction(n.key).rightsCode;
        // Adds one for a node with a right. Nodes are counted, not codes, so two nodes that share
        // a code count twice.
        rights += !right.isEmpty();
        for (QString mid = right; !mid.isEmpty(); mid = mid.section('.', 0, -2))
            if (system().scalar("SELECT COUNT(*) FROM MODULES WHERE MID = ?", {mid}).toInt() != 1)
                missing << mid;
    }
    EXPECT_EQ(rights, 34);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

// The folder panel's condition: the bound statement and the text the panel once pasted.
TEST_F(TravelReportsTest, FolderConditionsFollowTheNodeTheKindAndTheFilledBoxes) {
    // One choice with the text expected of legacy() and the number of values its bound form
    // carries. The two differ on purpose: the text has its values pasted in, while the statement
    // keeps them apart.
    struct Case {
        const char *name;
        FolderChoice choice;
        const char *legacy;
        int values;
    };
    // Starts each case with the quarter filled in, so a case that wants no dates has to clear them
    // itself.
    const auto choice = [](const char *node, FolderReportKind kind) {
        FolderChoice c;
        c.nodeKey = node;
        c.kind = kind;
        c.dates = FirstQuarter2007;
        return c;
    };
    FolderChoice invoiceDates = choice("FInvDate", FolderReportKind::Summary);
    // The kind overrules the node here: FInvDate would filter on INVDATE, but a folder not yet
    // invoiced has no such date to go by, so the period falls on FOLDERDATE. The product is then
    // looked for in FolderPriceDetails.
    FolderChoice notInvoiced = choice("FInvDate", FolderReportKind::NotInvoiced);
    notInvoiced.productFrom = {"Air", 1};
    // Shows what is dropped without a word: the dates under a parent node, a To folder without a
    // From, and a product range whose To has code 0, even though its From has code 1. Only the
    // condition on cancelled folders is left, with nothing bound.
    FolderChoice parent = choice("Customer", FolderReportKind::Detailed);
    parent.folderTo = "12";
    parent.productFrom = {"Air", 1};
    parent.productTo = {"Hotel", 0};
    // Fills nearly every box at once. Two folders, two customers, one user, one branch and one
    // status give the seven bound values. The user stands alone and becomes an equality, the
    // branch loses its outer blanks, and includeCancelled takes away the closing condition on
    // status 4.
    FolderChoice ranges = choice("Folder", FolderReportKind::Detailed);
    ranges.dates = {};
    ranges.folderFrom = "3";
    ranges.folderTo = "9";
    ranges.customerFrom = {"Ann", 7001};
    ranges.customerTo = {"Bob", 7002};
    ranges.userFrom = "o'neil";
    ranges.branch = " B1 ";
    ranges.status = 2;
    ranges.includeCancelled = true;
    // Asks for status 4 while cancelled folders are not included. The pasted text then says both =
    // 4 and <> 4, which no folder can meet, so the bound statement has to leave the second part
    // out.
    FolderChoice cancelledOnly = choice("Folder", FolderReportKind::Detailed);
    cancelledOnly.status = 4;

    const Case cases[] = {
        {"worked example", choice("Folder", FolderReportKind::Detailed),
         "([FolderMaster].[FOLDERDATE] Between '01/01/2007' And '03/31/2007')  AND "
         "([FolderMaster].[STATUS] <> 4)",
         2},
        {"invoice dates", invoiceDates,
         "([InvoiceDetails].[INVDATE] Between '01/01/2007' And '03/31/2007')  AND "
         "([FolderMaster].[STATUS] <> 4)",
         2},
        {"not invoiced takes folder dates and priced products", notInvoiced,
         "([FolderMaster].[FOLDERDATE] Between '01/01/2007' And '03/31/2007')  AND "
         "([FolderPriceDetails].[PMCODE] = 1)  AND ([FolderMaster].[STATUS] <> 4)",
         3},
        {"a parent node drops the dates; a lone To folder and a codeless To product drop theirs",
         parent, "([FolderMaster].[STATUS] <> 4)", 0},
        {"ranges, one user, trimmed branch, status", ranges,
         "([FolderMaster].[FOLDERNO] Between '3' And '9')  AND ([FolderMaster].[PRTYCODE] Between "
         "7001 And 7002) AND ([FolderMaster].[BOOKEDBY] = 'o''neil')  AND ([FolderMaster].[BRID] "
         "= 'B1')  AND ([FolderMaster].[STATUS] = 2)",
         7},
        {"status Cancelled is no contradiction", cancelledOnly,
         "([FolderMaster].[FOLDERDATE] Between '01/01/2007' And '03/31/2007')  AND "
         "([FolderMaster].[STATUS] = 4) AND ([FolderMaster].[STATUS] <> 4)",
         3},
    };
    // Runs both forms of one condition: the text must match letter for letter, and the SQL must
    // hold no quote at all. A value pasted by mistake would bring its quotes along.
    for (const Case &c : cases) {
        const BoundCondition w = folderCondition(c.choice);
        EXPECT_EQ(w.legacy(), c.legacy) << c.name;
        EXPECT_EQ(w.values.size(), c.values) << c.name;
        EXPECT_FALSE(w.sql().contains('\'')) << c.name; // every value bound
    }
    // The legacy text of this choice still ends in <> 4; only the statement that is run drops it,
    // so cancelled folders can be listed.
    EXPECT_FALSE(folderCondition(cancelledOnly).sql().contains("<> 4"));

    // Without dates and with cancelled folders let in, no condition remains. The result is then
    // empty rather than a print of every folder, so a caller must test it before use.
    FolderChoice nothing = choice("Folder", FolderReportKind::Detailed);
    nothing.dates = {};
    nothing.includeCancelled = true;
    EXPECT_FALSE(folderReportPrint(nothing));
}

// One folder is made for each reason to be listed or left out. Folders 101 and 102 stay, and their
// 400.00 and 150.00 give the 550.00 looked for below; 103 is cancelled, 104 is dated after the
// quarter and 105 has no invoice.
TEST_F(TravelReportsTest, FolderReportPrintsTheQuartersFoldersThatAreNotCancelled) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(8001, "S1", "Sky Air", 1, 3);
    folder("101", {2007, 1, 10}, 7001, "Ann Travel", 2);
    folder("102", {2007, 3, 31}, 7001, "Ann Travel", 2);
    folder("103", {2007, 2, 1}, 7001, "Ann Travel", 4); // cancelled
    folder("104", {2007, 4, 1}, 7001, "Ann Travel", 2); // after the quarter
    folder("105", {2007, 2, 2}, 7001, "Ann Travel", 1); // nothing invoiced
    item("101", 1, "LHR-JFK ticket", 8001, "400.00", {2007, 1, 12});
    // Invoiced on 2 April, after the quarter, yet it must be printed: under the Folder node the
    // period is held against the folder's date, which is 31 March.
    item("102", 1, "LHR-CDG ticket", 8001, "150.00", {2007, 4, 2});
    item("103", 1, "Cancelled ticket", 8001, "999.00", {2007, 2, 3});
    item("104", 1, "Later ticket", 8001, "777.00", {2007, 4, 3});
    // No invoice date is given, so the item stays open. The first print leaves it out and the not
    // invoiced print further down must find it.
    item("105", 2, "Hotel night", 8001, "80.00");

    FolderChoice c;
    c.nodeKey = "Folder";
    c.dates = FirstQuarter2007;
    const auto p = folderReportPrint(c);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->fileName, "crptfolderdate12.rpt");
    // The template's parameters are passed as name, value and a flag in one string, and the tests
    // read them by position. Changing their order therefore breaks these checks even if every
    // value is right.
    EXPECT_EQ(p->parameterFields.at(1), "dtFrom; 01/Jan/2007 ;true");
    EXPECT_EQ(p->parameterFields.at(11), "Status; All ;true");
    EXPECT_EQ(p->parameterFields.size(), 12u);
    EXPECT_TRUE(folderLegacyQuery(c).startsWith("Select FolderMaster.FolderNo, "));
    ASSERT_TRUE(engine::printTemplate(*p)) << responder.lastText().toStdString();
    QString text = printedText();
    EXPECT_TRUE(text.contains("LHR-JFK ticket")) << text.toStdString();
    EXPECT_TRUE(text.contains("LHR-CDG ticket"));
    for (const char *absent : {"Cancelled ticket", "Later ticket", "Hotel night", "999.00"})
        EXPECT_FALSE(text.contains(absent)) << absent;
    EXPECT_TRUE(text.contains("550.00")); // the sell total

    // Not invoiced: the priced items still open, whatever their invoice mark says when empty.
    c.kind = FolderReportKind::NotInvoiced;
    // Same node and dates as before; only the kind has changed, and that alone swaps the result:
    // 105 comes in and 101, which is invoiced, goes out.
    ASSERT_TRUE(engine::printTemplate(*folderReportPrint(c)));
    text = printedText();
    EXPECT_TRUE(text.contains("105")) << text.toStdString();
    EXPECT_FALSE(text.contains("101"));

    // A branch with a quote is a value like any other.
    c.kind = FolderReportKind::Summary;
    // The whole text, quotes and all, is compared with the branch of a folder. None has such a
    // branch, so the summary must come out without folder 101.
    c.branch = "B1' OR '1'='1";
    ASSERT_TRUE(engine::printTemplate(*folderReportPrint(c)));
    EXPECT_FALSE(printedText().contains("101"));
}

// The invoice-date summary of a year lists the period's lines folder by folder: the folders are
// walked in number order and each one's lines of the period found from its index, so nothing is
// sorted (plan looked at on SQLite).
TEST_F(TravelReportsTest, FolderSummaryWalksTheFoldersInNumberOrder) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(8001, "S1", "Sky Air", 1, 3);
    // Folders made out of number order, their invoices dated against it; one line outside.
    const struct {
        // Folder number, date of its invoice and sell amount. Among the three lines within the
        // quarter the dates run against the numbers, 101 in March, 102 in February and 103 in
        // January, so neither insertion order nor date order can pass for number order.
        const char *no;
        QDate invoiced;
        const char *sell;
    } folders[] = {{"103", {2007, 1, 5}, "30.00"},
                   {"101", {2007, 3, 9}, "10.00"},
                   {"104", {2007, 5, 1}, "999.00"},
                   {"102", {2007, 2, 7}, "20.00"}};
    for (const auto &f : folders) {
        folder(f.no, {2007, 1, 1}, 7001, "Ann Travel", 2);
        item(f.no, 1, "Ticket", 8001, f.sell, f.invoiced);
    }
    // ANALYZE gives SQLite figures on the tables, from which it chooses its plan. It has to run
    // after the rows are in and before the plan is asked for.
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    for (const char *table : {"FolderMaster", "InvoiceDetails"})
        if (sqlite)
            company().exec(QStringLiteral("ANALYZE ") + table);
    FolderChoice c;
    c.nodeKey = "FInvDate";
    c.kind = FolderReportKind::Summary;
    c.dates = FirstQuarter2007;
    const auto p = folderReportPrint(c);
    ASSERT_TRUE(p && p->statement);
    QStringList numbers;
    // Reads the statement itself instead of the printed page, so the order seen is the one the
    // database delivers and not one the layout may have made. Returning true asks for the next
    // row.
    company().forEach(p->statement->sql, p->statement->values, [&](const platform::Row &r) {
        numbers << r.text("FOLDERNO") + '/' + r.money("SELLAMT").toString();
        return true;
    });
    // Folder 104 is missing because its invoice is of 1 May, though the folder itself is dated 1
    // January: under FInvDate the invoice date decides.
    EXPECT_EQ(numbers, QStringList({"101/10.00", "102/20.00", "103/30.00"}));
    // SQLite names a temporary B-tree in its plan when it has to sort or group rows apart from an
    // index, so its absence shows that the order comes from the walk itself.
    if (sqlite)
        for (const platform::Row &r :
             company().rows("EXPLAIN QUERY PLAN " + p->statement->sql, p->statement->values))
            EXPECT_FALSE(r.text("detail").contains("TEMP B-TREE"))
                << r.text("detail").toStdString();
}

// Follows one choice as boxes are filled and cleared. The air product and the condition on status
// 4 stand in each formula; the pieces between them come and go with the boxes.
TEST_F(TravelReportsTest, AirTicketFormulasAndTemplates) {
    AirTicketChoice c;
    c.heading = "Air Travel";
    EXPECT_EQ(airTicketFormula(c), "{FolderPriceDetails.PMCODE} = 1 And {FolderMaster.STATUS}<>4");
    c.dates = FirstQuarter2007;
    EXPECT_EQ(airTicketFormula(c),
              "{FolderPriceDetails.PMCODE} = 1 And {Invoice.INVDATE} in Date(2007,01,01) to "
              "Date(2007,03,31) AND {FolderMaster.STATUS}<>4");
    c.dates = {};
    c.folderFrom = "5"; // one folder only: no piece
    // A customer without a To counterpart adds nothing, just like the lone folder above, so the
    // formula expected below names neither. The suppliers and destinations have both ends and
    // become ranges.
    c.customerFrom = {"Ann", 7001};
    c.supplierFrom = {"Sky", 8001};
    c.supplierTo = {"Sun", 8002};
    c.destinationFrom = "London";
    c.destinationTo = "Paris";
    // The country needs only one box and becomes an equality. Its quote is doubled inside the
    // formula's text, O'Land turning into 'O''Land', as it would otherwise end the text early.
    c.country = "O'Land";
    EXPECT_EQ(airTicketFormula(c),
              "{FolderPriceDetails.PMCODE} = 1 And {FolderPriceDetails.SUPPPRTYCODE} in 8001 to "
              "8002 AND {FolderMaster.DESTINAION} in 'London' to 'Paris' AND {CityCodes.COUNTRY} = "
              "'O''Land'  AND {FolderMaster.STATUS}<>4");

    // The heading picks the family and the summary flag the layout within it. The headings are
    // compared as whole texts, so the spacing and brackets must match those of the choice.
    const std::tuple<const char *, bool, const char *> files[] = {
        {"Air Travel", false, "AirTicketDetails.rpt"},
        {"Air Travel", true, "AirTicketSummary.rpt"},
        {"Air Travel(Destination Wise)", false, "AirTicketDestDetails.rpt"},
        {"Air Travel(Destination Wise)", true, "AirTicketDestSummary.rpt"},
        {"Air Travel(Supplier Wise)", false, "AirTicketSuppDetails.rpt"},
        {"Air Travel(Supplier Wise)", true, "AirTicketSuppSummary.rpt"},
        {"Air Travel(Customer Wise)", false, "AirTicketCustDetails.rpt"},
        {"Air Travel(Customer Wise)", true, "AirTicketCustSummary.rpt"},
    };
    // Each pair must lead to its own file; a wrong one would still print, but grouped or totalled
    // in another way.
    for (const auto &[heading, summary, file] : files)
        EXPECT_EQ(airTicketFile(heading, summary), file) << heading << summary;
}

// Each of the other items differs from the wanted one in what should keep it out: a product other
// than air, a cancelled folder, another supplier. Both layouts must leave out the same ones.
TEST_F(TravelReportsTest, AirTicketReportsListTheAirItemsOfTheChosenSupplier) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(8001, "S1", "Sky Air", 1, 3);
    addParty(8002, "S2", "Sun Air", 1, 3);
    folder("201", {2007, 1, 5}, 7001, "Ann Travel", 2);
    folder("202", {2007, 1, 6}, 7001, "Ann Travel", 4);
    folder("203", {2007, 1, 7}, 7001, "Ann Travel", 2);
    item("201", 1, "Sky ticket", 8001, "300.00", {2007, 1, 8});
    item("201", 2, "Sky hotel", 8001, "90.00", {2007, 1, 8});
    item("202", 1, "Cancelled Sky ticket", 8001, "500.00", {2007, 1, 9});
    item("203", 1, "Sun ticket", 8002, "200.00", {2007, 1, 10});
    AirTicketChoice c;
    c.heading = "Air Travel(Supplier Wise)";
    c.dates = FirstQuarter2007;
    // The same supplier goes in both boxes, because a From without its To adds no piece to the
    // formula and would let Sun Air in.
    c.supplierFrom = {"Sky Air", 8001};
    c.supplierTo = {"Sky Air", 8001};
    for (bool summary : {false, true}) {
        c.summary = summary;
        const engine::TemplatePrint p = airTicketPrint(c);
        ASSERT_TRUE(engine::printTemplate(p)) << responder.lastText().toStdString();
        const QString text = printedText();
        EXPECT_TRUE(text.contains("Sky Air")) << text.toStdString();
        EXPECT_TRUE(text.contains("300.00"));
        // The short word Sun catches both the supplier's name and the text of its ticket.
        for (const char *absent : {"Sun", "hotel", "500.00"})
            EXPECT_FALSE(text.contains(absent)) << absent << summary;
        // The details print the item's own text and the summary does not. The amount is seen in
        // both, since the group's total is that of its single line.
        EXPECT_EQ(text.contains("Sky ticket"), !summary);
    }
}

// Each summary totals its groups in the database: a group's tickets are the lines it stands for,
// and its amounts and the report's totals are those the detailed layout adds up line by line.
TEST_F(TravelReportsTest, AirTicketSummariesCountAndTotalTheLinesOfEachGroup) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(7002, "C2", "Bob Tours", 0, 2);
    addParty(8001, "S1", "Sky Air", 1, 3);
    addParty(8002, "S2", "Sun Air", 1, 3);
    // The destinations are set so that grouping by folder, by destination and by customer gives
    // equal figures, while grouping by supplier cuts across the folders.
    folder("201", {2007, 1, 5}, 7001, "Ann Travel", 2, "Paris");
    folder("202", {2007, 1, 6}, 7002, "Bob Tours", 2, "Rome");
    item("201", 1, "Sky ticket", 8001, "300.00", {2007, 1, 8});
    item("201", 1, "Sun ticket", 8002, "120.50", {2007, 1, 8});
    item("202", 1, "Sky ticket", 8001, "80.25", {2007, 1, 9});
    item("202", 1, "Sky ticket", 8001, "19.75", {2007, 1, 9});
    // Prints one layout and returns just its lines with amounts. Such lines are told by the
    // endings .00, .25 and .50, so an amount added to the data with other cents could lose its
    // line unless another cell on it ends that way.
    const auto printed = [&](const char *heading, bool summary) {
        AirTicketChoice c;
        c.heading = heading;
        c.dates = FirstQuarter2007;
        c.summary = summary;
        EXPECT_TRUE(engine::printTemplate(airTicketPrint(c))) << responder.lastText().toStdString();
        QStringList lines;
        for (const engine::ReportPage &page : engine::reportControl().lastPreview()->report().pages)
            for (const QString &line : engine::pageLines(page))
                if (line.contains(".00") || line.contains(".25") || line.contains(".50"))
                    lines << line;
        return lines;
    };
    const struct {
        const char *heading;
        // By folder, 300.00 and 120.50 make 420.50 and 80.25 and 19.75 make 100.00, two tickets
        // each. By supplier, Sky Air has three tickets, 300.00 + 80.25 + 19.75 = 400.00, and Sun
        // Air one of 120.50.
        QStringList groups; // ticket count and sell of each group, in order
    } cases[] = {
        {"Air Travel", {"2 | 420.50", "2 | 100.00"}},
        {"Air Travel(Supplier Wise)", {"3 | 400.00", "1 | 120.50"}},
        {"Air Travel(Destination Wise)", {"2 | 420.50", "2 | 100.00"}},
        {"Air Travel(Customer Wise)", {"2 | 420.50", "2 | 100.00"}},
    };
    for (const auto &c : cases) {
        const QStringList lines = printed(c.heading, true);
        QStringList groups;
        // Leaves off the last line, which is the report's total and not a group.
        for (const QString &line : lines.mid(0, lines.size() - 1)) {
            const QStringList cells = line.split(" | ");
            // Counts the cells from the end, where the ticket count is the fourth from last, so it
            // makes no difference how many cells name the group in front of it.
            groups << cells.at(cells.size() - 4) + " | " + cells.last();
        }
        EXPECT_EQ(groups, c.groups) << c.heading << lines.join('\n').toStdString();
        // The report's total line is the detailed layout's.
        EXPECT_EQ(lines.last(), printed(c.heading, false).last()) << c.heading;
        // Fixes the total by hand as well: 420.50 + 100.00 = 520.50 over four tickets. Comparing
        // the two layouts alone would not notice an error they share.
        EXPECT_EQ(lines.last(), "Total | 4 | 520.50 | 0.00 | 520.50") << c.heading;
    }
}

// A summary of dates alone reads its whole months from the running rows and the days on either
// side from the lines, and prints what the lines alone print, in every layout; one narrowed by
// another box and one within a month read the lines. The folder-wise one walks the folders in
// number order, from the period's first to its last, with nothing sorted (plan looked at on
// SQLite).
TEST_F(TravelReportsTest, SummariesOfDatesAloneReadWholeMonthsFromTheRunningRows) {
    TARVIK_REQUIRE_DATABASE();
    airParties();
    folder("201", {2007, 1, 5}, 7001, "Ann Travel", 2, "Paris");
    folder("202", {2007, 1, 6}, 7002, "Bob Tours", 2, "Rome");
    // A cancelled folder with a ticket in February, a month read whole in several cases, so its
    // 500.00 must be kept out of the running rows' part too.
    folder("203", {2007, 1, 7}, 7002, "Bob Tours", 4, "Rome");
    folder("204", {2007, 1, 8}, 7001, "Ann Travel", 2, "Oslo");
    item("201", 1, "Sky ticket", 8001, "300.00", {2007, 1, 8}, 1);
    item("201", 1, "Sun ticket", 8002, "120.50", {2007, 1, 20}, 2);
    item("201", 2, "Sky hotel", 8001, "90.00", {2007, 1, 20}, 2);
    item("202", 1, "Sky ticket", 8001, "80.25", {2007, 2, 9}, 3);
    item("202", 1, "Sky ticket", 8001, "19.75", {2007, 3, 5}, 4);
    item("202", 1, "Unnamed ticket", 9999, "44.00", {2007, 3, 25}, 5);
    item("203", 1, "Cancelled ticket", 8001, "500.00", {2007, 2, 10}, 6);
    // This ticket and the next lie on either side of the quarter's end in one folder, so the
    // folder is listed while only 61.00 of it counts.
    item("204", 1, "Sun ticket", 8002, "61.00", {2007, 3, 31}, 7);
    item("204", 1, "Sun ticket", 8002, "62.00", {2007, 4, 1}, 8);
    // Comes after the last item, so the running rows stand for all the lines above before any
    // summary reads them.
    core::rebuildFolderTotals(company());
    const auto printed = [&](const engine::TemplatePrint &p) {
        EXPECT_TRUE(engine::printTemplate(p)) << responder.lastText().toStdString();
        return printedText();
    };
    AirTicketChoice narrowed;
    // The same supplier in both boxes makes a range of one, which is enough to send the summary
    // back to the lines.
    narrowed.supplierFrom = narrowed.supplierTo = {"Sun Air", 8002};
    const struct {
        const char *name;
        DateBoxes dates;
        AirTicketChoice boxes;
        // Whether the running rows are expected to be used. From 15 January to 24 March only
        // February is whole, with days on both sides; from 1 February to 1 April two months are
        // whole and one day follows; from 6 to 30 January there is no whole month, so the lines
        // are read.
        bool running;
    } cases[] = {
        {"whole months", FirstQuarter2007, {}, true},
        {"one whole month", dates({2007, 1, 1}, {2007, 1, 31}), {}, true},
        {"days on both sides", dates({2007, 1, 15}, {2007, 3, 24}), {}, true},
        {"days after", dates({2007, 2, 1}, {2007, 4, 1}), {}, true},
        {"within a month", dates({2007, 1, 6}, {2007, 1, 30}), {}, false},
        {"another box", FirstQuarter2007, narrowed, false},
    };
    for (const char *heading : {"Air Travel", "Air Travel(Destination Wise)",
                                "Air Travel(Supplier Wise)", "Air Travel(Customer Wise)"})
        for (const auto &k : cases) {
            AirTicketChoice c = k.boxes;
            c.heading = heading;
            c.summary = true;
            c.dates = k.dates;
            const engine::TemplatePrint p = airTicketSummaryPrint(c);
            EXPECT_EQ(p.statement.has_value(), k.running) << heading << " " << k.name;
            // The print made without the running rows serves as the measure. An equal text covers
            // groups, counts, amounts and totals at once.
            EXPECT_EQ(printed(p), printed(airTicketPrint(c))) << heading << " " << k.name;
            // Only the folder-wise heading has its plan looked at, since the promise to walk the
            // folders without sorting is made for that one.
            if (p.statement && QLatin1String(heading) == QLatin1String("Air Travel")) {
                const QStringList plan = sqlitePlan(p.statement->sql, p.statement->values);
                for (const QString &step : plan)
                    EXPECT_FALSE(step.contains("TEMP B-TREE"))
                        << k.name << ": " << step.toStdString();
                // One month's folders in order from the month index; a longer period's in the
                // key's order, from the period's first folder to its last.
                const bool oneMonth = k.dates.from.month() == k.dates.to.month();
                // An empty plan gives nothing to look at and is passed over. Otherwise the step
                // expected is a search of the month index for one month, or of the key's range
                // between first and last folder for a longer period.
                if (!plan.isEmpty())
                    EXPECT_FALSE(
                        plan.filter(oneMonth ? "AirTicketMonths_MONTH (INVMONTH=?)"
                                             : "(KIND=? AND KEYNULL=? AND KEYNAME>? AND KEYNAME<?)")
                            .isEmpty())
                        << k.name << ": " << plan.join('\n').toStdString();
            }
        }
}

// A destination whose name two cities share joins the lowest numbered of them only, so every
// layout counts each line once, from the running rows as from the lines, and a country picks
// the lines of that one city.
TEST_F(TravelReportsTest, ACityNamedTwiceCountsEachLineOnce) {
    TARVIK_REQUIRE_DATABASE();
    airParties();
    // Number 3 is put in before number 1, so taking the first row stored would give the wrong
    // Rome; only the lowest number leads to IT.
    company().exec("INSERT INTO CityCodes (CITYCODE, CITYNAME, COUNTRY) VALUES (3, 'Rome', 'US'), "
                   "(1, 'Rome', 'IT'), (2, 'Paris', 'FR')");
    folder("201", {2007, 1, 5}, 7001, "Ann Travel", 2, "Paris");
    folder("202", {2007, 1, 6}, 7002, "Bob Tours", 2, "Rome");
    item("201", 1, "Paris ticket", 8001, "300.00", {2007, 1, 8}, 1);
    item("202", 1, "Rome ticket", 8001, "80.25", {2007, 2, 9}, 2);
    item("202", 1, "Rome return", 8002, "19.75", {2007, 3, 20}, 3);
    // Refreshes just the two folders touched, once their items are in; the summaries below read
    // the running rows this leaves.
    core::refreshFolderTotals(company(), QStringList{"201", "202"});
    const struct {
        const char *name;
        DateBoxes dates;
        QString country;
        // The last line expected, with ticket count and amounts. With IT only Rome's tickets
        // remain, 80.25 + 19.75 = 100.00. The middle case takes February whole and finds the
        // tickets of 8 January and 20 March among the days on either side.
        const char *total;
    } cases[] = {
        {"whole months", FirstQuarter2007, {}, "Total | 3 | 400.00 | 0.00 | 400.00"},
        {"days on both sides",
         dates({2007, 1, 2}, {2007, 3, 25}),
         {},
         "Total | 3 | 400.00 | 0.00 | 400.00"},
        {"the first city's country", FirstQuarter2007, "IT", "Total | 2 | 100.00 | 0.00 | 100.00"},
    };
    for (const char *heading : {"Air Travel", "Air Travel(Destination Wise)",
                                "Air Travel(Supplier Wise)", "Air Travel(Customer Wise)"})
        for (const auto &k : cases)
            for (const bool summary : {false, true}) {
                AirTicketChoice c;
                c.heading = heading;
                c.summary = summary;
                c.dates = k.dates;
                c.country = k.country;
                const engine::TemplatePrint p = airTicketSummaryPrint(c);
                // A statement over the running rows is expected for a summary without a country.
                // The details and any choice with a country go by the lines.
                EXPECT_EQ(p.statement.has_value(), summary && k.country.isEmpty())
                    << heading << " " << k.name;
                EXPECT_EQ(printedTotal(p), QString(k.total))
                    << heading << " " << k.name << " " << summary;
                // Prints the summary once more from the lines, so both ways are held to the figure
                // worked out by hand.
                if (summary)
                    EXPECT_EQ(printedTotal(airTicketPrint(c)), QString(k.total))
                        << heading << " " << k.name;
            }
    // The other Rome's country finds none of its lines.
    AirTicketChoice us;
    us.heading = "Air Travel";
    us.dates = FirstQuarter2007;
    us.country = "US";
    ASSERT_TRUE(engine::printTemplate(airTicketPrint(us))) << responder.lastText().toStdString();
    EXPECT_FALSE(printedText().contains("Rome")) << printedText().toStdString();
    test::expectBooksAgree(company(), year);
}

// A folder invoiced twice lists each air item once, with the invoice that billed it, whatever
// other lines name the same item (a BSP bill's price difference repeats its invoice line's item):
// the details and the summaries, from the lines as from the running rows.
TEST_F(TravelReportsTest, AFolderWithTwoInvoicesListsEachAirItemOnce) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(8001, "S1", "Sky Air", 1, 3);
    folder("201", {2007, 1, 5}, 7001, "Ann Travel", 2);
    // Two air items of one folder, billed by invoices 11 and 12 in different months, so the
    // summary by running rows has to place each in its own month.
    item("201", 1, "Outbound ticket", 8001, "300.00", {2007, 1, 8}, 11);
    item("201", 1, "Return ticket", 8001, "250.00", {2007, 2, 9}, 12);
    // A second line on invoice 11 that names item 1 again, with a buy amount of 20. It must
    // neither repeat the ticket nor change the amounts printed for it.
    company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, INVDATE, PMCODE, "
                   "DESCRIPTION, BUYAMT) VALUES (11, '201', 1, ?, 1, 'Price difference: "
                   "Passenger SMITH BSP-7', 20)",
                   {QDate(2007, 1, 8)});
    // The line above went straight into the table, so the folder is refreshed afterwards for the
    // running rows to take account of it.
    core::refreshFolderTotals(company(), QStringLiteral("201"));
    AirTicketChoice c;
    c.heading = "Air Travel";
    c.dates = FirstQuarter2007;
    ASSERT_TRUE(engine::printTemplate(airTicketPrint(c))) << responder.lastText().toStdString();
    const QString text = printedText();
    for (const char *each : {"Outbound ticket", "Return ticket"})
        EXPECT_EQ(text.count(QString::fromLatin1(each)), 1) << each << text.toStdString();
    EXPECT_TRUE(text.contains("550.00")) << text.toStdString(); // the total, each item once
    // 850.00 would mean the 300.00 ticket counted twice, 300 + 300 + 250; 1100.00 would mean both
    // tickets counted once for each invoice.
    EXPECT_FALSE(text.contains("850.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("1100.00"));

    for (const char *heading : {"Air Travel", "Air Travel(Destination Wise)",
                                "Air Travel(Supplier Wise)", "Air Travel(Customer Wise)"})
        for (const bool summary : {false, true}) {
            c.heading = heading;
            c.summary = summary;
            const engine::TemplatePrint p = airTicketSummaryPrint(c);
            // The quarter consists of whole months and no other box is filled, so each summary
            // takes the running rows and each detail does not.
            EXPECT_EQ(p.statement.has_value(), summary) << heading;
            EXPECT_EQ(printedTotal(p), QStringLiteral("Total | 2 | 550.00 | 0.00 | 550.00"))
                << heading << " " << summary;
        }
    test::expectBooksAgree(company(), year);
}

// A company from before the indexes of the plain air ticket detail and the folder query gets them:
// a new index each on the invoices and the passengers, the invoice lines' folder index holding
// the invoice number, and the city name index holding the city's code.
TEST_F(TravelReportsTest, AnOlderCompanyGetsTheAirTicketDetailAndFolderQueryIndexes) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // What each index's definition holds, upper-cased, on both back ends; the index an older
    // company had in its place.
    const struct {
        // The table, a piece of the definition wanted and the statement for the older index. A
        // null there means the company had no index in that place.
        const char *table, *holds, *older;
    } cases[] = {
        {"Invoice", "(FOLDERNO, INVDATE, INVOICENO)", nullptr},
        {"PassengerMaster", "COALESCE(FIRSTNAME, ''", nullptr},
        {"InvoiceDetails", "(FOLDERNO, ITEMNO, INVOICENO)",
         "CREATE INDEX InvoiceDetails_FOLDERNO ON InvoiceDetails (FOLDERNO, ITEMNO)"},
        {"CityCodes", "(CITYNAME, CITYCODE)",
         "CREATE INDEX CityCodes_CITYNAME ON CityCodes (CITYNAME)"},
    };
    // Finds indexes by what they cover and not by name. Definitions are upper-cased and their
    // blanks evened out before the search, so the pieces looked for must be written in that form.
    const auto indexesHolding = [&](const char *table, const QString &holds) {
        QStringList names;
        for (const test::TableIndex &index : test::tableIndexes(co, table))
            if (index.definition.toUpper().simplified().contains(holds))
                names << index.name;
        return names;
    };
    for (const auto &c : cases) {
        // The newer index goes first and the older one is made after it, so the table is left with
        // the old state only.
        for (const QString &index : indexesHolding(c.table, c.holds))
            co.exec("DROP INDEX " + index);
        if (c.older)
            co.exec(c.older);
    }
    // Sets the recorded version back; without this the upgrade would take the company as up to
    // date and add nothing.
    platform::schema::stamp(co, platform::schema::Family::Company, 94);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    // Exactly one is wanted: none means the step did not run, two that it made a duplicate.
    for (const auto &c : cases)
        EXPECT_EQ(indexesHolding(c.table, c.holds).size(), 1u) << c.table;
    // The closing bracket matters: (FOLDERNO, ITEMNO) does not match (FOLDERNO, ITEMNO,
    // INVOICENO), so this finds the older index alone and shows that it was replaced, not kept
    // beside the new one.
    EXPECT_TRUE(indexesHolding("InvoiceDetails", "(FOLDERNO, ITEMNO)").isEmpty());
    EXPECT_TRUE(indexesHolding("CityCodes", "(CITYNAME)").isEmpty());
}

// The plain detail as the window prints it walks the folders in number order and each one's
// invoices of the period from the folder and date index, sorting no more than a folder's own lines
// (plan looked at on SQLite). It prints what the panel's formula prints over the template's join,
// whatever the boxes; its preview lays out only the first pages, and paged on to the end, reading
// the rows again after those it has, gives the whole layout's pages.
TEST_F(TravelReportsTest, ThePlainAirTicketDetailReadsFolderByFolderAsTheWholeLayoutPrints) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    airParties();
    co.exec("INSERT INTO CityCodes (CITYCODE, CITYNAME, COUNTRY) VALUES (3, 'Rome', 'US'), "
            "(1, 'Rome', 'IT'), (2, 'Paris', 'FR')");
    // 450 folders, each with a ticket of each airline on invoices of January and February (every
    // fifth one's second in April, after the period), a hotel and now and then a ticket not
    // invoiced; every ninth folder cancelled.
    platform::Transaction tx(co);
    const char *cities[] = {"Paris", "Rome", "Oslo"};
    // The numbers run from 1001 to 1450, all of four digits, so their order as text is also their
    // order as numbers.
    for (int i = 1; i <= 450; ++i) {
        const QString no = QString::number(1000 + i);
        // Even values of i go to Ann Travel and odd ones to Bob Tours, which gives each customer
        // half of the folders.
        const qint64 customer = 7001 + i % 2;
        co.exec("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, PRTYCODE, FOLDERDATE, STATUS, "
                "DESTINAION) VALUES (?, ?, ?, ?, ?, ?)",
                {no, customer == 7001 ? "Ann Travel" : "Bob Tours", customer, QDate(2007, 1, 1),
                 i % 9 == 0 ? 4 : 2, cities[i % 3]});
        // The remainder keeps the day between 1 and 28, so the same sum gives a valid date in
        // February too.
        const QDate first(2007, 1, 1 + i % 28);
        const QDate second = i % 5 == 0 ? QDate(2007, 4, 2) : QDate(2007, 2, 1 + i % 28);
        // Each folder gets two invoice numbers of its own, 2i and 2i + 1: folder 1003 has 6 and 7.
        // The hotel shares the first ticket's invoice, and the last ticket has number 0 and no
        // date because it is not invoiced.
        const struct {
            qint64 product, supplier;
            const char *name;
            qint64 invoice;
            QDate date;
        } items[] = {{1, 8001, "Sky Air", 2 * i, first},
                     {1, 8002, "Sun Air", 2 * i + 1, second},
                     {2, 8001, "Sky Air", 2 * i, first},
                     {1, 8002, "Sun Air", 0, {}}};
        // Every fourth folder takes the fourth item as well, the ticket without an invoice, which
        // a dated report must not list.
        for (int n = 0; n < (i % 4 == 0 ? 4 : 3); ++n) {
            const auto &it = items[n];
            const platform::Money sell =
                platform::Money::fromWhole(100 + i) + platform::Money::fromWhole(n);
            co.exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, DESCRIPTION, "
                    "SUPPPRTYCODE, SUPPNAME, BUYAMT, COMMAMT, SELLAMT) VALUES (?, ?, ?, ?, ?, ?, "
                    "?, ?, ?)",
                    {no, n + 1, it.product, QStringLiteral("Item %1 of %2").arg(n + 1).arg(no),
                     it.supplier, it.name, sell.toVariant(),
                     platform::Money::fromWhole(n).toVariant(), sell.toVariant()});
            // Number 0 stands for no invoice, so the item keeps its price line and gets nothing in
            // the invoice tables.
            if (it.invoice == 0)
                continue;
            co.exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, INVDATE, PMCODE, "
                    "SELLAMT) VALUES (?, ?, ?, ?, ?, ?)",
                    {it.invoice, no, n + 1, it.date, it.product, sell.toVariant()});
            // Only the first two items write an invoice header. The hotel is on the first ticket's
            // invoice, whose header is already there, and a second one would double the folder's
            // invoice.
            if (n < 2)
                co.exec("INSERT INTO Invoice (FOLDERNO, INVDATE, INVOICENO, YEARID) VALUES (?, "
                        "?, ?, '2026')",
                        {no, it.date, it.invoice});
        }
    }
    // The inserts are committed before the first print, so the reports read finished data.
    tx.commit();

    AirTicketChoice quarter;
    quarter.heading = "Air Travel";
    quarter.dates = FirstQuarter2007;
    AirTicketChoice supplier = quarter;
    supplier.supplierFrom = supplier.supplierTo = {"Sun Air", 8002};
    AirTicketChoice customer = quarter;
    customer.customerFrom = customer.customerTo = {"Bob Tours", 7002};
    AirTicketChoice folders = quarter;
    folders.folderFrom = "1040";
    folders.folderTo = "1090";
    AirTicketChoice country = quarter;
    country.country = "IT";
    // Without dates the tickets invoiced in April count too, so this case pages and sorts over a
    // different set from the quarter's.
    AirTicketChoice undated;
    undated.heading = "Air Travel";
    undated.destinationFrom = undated.destinationTo = "Paris";
    // One customer's folders are few: SQLite may pick them from the customer index and sort them.
    const struct {
        // The last field tells whether the plan must walk the folders; the printed text is
        // compared in every case, walked or not.
        const char *name;
        AirTicketChoice choice;
        bool walked;
    } cases[] = {{"the quarter", quarter, true},    {"one airline", supplier, true},
                 {"one customer", customer, false}, {"a folder range", folders, true},
                 {"a country", country, true},      {"no dates, one destination", undated, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const engine::TemplatePrint p = airTicketDetailPrint(k.choice);
        ASSERT_TRUE(p.statement);
        // The statement already makes the selection, so the template must not be given a formula
        // to select by again.
        EXPECT_TRUE(p.selectionFormula.isEmpty());
        ASSERT_TRUE(engine::printTemplate(airTicketPrint(k.choice)))
            << responder.lastText().toStdString();
        // Taken before the next print, since printedText reads the preview made last.
        const QString whole = printedText();
        // Guards the comparison below, which two empty reports would pass as well. The second item
        // is the Sun Air ticket, found under each of these choices.
        EXPECT_TRUE(whole.contains("Item 2 of")) << whole.toStdString();
        ASSERT_TRUE(engine::printTemplate(p)) << responder.lastText().toStdString();
        EXPECT_EQ(printedText(), whole);
        const QStringList plan = sqlitePlan(p.statement->sql, p.statement->values);
        if (!plan.isEmpty() && k.walked) {
            // The first step of the plan must read M, whether by scan or by search, so that the
            // other tables are looked up from it and its order carries through to the result.
            EXPECT_TRUE(plan.first().startsWith("SCAN M") || plan.first().startsWith("SEARCH M"))
                << plan.join('\n').toStdString();
            EXPECT_FALSE(plan.filter("Invoice_FOLDERNO_INVDATE").isEmpty())
                << plan.join('\n').toStdString();
            // Only a sort of the whole result has this wording in SQLite's plan. Sorting the last
            // terms within a folder is worded differently and is allowed.
            EXPECT_TRUE(plan.filter("TEMP B-TREE FOR ORDER BY").isEmpty())
                << plan.join('\n').toStdString();
        }
    }
    // The other families keep the template's own reading.
    AirTicketChoice byAirline = quarter;
    byAirline.heading = "Air Travel(Supplier Wise)";
    EXPECT_FALSE(airTicketDetailPrint(byAirline).statement);

    // The quarter's preview: its first pages only, then a page at a time (PageDown) to the end
    // and back from the first, each page the whole layout's.
    ASSERT_TRUE(engine::printTemplate(airTicketPrint(quarter)));
    // Keeps the report itself as a value, because the paged print that follows makes a new last
    // preview.
    const engine::RenderedReport whole = engine::reportControl().lastPreview()->report();
    expectPagedAsWhole(airTicketDetailPrint(quarter), whole);
    // A fatal check inside a helper only leaves the helper. Without this test the code would go on
    // to a preview that may not be what it expects.
    if (HasFatalFailure())
        return;
    // More than two reads show that the rows were really fetched again while paging, and not held
    // in full from the start.
    EXPECT_GT(engine::reportControl().lastPreview()->pages()->reads(), 2u);
}

// The statement as it stands before anyone fills a box: a single day as period and the same day
// for ageing. The test below starts from it twice.
StatementChoice freshCustomerStatement() {
    StatementChoice c;
    c.heading = "Customer Statement";
    c.dates = dates({2026, 5, 15}, {2026, 5, 15});
    c.agedText = "15/May/2026";
    return c;
}

// Compares the pasted query with the bound one, then the file chosen and the two refusals. The
// statement carries only the two dates as values here; the condition on the balance has none to
// bind.
TEST_F(TravelReportsTest, CustomerStatementQueryFilesAndRefusals) {
    StatementChoice c = freshCustomerStatement();
    EXPECT_EQ(customerStatementLegacyQuery(c),
              "select * from CustStmt where CustStmt.BALANCE <> 0 and (CustStmt.VRDATE between "
              "'15/May/2026' and '15/May/2026') ORDER BY CustStmt.PRTYNAME, CustStmt.SO1, "
              "CustStmt.SO2, CustStmt.SO3, CustStmt.SO4, CustStmt.VRDATE");
    StatementOutcome out = customerStatementPrint(c);
    ASSERT_TRUE(out.refusal.isEmpty());
    EXPECT_EQ(out.print.fileName, "CustStmt.rpt");
    EXPECT_EQ(out.print.parameterFields.at(9), " ShowPass; 0 ;true");
    EXPECT_EQ(out.print.parameterFields.at(0), " AgedDt; 15/May/2026 ;true");
    ASSERT_TRUE(out.print.statement);
    EXPECT_EQ(out.print.statement->values.size(), 2);
    EXPECT_FALSE(out.print.statement->sql.contains('\''));

    // Ageing: no balance filter, ordered by name only; one folder, one customer, a voucher type.
    c.heading = "Customer Ageing Report";
    c.summary = true;
    c.alreadyPaid = true;
    // Unlike in the air ticket formula, a From without a To does add a piece here, as an equality:
    // the folder, then the customer by code.
    c.folderFrom = "7";
    c.partyFrom = {"Ann", 7001};
    c.voucherType = {"Sales Invoice", 10};
    EXPECT_EQ(customerStatementLegacyQuery(c),
              "select * from CustStmt where (CustStmt.VRDATE between '15/May/2026' and "
              "'15/May/2026') AND CustStmt.FOLDERNO = '7'  AND CustStmt.PRTYCODE = 7001  AND "
              "CustStmt.VRTYPE = 10 ORDER BY CustStmt.PRTYNAME");
    EXPECT_EQ(customerStatementPrint(c).print.fileName, "CustStmtSummaryAgeing.rpt");
    // Only the heading changes, with the summary flag still set, and that is enough to choose
    // another template.
    c.heading = "Customer Outstanding With Ageing";
    EXPECT_EQ(customerStatementPrint(c).print.fileName, "CustStmtOutstandingWithAgeing.rpt");

    c = freshCustomerStatement();
    // With the dates gone and a lone To folder ignored, nothing is left to select by, so the
    // statement is refused even though the ageing date is filled.
    c.folderTo = "9"; // only the To folder: no piece
    c.dates = {};
    EXPECT_EQ(customerStatementPrint(c).refusal, "Please Enter Criteria.....");
    // Now the customer satisfies the first check, which lets the missing ageing date come up as
    // the reason.
    c.agedText.clear();
    c.partyFrom = {"Ann", 7001};
    EXPECT_EQ(customerStatementPrint(c).refusal, "Please Enter Date for Ageing.....");
}

// The supplier side selects by a formula on the template and carries no statement, unlike the
// customer side, so its criteria are checked in that syntax.
TEST_F(TravelReportsTest, SupplierStatementFormulaAndFiles) {
    StatementChoice c;
    c.heading = "Supplier Statement";
    c.dates = FirstQuarter2007;
    c.agedText = "31/Mar/2007";
    c.folderFrom = "3";
    c.folderTo = "8";
    c.partyFrom = {"Sky", 8001};
    c.partyTo = {"Sun", 8002};
    StatementOutcome out = supplierStatementPrint(c);
    EXPECT_EQ(out.print.selectionFormula,
              "{SuppStmt.BALANCE} <> 0.00 and {SuppStmt.VRDATE} in Date(2007,01,01) to "
              "Date(2007,03,31) AND {SuppStmt.FOLDERNO} in '3' to '8' AND {SuppStmt.PRTYCODE} in "
              "8001 to 8002");
    EXPECT_EQ(out.print.fileName, "SuppStmt.rpt");
    EXPECT_EQ(out.print.parameterFields.size(), 9u);
    EXPECT_EQ(out.print.parameterFields.at(5), " CustF; Sky ;true");
    EXPECT_FALSE(out.print.statement);
    c.summary = true;
    EXPECT_EQ(supplierStatementPrint(c).print.fileName, "SuppStmtSummary.rpt");
    c.heading = "Supplier Ageing Report";
    c.alreadyPaid = true;
    out = supplierStatementPrint(c);
    EXPECT_EQ(out.print.fileName, "SuppStmtSummaryAgeing.rpt");
    // The formula now begins with the dates, so the condition on the balance that came first in
    // the plain statement is gone.
    EXPECT_TRUE(out.print.selectionFormula.startsWith("{SuppStmt.VRDATE}"));
    // Clears all boxes and fills only the ageing date, which leaves the missing criteria as the
    // reason to refuse.
    c = {};
    c.agedText = "31/Mar/2007";
    EXPECT_EQ(supplierStatementPrint(c).refusal, "Please Enter Criteria.....");
}

// An open item of the travel ledger, with the invoice it stands for where it is one.
void openItem(const platform::Db &co, const char *table, qint64 party, qint64 number, int type,
              const QDate &date, const char *amount, const char *balance, const char *folder) {
    // Names of tables and columns cannot be bound, so they are set into the text, and the values
    // are passed apart. The folder goes to ASSIGN in TACR and to ORDNO in any other table. The
    // year is fixed at 2026, which callers must keep to in their dates.
    co.exec(QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, BALANCE, "
                           "YEARID, %2) VALUES (?, ?, ?, ?, ?, ?, '2026', ?)")
                .arg(QString::fromLatin1(table), qstrcmp(table, "TACR") == 0
                                                     ? QStringLiteral("ASSIGN")
                                                     : QStringLiteral("ORDNO")),
            {date, number, type, party, platform::Money::parse(amount).toVariant(),
             platform::Money::parse(balance).toVariant(), folder});
}

// Enters the same invoices in two places, the sales table and the open items, then holds the
// statement's total against the aged list's.
TEST_F(TravelReportsTest, CustomerStatementTotalIsTheAgedBalanceOfTheCustomer) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(7002, "C2", "Bob Tours", 0, 2);
    // Three credit invoices of Ann: open, part paid, settled; one of Bob.
    const struct {
        // The transaction number also serves as the number of the open item, which ties the two
        // entries together.
        qint64 party, tranId;
        const char *bno, *net, *open, *folder;
        QDate date;
    } invoices[] = {
        {7001, 1, "1", "500.00", "500.00", "301", {2026, 4, 10}},
        {7001, 2, "2", "300.00", "120.00", "302", {2026, 5, 2}},
        {7001, 3, "3", "250.00", "0.00", "303", {2026, 5, 3}},
        {7002, 4, "4", "900.00", "900.00", "304", {2026, 5, 4}},
    };
    for (const auto &i : invoices) {
        // Takes the name from the party's own row through SELECT, so an invoice for a party that
        // was not added first would insert nothing and raise no error.
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                                      "PRTYNAME, MODE, NETAMT, SRECURING) SELECT ?, 10, ?, ?, ?, "
                                      "PRTYNAME, '1', ?, ? FROM QEL0002 WHERE PRTYCODE = ?")
                           .arg(year.table("QEL0008SA_")),
                       {i.tranId, i.bno, i.date, i.party, m(i.net).toVariant(),
                        m(i.open).toVariant(), i.party});
        openItem(company(), "TACR", i.party, i.tranId, 10, i.date, i.net, i.open, i.folder);
    }
    const reports::books::AgedList aged = reports::books::buildAgedList(
        company(), "2026", reports::books::AgedSide::Customer, 7001, {2026, 5, 15});
    // Ann's open amounts are 500.00 + 120.00 + 0.00 = 620.00; Bob's 900.00 must stay out. It stops
    // the test if wrong, since the statement is measured by this value afterwards.
    ASSERT_EQ(aged.balanceTotal, "620.00");

    StatementChoice c;
    c.heading = "Customer Statement";
    c.agedText = "15/May/2026";
    c.dates = dates(year.start, {2026, 5, 15});
    c.partyFrom = {"Ann Travel", 7001};
    const StatementOutcome out = customerStatementPrint(c);
    ASSERT_TRUE(engine::printTemplate(out.print)) << responder.lastText().toStdString();
    const QString text = printedText();
    EXPECT_TRUE(text.contains("Ann Travel")) << text.toStdString();
    EXPECT_TRUE(text.contains(aged.balanceTotal));
    EXPECT_TRUE(text.contains("302"));
    EXPECT_FALSE(text.contains("303")); // settled
    EXPECT_FALSE(text.contains("Bob Tours"));

    // The ageing summary puts each open amount in its month: 35 days old, then 13 days old.
    c.heading = "Customer Ageing Report";
    c.summary = true;
    c.alreadyPaid = true;
    ASSERT_TRUE(engine::printTemplate(customerStatementPrint(c).print))
        << responder.lastText().toStdString();
    const QString ageing = printedText();
    // Here the full amounts are added, 500.00 + 300.00 + 250.00, so the settled invoice that the
    // statement left out does count.
    EXPECT_TRUE(ageing.contains("1050.00")) << ageing.toStdString(); // the amounts, settled too
    EXPECT_TRUE(ageing.contains("500.00"));
    EXPECT_TRUE(ageing.contains("120.00"));

    // The supplier side reads TACP the same way.
    addParty(8001, "S1", "Sky Air", 1, 3);
    // Supplier items are entered with a minus sign. The first is wholly open and the second has a
    // balance of zero, so only the first may be printed.
    openItem(company(), "TACP", 8001, 9, 12, {2026, 5, 5}, "-75.00", "-75.00", "301");
    openItem(company(), "TACP", 8001, 10, 12, {2026, 5, 6}, "-20.00", "0.00", "302");
    // Only heading and party change; the period, the ageing date and the two flags stay as the
    // ageing report left them.
    c.heading = "Supplier Statement";
    c.partyFrom = {"Sky Air", 8001};
    ASSERT_TRUE(engine::printTemplate(supplierStatementPrint(c).print))
        << responder.lastText().toStdString();
    const QString supplier = printedText();
    EXPECT_TRUE(supplier.contains("-75.00")) << supplier.toStdString();
    EXPECT_FALSE(supplier.contains("-20.00"));
}

// The texts printed on the same line as `name`, left to right, the name left out.
QStringList printedRow(const QString &dump, const QString &name) {
    // Each line of the dump starts with the position from the top in its first six characters, and
    // its text begins after fourteen. Texts with the same first six characters therefore stand on
    // one printed line.
    const QStringList lines = dump.split(u'\n');
    // Stays empty if the name is not printed, and the result is then an empty list. If the name is
    // printed more than once, the last place counts.
    QString top;
    for (const QString &l : lines)
        if (l.mid(14) == name)
            top = l.left(6);
    QStringList row;
    for (const QString &l : lines)
        if (!top.isEmpty() && l.left(6) == top && l.mid(14) != name)
            row << l.mid(14);
    return row;
}

// A supplier's open items aged as on the chosen date fall into the same buckets as a customer's
// items of the same dates and amounts: 0-30, 31-60, 61-90 and over 90 days.
TEST_F(TravelReportsTest, SupplierAgeingShowsTheCustomerAgeingsBuckets) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(8001, "S1", "Sky Air", 1, 3);
    const QDate aged(2026, 5, 15);
    const struct {
        // Age in days at the ageing date. 30 and 90 are the last days of their buckets: 11.00 +
        // 5.00 gives 16.00 up to 30 days, 22.00 follows, 44.00 + 3.00 gives 47.00 up to 90, and
        // 88.00 is older.
        int days;
        const char *amount;
    } items[] = {{10, "11.00"}, {30, "5.00"}, {45, "22.00"},
                 {75, "44.00"}, {90, "3.00"}, {120, "88.00"}};
    qint64 number = 1;
    for (const auto &i : items) {
        openItem(company(), "TACR", 7001, number, 10, aged.addDays(-i.days), i.amount, i.amount,
                 "301");
        // The number is raised only here, after both inserts have used it, so the two sides match
        // in number too.
        openItem(company(), "TACP", 8001, number++, 12, aged.addDays(-i.days), i.amount, i.amount,
                 "301");
    }
    StatementChoice c;
    c.summary = true;
    c.alreadyPaid = true;
    c.agedText = "15/May/2026";
    // Reaches back to 1 January because the oldest item, 120 days before 15 May, is dated 15
    // January and must still fall within the period.
    c.dates = dates({2026, 1, 1}, aged);
    c.heading = "Customer Ageing Report";
    c.partyFrom = {"Ann Travel", 7001};
    ASSERT_TRUE(engine::printTemplate(customerStatementPrint(c).print))
        << responder.lastText().toStdString();
    const QStringList customer = printedRow(printedText(), "Ann Travel");
    // The first two cells are both 173.00, as each item is wholly open and so amount and balance
    // add up alike. The four buckets follow and come to the same sum.
    EXPECT_EQ(customer, (QStringList{"173.00", "173.00", "16.00", "22.00", "47.00", "88.00"}));

    c.heading = "Supplier Ageing Report";
    c.partyFrom = {"Sky Air", 8001};
    ASSERT_TRUE(engine::printTemplate(supplierStatementPrint(c).print))
        << responder.lastText().toStdString();
    // Measured against the customer's row, whose figures were checked just before, so a bucket
    // limit moved on one side alone shows up.
    EXPECT_EQ(printedRow(printedText(), "Sky Air"), customer);
}

// A company from before the statement views: the upgrade creates them and they read the open
// items already there.
TEST_F(TravelReportsTest, AnOlderCompanyGetsTheStatementViews) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Takes away what the upgrade is to bring, so finding the views afterwards proves that it made
    // them.
    for (const char *view : {"CustStmt", "SuppStmt"})
        co.exec(QStringLiteral("DROP VIEW %1").arg(view));
    addParty(7001, "C1", "Ann Travel", 0, 2);
    // Entered before the upgrade, as the point is that the new view shows items that were there
    // first.
    openItem(co, "TACR", 7001, 1, 10, {2026, 5, 1}, "100.00", "40.00", "401");
    // Sets the recorded version back to one before the views, so the upgrade has their step to
    // run.
    platform::schema::stamp(co, platform::schema::Family::Company, 34);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    // The folder is found through the view under FOLDERNO although TACR keeps it in ASSIGN, and
    // the name comes from the party, which the open item holds only by code.
    EXPECT_EQ(co.scalar("SELECT PRTYNAME FROM CustStmt WHERE FOLDERNO = '401'").toString(),
              "Ann Travel");
    EXPECT_EQ(platform::Money::fromVariant(co.scalar("SELECT BALANCE FROM CustStmt")).toString(),
              "40.00");
    // No supplier item was entered, so the count is zero; the customer's item must not turn up on
    // this side.
    EXPECT_EQ(co.scalar("SELECT COUNT(*) FROM SuppStmt").toInt(), 0);
}

} // namespace
