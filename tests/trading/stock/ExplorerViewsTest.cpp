/*
 * Checks the rows that the inventory and document views read from the company's tables, without
 * any window. Each test inserts products or documents, reads a view through the fixture's helpers
 * as lines of text joined by bars, and compares them with the expected lines, so both content and
 * order are held. The same views are also read in blocks and compared with the whole list, since
 * the window depends on the two agreeing. Further tests cover stored filters, what a chosen row
 * selects or opens, and when a product may be deleted. Several statements name the 2026 tables
 * outright, so the fixture's year has to be 2026.
 */
#include "ExplorerRows.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/SearchCriteria.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "trading/stock/DocumentExplorer.h"
#include "trading/stock/InventoryExplorer.h"
#include "trading/stock/ProductStore.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::stock;
using test::explorerRows::addDocument;
using test::explorerRows::addProduct;

namespace {

// Turns a view into comparable text. An empty cell leaves nothing between two bars, so a line
// ending in a bar has an empty last cell, and splitting a line on the bar gives the cells back in
// their positions.
class ExplorerViewsTest : public test::PostingTest {
protected:
    // The rows of a view, each row's cells joined by "|".
    QStringList listed(const QString &view, const core::SearchFilter &filter = {}) {
        ListRequest r;
        r.view = view;
        r.yearId = year.yearId;
        r.yearEnd = year.end;
        r.filter = filter.condition;
        r.filterValues = filter.values;
        std::vector<QString> cells;
        // The view's name decides which reader, column list and counter apply; a name not among
        // the document views is taken as an inventory view.
        const bool documents = documentViewNames().contains(view);
        const int rows = documents ? readDocumentView(company(), r, cells)
                                   : readInventoryView(company(), r, cells);
        const size_t columns =
            documents ? documentColumns(view).size() : inventoryColumns(view).size();
        QStringList out;
        // The reader's row count must agree with the cells it filled: 2 rows of 8 columns need 16
        // cells. A negative result counts as 0 rows here, since turning it straight into a size_t
        // would give a huge number.
        EXPECT_EQ(cells.size(), size_t(qMax(rows, 0)) * columns) << view.toStdString();
        // The bound i + columns keeps an incomplete last row from being read past the end.
        for (size_t i = 0; i + columns <= cells.size(); i += columns) {
            QStringList row;
            for (size_t c = 0; c < columns; ++c)
                row << cells[i + c];
            out << row.join(u'|');
        }
        return out;
    }
    // The rows of a view read in blocks of `size` one after another, the count beside them.
    QStringList listedInBlocks(const QString &view, int size, int &count) {
        ListRequest r;
        r.view = view;
        r.yearId = year.yearId;
        r.yearEnd = year.end;
        const bool documents = documentViewNames().contains(view);
        // The count comes from its own function and not from the blocks, so a test can set the two
        // against each other.
        count = documents ? countDocumentView(company(), r) : countInventoryView(company(), r);
        const size_t columns =
            documents ? documentColumns(view).size() : inventoryColumns(view).size();
        QStringList out;
        // Ends at the first block shorter than the size. Five rows in blocks of 2 come as 2, 2 and
        // 1; six rows come as 2, 2, 2 and then an empty block, because a full block cannot tell
        // that it was the last. The reader must honour skip, or the loop would not end.
        for (int skip = 0;; skip += size) {
            r.skip = skip;
            r.limit = size;
            std::vector<QString> cells;
            const int rows = documents ? readDocumentView(company(), r, cells)
                                       : readInventoryView(company(), r, cells);
            for (size_t i = 0; i + columns <= cells.size(); i += columns)
                out << QStringList(cells.begin() + qsizetype(i),
                                   cells.begin() + qsizetype(i + columns))
                           .join(u'|');
            if (rows < size)
                return out;
        }
    }
    // Stores the filter and reads it back, so the tests use what comes out of the Criteria table
    // and not the values passed in. Field and condition are positions: for products field 0 is the
    // name and field 1 the user code, while condition 0 matches part of the text and 1 the whole
    // of it. A later call for the same list replaces the earlier filter.
    core::SearchFilter savedFilter(const char *list, int field, int condition, const char *text) {
        const core::SearchCriteria criteria(QString::fromLatin1(list), false);
        criteria.write(company(), criteria.toStore(field, condition, QString::fromUtf8(text)));
        return criteria.savedFilter(company());
    }
};

TEST_F(ExplorerViewsTest, EveryProductIsListedWithItsBaseRateAndYearEndStock) {
    const platform::Db &db = company();
    db.exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (1, 'Books')");
    // The second brand is a name made of digits, which has to be listed as 2000 and not be
    // formatted like an amount.
    db.exec("INSERT INTO QEL0004BRAND (PMBCODE, PMBRAND) VALUES (1, 'Acme'), (2, '2000')");
    addProduct(db, 1, "P1", "Atlas", 1, 1);
    addProduct(db, 2, "P2", "Bare"); // no group, brand, unit or stock row
    addProduct(db, 3, "P3", "Numbered brand", 1, 2);
    // The product's own unit is NOS, so P1 shows the NOS rate 12.50 and not the 99 of its BOX row.
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE) VALUES "
            "(1, 'NOS', 1, 12.5), (1, 'BOX', 10, 99), (3, 'NOS', 1, 1)");
    // Only the row dated at the year end counts as stock: 50000000 - 7500000 = 42500000
    // millionths, shown as 42.50. Adding the opening row as well would give 82.50.
    db.exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES "
            "(?, 1, 40000000, 0), (?, 1, 50000000, 7500000)",
            {platform::dates::toVariant(year.start), platform::dates::toVariant(year.end)});
    // The outer tables must not drop a product: P2 has no group, brand, unit or stock row and is
    // still listed, with blanks and zeros.
    EXPECT_EQ(listed("Product"),
              (QStringList{"P1|Atlas|Books|Acme|12.50|42.50|1|1|", "P2|Bare|||0.00|0.00|2|2|",
                           "P3|Numbered brand|Books|2000|1.00|0.00|3|3|"}));
}

TEST_F(ExplorerViewsTest, AProductSavedThroughTheRecordIsListedWithAnEmptyBrand) {
    company().exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (1, 'Books')");
    ProductRecord p;
    p.userCode = QStringLiteral("REC1");
    p.name = QStringLiteral("Record product");
    p.groupCode = 1;
    p.baseUnit = QStringLiteral("NOS");
    // No rate is set on the unit, so the list shows 0.00.
    p.units = {ProductUnit{QStringLiteral("NOS"), platform::Quantity::fromWhole(1)}};
    const qint64 code = saveProduct(company(), year, p, {7, QDate(2026, 6, 1)});
    // One arg call fills both places of %1, as QString replaces every occurrence of the marker;
    // the code appears in two columns.
    EXPECT_EQ(listed("Product"),
              QStringList{QStringLiteral("REC1|Record product|Books||0.00|0.00|%1|%1|").arg(code)});
    test::expectBooksAgree(company(), year);
}

TEST_F(ExplorerViewsTest, TheProductFilterIsBoundWhateverTheValueHolds) {
    const platform::Db &db = company();
    addProduct(db, 1, "AB1", "ABACUS");
    addProduct(db, 2, "AB2", "abbey road");
    addProduct(db, 3, "XY", "XYLOPHONE");
    addProduct(db, 4, "OB", "O'BRIEN");
    // Finds both ABACUS and the lower-case abbey road, so the match ignores case.
    EXPECT_EQ(listed("Product", savedFilter("Product", 0, 0, "AB")).size(), 2);
    // The quote in the value would end a string literal if it were pasted into the statement; as a
    // bound value it is plain data.
    EXPECT_EQ(listed("Product", savedFilter("Product", 0, 1, "O'BRIEN")),
              QStringList{"OB|O'BRIEN|||0.00|0.00|4|4|"});
    EXPECT_EQ(listed("Product", savedFilter("Product", 1, 1, "XY")).size(), 1);
    // A stored row naming anything outside the two fields is not applied.
    db.exec("UPDATE Criteria SET cField = 'QEL0004.PMCODE) OR (1', cCondition = '=', "
            "cValue = '''1''' WHERE cmoduleId = 'Product'");
    // The UPDATE above changes the row stored by the last savedFilter call, so it needs that call
    // to have run. An empty filter means the whole condition is dropped, not repaired.
    EXPECT_TRUE(core::SearchCriteria(QStringLiteral("Product"), false).savedFilter(db).isEmpty());
}

TEST_F(ExplorerViewsTest, SalesOrdersComeInNumericOrderOnlyWithLines) {
    const platform::Db &db = company();
    const QString y = year.yearId;
    // Two lines must still give one row in the list, so the lines only decide whether the order
    // appears.
    addDocument(db, y, {"QEL0008QT_", "QEL0009QT_", 1, 14, "10", 2});
    addDocument(db, y, {"QEL0008QT_", "QEL0009QT_", 2, 14, "9"});
    addDocument(db, y, {"QEL0008QT_", "QEL0009QT_", 3, 14, "11", 0}); // no lines
    addDocument(db, y, {"QEL0008QT_", "QEL0009QT_", 4, 17, "8"});     // not an order
    // TRANID 1 is order number 10, the second row below, which then shows Y and can no longer be
    // selected.
    db.exec("UPDATE QEL0008QT_2026 SET POSTED = 1 WHERE TRANID = 1");
    const QStringList rows = listed("SOP");
    // 9 comes before 10, while text order would put 10 first. Number 11 has no lines and number 8
    // is of type 17, so neither is listed.
    EXPECT_EQ(rows, (QStringList{"9|04/May/2026|Ref|Party|100.00||2|14",
                                 "10|04/May/2026|Ref|Party|100.00|Y|1|14"}));
    const auto cellsOf = [&](int i) { return rows[i].split(u'|'); };
    // The selection is the order's number, 9, and not its TRANID, 2. A posted order gives 0, which
    // stands for nothing selected.
    EXPECT_EQ(selectInventoryRow("SOP", cellsOf(0), y).order, 9);
    EXPECT_EQ(selectInventoryRow("SOP", cellsOf(1), y).order, 0) << "posted";
    EXPECT_EQ(listed("SOP", savedFilter("SOP", 1, 1, "10")).size(), 1);
}

TEST_F(ExplorerViewsTest, PurchaseOrdersOfEveryYearWithTheirYearAndNeverDropped) {
    const platform::Db &db = company();
    // The header and the line table of the earlier year both have to exist before documents can be
    // added to them.
    for (const char *base : {"QEL0008PO_", "QEL0009PO_"})
        platform::dialect::createYearTable(db, QString::fromLatin1(base), QStringLiteral("2025"));
    // TRANID 7 is used in both years on purpose: only the year in the last column tells the two
    // orders apart.
    addDocument(db, "2025", {"QEL0008PO_", "QEL0009PO_", 7, 15, "3"});
    addDocument(db, "2026", {"QEL0008PO_", "QEL0009PO_", 7, 15, "1"});
    addDocument(db, "2026", {"QEL0008PO_", "QEL0009PO_", 8, 15, "2"});
    addDocument(db, "2026", {"QEL0008PO_", "QEL0009PO_", 9, 15, "4", 0});
    db.exec("UPDATE QEL0008PO_2026 SET STATUS = 'D' WHERE TRANID = 8");
    db.exec("UPDATE QEL0008PO_2025 SET STATUS = 'GR'");
    const QStringList rows = listed("POP");
    // The 2025 order comes first although its number, 3, is higher than 1, so the year goes before
    // the number. TRANID 8 is left out for its status D and 9 for having no lines, while the
    // status GR stays listed.
    EXPECT_EQ(rows, (QStringList{"3|04/May/2025|Ref|Party|100.00||7|15|2025",
                                 "1|04/May/2026|Ref|Party|100.00||7|15|2026"}));
    // The purchase form loads an order of the open year only: an earlier year's order is neither
    // offered for delivery nor opened.
    EXPECT_EQ(selectInventoryRow("POP", rows[0].split(u'|'), "2026").order, 0);
    EXPECT_TRUE(openOrderRow(db, "POP", rows[0].split(u'|'), "2026").isEmpty());
    // Here the selection is the TRANID, 7, unlike the sales orders, which select by number.
    EXPECT_EQ(selectInventoryRow("POP", rows[1].split(u'|'), "2026").order, 7);
    // The filter reaches the orders of both years, and par finds Party whatever the case.
    EXPECT_EQ(listed("POP", savedFilter("POP", 0, 0, "par")).size(), 2);
}

// The window reads every inventory view in blocks: blocks read one after another make the whole
// list in its order, each row once, and the count is its number of rows.
TEST_F(ExplorerViewsTest, EveryInventoryViewReadInBlocksIsTheWholeList) {
    const platform::Db &db = company();
    const QString y = year.yearId;
    for (const char *base : {"QEL0008PO_", "QEL0009PO_"})
        platform::dialect::createYearTable(db, QString::fromLatin1(base), QStringLiteral("2025"));
    for (int i = 1; i <= 5; ++i) {
        // Numbers run down from 9 to 5 while the ids run up, so a list in insertion order would
        // fail. The products all share one name, so their order has to be settled by something
        // else for the blocks to fit together.
        const QByteArray number = QByteArray::number(10 - i);
        const QByteArray code = "P" + QByteArray::number(10 - i);
        addProduct(db, i, code.constData(), "Product");
        addDocument(db, y, {"QEL0008QT_", "QEL0009QT_", i, 14, number.constData()});
        // Odd ids go to 2025 and even ones to 2026, three orders and two. With the earlier year
        // first, the second block of 2 takes the last order of 2025 and the first of 2026, so a
        // block has to cross from one year's table to the next.
        addDocument(db, i % 2 ? QStringLiteral("2025") : y,
                    {"QEL0008PO_", "QEL0009PO_", i, 15, number.constData()});
    }
    for (const QString &view :
         {QStringLiteral("Product"), QStringLiteral("SOP"), QStringLiteral("POP")}) {
        const QStringList whole = listed(view);
        ASSERT_EQ(whole.size(), 5) << view.toStdString();
        int count = 0;
        // Five rows in blocks of 2 end with a block of one row.
        EXPECT_EQ(listedInBlocks(view, 2, count), whole) << view.toStdString();
        EXPECT_EQ(count, 5) << view.toStdString();
    }
}

TEST_F(ExplorerViewsTest, DeletionRefusesAProductStillInUseAndTakesEverythingOfItOtherwise) {
    const platform::Db &db = company();
    struct Case {
        const char *table; // a line of the product in this year's table; "" for an opening
        ProductDeletion expected;
    };
    // Each case gives a product a single reason to be refused: an opening balance, or one line in
    // one of the year's line tables. A line table that a deletion must respect belongs in this
    // list.
    const Case cases[] = {{"", ProductDeletion::OpeningBalance},
                          {"QEL0009QT_", ProductDeletion::UsedThisYear},
                          {"QEL0009PO_", ProductDeletion::UsedThisYear},
                          {"QEL0009SA_", ProductDeletion::UsedThisYear},
                          {"QEL0009PU_", ProductDeletion::UsedThisYear},
                          {"QEL0009SR_", ProductDeletion::UsedThisYear},
                          {"QEL0009PR_", ProductDeletion::UsedThisYear},
                          {"QEL0009TR_INOUT_", ProductDeletion::UsedThisYear}};
    qint64 code = 10;
    for (const Case &c : cases) {
        // Refused products stay in the tables, so each case needs a fresh code. Starting from 11
        // also leaves 1 and 2 free for the deletion below.
        ++code;
        addProduct(db, code, QByteArray::number(code).constData(), "Used");
        // *c.table is the first character, which is zero for the empty name: that case gets an
        // opening balance of 3 and no line, the others a balance of 0 and a line.
        db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, OPTBAL) VALUES (?, 'NOS', ?)",
                {code, *c.table ? 0 : 3});
        if (*c.table)
            db.exec(QStringLiteral("INSERT INTO %1 (TRANID, PMCODE) VALUES (1, ?)")
                        .arg(platform::dialect::yearTable(QString::fromLatin1(c.table), "2026")),
                    {code});
        EXPECT_EQ(deleteProduct(db, year.yearId, code), c.expected) << c.table;
        // A refusal must leave the product where it was.
        EXPECT_EQ(count("QEL0004", "PMCODE = ?", {code}), 1) << c.table;
    }
    EXPECT_EQ(productDeletionMessage(ProductDeletion::OpeningBalance),
              "Deletion is not possible, Opening balance found");

    addProduct(db, 1, "GONE", "Unused");
    addProduct(db, 2, "KEPT", "Neighbour");
    // Both products get the same rows in the same tables, so product 2 shows whether a delete
    // reaches further than its own code.
    for (qint64 p : {1, 2}) {
        db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT) VALUES (?, 'NOS')", {p});
        db.exec("INSERT INTO ProductMaster (PMCODE) VALUES (?)", {p});
        db.exec("INSERT INTO QEL0004BATCH (PMCODE, PMBATCH) VALUES (?, 'B1')", {p});
        db.exec(
            "INSERT INTO QEL0015 (BDATE, PMCODE) VALUES (?, ?), (?, ?)",
            {platform::dates::toVariant(year.start), p, platform::dates::toVariant(year.end), p});
    }
    // The unit row has no opening balance and no line names the product, so nothing stands in the
    // way. Its two stock rows, without quantities, do not count as use.
    EXPECT_EQ(deleteProduct(db, year.yearId, 1), ProductDeletion::Allowed);
    for (const char *table :
         {"QEL0004", "QEL0004UNIT", "ProductMaster", "QEL0004BATCH", "QEL0015"}) {
        EXPECT_EQ(count(table, "PMCODE = 1"), 0) << table;
        EXPECT_GT(count(table, "PMCODE = 2"), 0) << table;
    }
    test::expectBooksAgree(db, year);
}

TEST_F(ExplorerViewsTest, DocumentViewsListTheirKindsWithLinesInTheirOrder) {
    const platform::Db &db = company();
    const QString y = year.yearId;
    // Invoice 10 has three lines and mode 0, and is expected once, as Cash. Invoice 9 keeps the
    // default mode 1 and shows as Credit, and 8 has no lines and is left out.
    addDocument(db, y, {"QEL0008SA_", "QEL0009SA_", 1, 10, "10", 3, "Cust", "50", "0"});
    addDocument(db, y, {"QEL0008SA_", "QEL0009SA_", 2, 10, "9"});
    addDocument(db, y, {"QEL0008SA_", "QEL0009SA_", 3, 10, "8", 0});
    addDocument(db, y, {"QEL0008PU_", "QEL0009PU_", 4, 12, "B-1"});
    addDocument(db, y, {"QEL0008PU_", "QEL0009PU_", 5, 13, "B-2"});
    // Type 15 lies in the purchase tables but is not a purchase of this view, which takes types 12
    // and 13.
    addDocument(db, y, {"QEL0008PU_", "QEL0009PU_", 6, 15, "B-3"});
    addDocument(db, y, {"QEL0008PR_", "QEL0009PR_", 7, 13, "R-1"});
    // Gives each purchase a serial number, 104 for TRANID 4 and 105 for 5, which the view puts
    // before the document number.
    db.exec("UPDATE QEL0008PU_2026 SET BSLNO = TRANID + 100");
    // Service invoices show the net amount with the tax added: 100 + 17.5 = 117.50. The second has
    // a NULL tax, which must count as 0, or the sum would itself become NULL instead of 20.00.
    // They have no lines here and are listed all the same, with the party's code as the last cell.
    db.exec(
        "INSERT INTO QEL0008SINV_2026 (TRANID, VRTYPE, VRNO, VRDATE, VRREF, PRTYNAME, NETAMT, "
        "NETVAT, MODE, PRTYCODE) VALUES (9, 16, 'S1', '2026-05-04', 'Ref', 'Svc', 100, 17.5, 0, "
        "44), (10, 16, 'S2', '2026-05-05', 'Ref', 'Svc', 20, NULL, 1, 44)");

    const QString d = core::shortDateText(QDate(2026, 5, 4));
    EXPECT_EQ(listed("Sales"), (QStringList{"9|" + d + "|Ref|Credit|Party|100.00|2|10",
                                            "10|" + d + "|Ref|Cash|Cust|50.00|1|10"}));
    EXPECT_EQ(listed("Purchase"), (QStringList{"104|B-1|" + d + "|Ref|Credit|Party|100.00|12|4",
                                               "105|B-2|" + d + "|Ref|Credit|Party|100.00|13|5"}));
    EXPECT_EQ(listed("Purchase Return"), QStringList{"R-1|" + d + "|Ref|Credit|Party|100.00|7|13"});
    EXPECT_EQ(listed("Service"), (QStringList{"S1|" + d + "|Ref|Cash|Svc|117.50|9|44",
                                              "S2|" + core::shortDateText(QDate(2026, 5, 5)) +
                                                  "|Ref|Credit|Svc|20.00|10|44"}));
    // Sales invoices are stored, but none of them belongs to this view.
    EXPECT_TRUE(listed("Manual Sales").isEmpty());
    EXPECT_EQ(documentColumns("Purchase").front().caption, "Sl.No");
}

// Travel invoicing keeps the position of its payment mode in the shared sales tables: its
// invoices and credit notes show the mode they were saved with; stock documents keep cash and
// credit.
TEST_F(ExplorerViewsTest, TravelDocumentsShowTheModeTheyWereSavedWith) {
    const platform::Db &db = company();
    const QString y = year.yearId;
    struct Case {
        const char *header, *lines;
        int type;
        const char *number, *mode;
        bool travel;
        const char *shown;
    };
    // The same stored digit reads differently by origin: 0 is Credit for a travel document and
    // Cash for a stock one, and 1 on a sales invoice is Card Payment for travel and Credit for
    // stock. Keep the numbers ascending and the sales rows before the credit notes, because the
    // expected list follows this order.
    const Case cases[] = {
        {"QEL0008SA_", "QEL0009SA_", 10, "1", "1", true, "Card Payment"},
        {"QEL0008SA_", "QEL0009SA_", 10, "2", "0", true, "Credit"},
        {"QEL0008SA_", "QEL0009SA_", 10, "3", "2", true, "Cash"},
        {"QEL0008SA_", "QEL0009SA_", 10, "4", "3", true, "Bank"},
        {"QEL0008SA_", "QEL0009SA_", 10, "5", "0", false, "Cash"},
        {"QEL0008SA_", "QEL0009SA_", 10, "6", "1", false, "Credit"},
        {"QEL0008SR_", "QEL0009SR_", 11, "7", "0", true, "Credit"},
        {"QEL0008SR_", "QEL0009SR_", 11, "8", "1", false, "Credit"},
        {"QEL0008SR_", "QEL0009SR_", 11, "9", "0", false, "Cash"},
    };
    qint64 tranId = 0;
    for (const Case &c : cases) {
        addDocument(db, y,
                    {c.header, c.lines, ++tranId, c.type, c.number, 1, "Party", "100", c.mode});
        const QString header = platform::dialect::yearTable(QString::fromLatin1(c.header), y);
        // The two tables mark a travel document differently: a sales invoice by INVTYPE 1, a
        // credit note by an ORDNO that is NULL. The stock credit notes therefore get an order
        // number here.
        if (c.type == 10)
            db.exec(QStringLiteral("UPDATE %1 SET INVTYPE = ? WHERE TRANID = ?").arg(header),
                    {c.travel ? 1 : 0, tranId});
        else
            db.exec(QStringLiteral("UPDATE %1 SET ORDNO = ? WHERE TRANID = ?").arg(header),
                    {c.travel ? QVariant() : QVariant(QStringLiteral("5")), tranId});
    }
    QStringList shown;
    // Keeps the number and the mode, cells 0 and 3, so the first case becomes "1=Card Payment".
    // Sales are read before returns to match the order of the cases.
    for (const QString &row : listed("Sales") + listed("Sales Return"))
        shown << row.section(u'|', 0, 0) + u'=' + row.section(u'|', 3, 3);
    QStringList expected;
    for (const Case &c : cases)
        expected << QString::fromLatin1(c.number) + u'=' + QString::fromLatin1(c.shown);
    EXPECT_EQ(shown, expected);
}

TEST_F(ExplorerViewsTest, AgeingListsTheAllocationsOfTheYearsBillsByKind) {
    const platform::Db &db = company();
    addParty(5, "C5", "Customer Five", 0, 2);
    addDocument(db, year.yearId, {"QEL0008SA_", "QEL0009SA_", 1, 10, "77"});
    // Ties the bill to party 5, so the list shows Customer Five from the party's record and not
    // the name Party written on the invoice.
    db.exec("UPDATE QEL0008SA_2026 SET PRTYCODE = 5");
    // The kinds are 3, 1 and 9 in order of insertion and of date, so the expected order 1, 3, 9
    // can only come from sorting by kind.
    db.exec("INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEBNO, AGEAMT, TRANID, VRTYPE, BNO) VALUES "
            "('2026-06-01', 3, 30, 40, 1, 10, '77'), ('2026-06-02', 1, 31, 60, 1, 10, '77'), "
            "('2026-06-03', 9, 32, 5, 1, 10, '77')");
    const QStringList rows = listed("Ageing Receivable");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("31|")) << rows[0].toStdString();
    EXPECT_EQ(rows[0].split(u'|').mid(2),
              (QStringList{"Cash Receipts", "Customer Five", "77", "60.00", "31", "1"}));
    EXPECT_EQ(rows[1].split(u'|')[2], "Bank Receipts");
    // Kind 9 has no caption, but its row is still listed, with that cell empty.
    EXPECT_EQ(rows[2].split(u'|')[2], "");
    // An allocation of another kind opens the allocation form without a voucher type.
    const FormOpening other = openDocumentRow(db, "Ageing Receivable", rows[2].split(u'|'), "2026");
    EXPECT_EQ(other.beforeShow, std::vector<FormStep>{FormStep::write("txtVouNo", "32")});
    // The voucher type is written before the form is shown, and the zoom is called with the same 3
    // only afterwards.
    const FormOpening bank = openDocumentRow(db, "Ageing Receivable", rows[1].split(u'|'), "2026");
    EXPECT_EQ(bank.beforeShow.front(), FormStep::write("txtVrType", "3"));
    EXPECT_EQ(bank.afterShow, std::vector<FormStep>{FormStep::member("ZoomingAgeing", {3})});
}

// The ageing and service views are read in blocks too: allocations of one kind and number
// (told apart by their other columns) and services of one number keep their places across blocks.
TEST_F(ExplorerViewsTest, TheAgeingAndServiceViewsReadInBlocksAreTheWholeList) {
    const platform::Db &db = company();
    addParty(5, "C5", "Customer Five", 0, 2);
    addParty(6, "C6", "Customer Six", 0, 2);
    addDocument(db, year.yearId, {"QEL0008SA_", "QEL0009SA_", 1, 10, "77"});
    addDocument(db, year.yearId, {"QEL0008SA_", "QEL0009SA_", 2, 10, "78"});
    // The remainder gives bill 1 to party 6 and bill 2 to party 5.
    db.exec("UPDATE QEL0008SA_2026 SET PRTYCODE = 5 + TRANID % 2");
    // Three allocations share kind 3 and number 30: the first two differ only in their date, the
    // third belongs to another bill. If the order left such rows tied, a block could repeat one
    // and miss another.
    db.exec("INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEBNO, AGEAMT, TRANID, VRTYPE, BNO) VALUES "
            "('2026-06-01', 3, 30, 40, 1, 10, '77'), ('2026-06-02', 3, 30, 40, 1, 10, '77'), "
            "('2026-06-01', 3, 30, 40, 2, 10, '78'), ('2026-06-03', 1, 31, 60, 1, 10, '77'), "
            "('2026-06-03', 1, 30, 5, 2, 10, '78'), ('2026-06-04', 3, 29, 7, 2, 10, '78')");
    // TRANID 2 and number 2 occur twice, under types 16 and 17, and the rows are not inserted in
    // number order.
    db.exec("INSERT INTO QEL0008SINV_2026 (TRANID, VRTYPE, VRNO, VRDATE, PRTYNAME, NETAMT) VALUES "
            "(3, 16, '3', '2026-05-01', 'Customer Five', 10), "
            "(1, 16, '1', '2026-05-02', 'Customer Six', 20), "
            "(2, 16, '2', '2026-05-03', 'Customer Five', 30), "
            "(2, 17, '2', '2026-05-04', 'Customer Six', 40), "
            "(4, 16, '4', '2026-05-05', 'Customer Six', 50)");
    for (const QString &view : {QStringLiteral("Ageing Receivable"), QStringLiteral("Service")}) {
        const QStringList whole = listed(view);
        ASSERT_EQ(whole.size(), view == u"Service" ? 5 : 6) << view.toStdString();
        // Size 1 puts every two neighbours in different blocks, so any tie in the order has a
        // chance to show. Six rows in blocks of 1 or 2 also end on a full block, followed by an
        // empty one, while a size of 4 ends on a short block.
        for (int size : {1, 2, 4}) {
            int count = 0;
            EXPECT_EQ(listedInBlocks(view, size, count), whole) << view.toStdString() << size;
            EXPECT_EQ(count, whole.size()) << view.toStdString();
        }
    }
}

} // namespace
