/*
 * Checks which purchase orders a supplier's bill may take and what a pick reads from them. Orders
 * are seeded across two year tables, listed by order, folder or project, and then picked by a text
 * together with its year, since numbers repeat from year to year. One test carries a pick into the
 * bill model, and the last upgrades an older company's order table and lists from it.
 */
#include "SupplierBillFixture.h"

#include "platform/Schema.h"
#include "platform/SchemaUpgrade.h"
#include "travel/supplier/OpenOrders.h"

using namespace tarvik;
using namespace tarvik::travel::supplier;

namespace {

class OpenOrdersTest : public test::SupplierBillTest {
protected:
    // TRANID is unique only within a year, so 1 and 2 occur in both. Every order in folder F300 is
    // one that must not be listed, so F300 showing up anywhere would mean that a condition failed.
    void seedOrders() {
        // Open orders of the supplier in two years, and orders no bill may take.
        addOrder({.tranId = 1,
                  .orderNo = "PO1",
                  .folderNo = "F100",
                  .projectId = "P1",
                  .lines = {{Flight, "100"}}});
        // The negative amount makes this an order for a purchase return. It shares folder F100
        // with order 1, so only the sign keeps the two apart.
        addOrder({.tranId = 2,
                  .orderNo = "PO2",
                  .folderNo = "F100",
                  .netAmount = "-50",
                  .lines = {{Hotel, "-50"}}});
        addOrder({.tranId = 3,
                  .orderNo = "PO3",
                  .folderNo = "F300",
                  .status = "IR",
                  .lines = {{Flight, "10"}}});
        addOrder({.tranId = 4,
                  .orderNo = "PO4",
                  .folderNo = "F300",
                  .comOnly = "D",
                  .lines = {{Flight, "10"}}});
        addOrder({.tranId = 5,
                  .orderNo = "PO5",
                  .folderNo = "F300",
                  .posted = 1,
                  .lines = {{Flight, "10"}}});
        addOrder({.tranId = 6,
                  .orderNo = "PO6",
                  .folderNo = "F300",
                  .supplier = OtherSupplier,
                  .lines = {{Flight, "10"}}});
        // Null in status and comOnly must not let an order through: PO7 is expected in none of the
        // lists.
        addOrder({.tranId = 7,
                  .orderNo = "PO7",
                  .folderNo = "F300",
                  .status = QVariant(),
                  .comOnly = QVariant(),
                  .lines = {{Flight, "10"}}});
        // Repeats order number PO1 and folder F100 in the earlier year but with another project,
        // P9, which tells the two orders apart.
        addOrder({.year = "2025",
                  .tranId = 1,
                  .orderNo = "PO1",
                  .folderNo = "F100",
                  .projectId = "P9",
                  .netAmount = "80",
                  .lines = {{Hotel, "80"}}});
        addOrder({.year = "2025",
                  .tranId = 2,
                  .orderNo = "PO8",
                  .folderNo = "F200",
                  .netAmount = "40",
                  .posted = 0,
                  .lines = {{Hotel, "40", "0"}}});
    }
};

TEST_F(OpenOrdersTest, ListsOnlyTheSuppliersOpenFolderOrdersOfTheKindsSign) {
    TARVIK_REQUIRE_DATABASE();
    seedOrders();
    struct Case {
        BillKind kind;
        OrderSearch search;
        QStringList expected;
    };
    // The expected entries are in order, the earlier year first, and each is written as text@year.
    const Case cases[] = {
        // One order number in two years is listed twice, each with its year.
        {BillKind::Invoice, OrderSearch::PO, {"PO1@2025", "PO8@2025", "PO1@2026"}},
        {BillKind::PurchaseReturn, OrderSearch::PO, {"PO2@2026"}},
        {BillKind::Invoice, OrderSearch::Folder, {"F100@2025", "F200@2025", "F100@2026"}},
        {BillKind::PurchaseReturn, OrderSearch::Folder, {"F100@2026"}},
        // Projects only of the current year.
        {BillKind::Invoice, OrderSearch::Project, {"P1@2026"}},
    };
    // The kind and search are printed on a failure, as the loop would otherwise not tell which
    // case broke.
    for (const Case &c : cases)
        EXPECT_EQ(entries(listOpenOrders(company(), "2026", Supplier, c.kind, c.search)),
                  c.expected)
            << int(c.kind) << " " << int(c.search);
}

TEST_F(OpenOrdersTest, APickReadsItsOrdersWithTheirLinesEachInItsOwnYear) {
    TARVIK_REQUIRE_DATABASE();
    seedOrders();
    // A folder pick gathers the orders of both years even though the entry names 2025. Order 2 is
    // in F100 as well but has a negative amount, so an invoice gets two orders and not three.
    const auto folder = pickOpenOrders(company(), "2026", Supplier, BillKind::Invoice,
                                       OrderSearch::Folder, {"F100", "2025"});
    ASSERT_EQ(folder.size(), 2u);
    EXPECT_EQ(folder[0].yearId, "2025");
    EXPECT_EQ(folder[0].lines.at(0).amount, m("80"));
    EXPECT_EQ(folder[1].yearId, "2026");
    EXPECT_EQ(folder[1].tranId, 1);
    EXPECT_EQ(folder[1].lines.at(0).productName, "Flight");

    // An order number, unlike a folder, is taken only from the year of its entry, so PO1 of 2026
    // stays out.
    const auto po = pickOpenOrders(company(), "2026", Supplier, BillKind::Invoice, OrderSearch::PO,
                                   {"PO1", "2025"});
    ASSERT_EQ(po.size(), 1u);
    EXPECT_EQ(po[0].yearId, "2025");
    EXPECT_EQ(po[0].projectId, "P9");

    // PO1 of 2026 exists but is positive, so the sign is checked by the pick too and not just by
    // the list.
    EXPECT_TRUE(pickOpenOrders(company(), "2026", Supplier, BillKind::PurchaseReturn,
                               OrderSearch::PO, {"PO1", "2026"})
                    .empty());
    // An entry that holds a quote is a value like any other.
    EXPECT_TRUE(pickOpenOrders(company(), "2026", Supplier, BillKind::Invoice, OrderSearch::Folder,
                               {"F1'00", "2026"})
                    .empty());
}

TEST_F(OpenOrdersTest, AnOrderLineWithVatShowsItsTotalAndTheFolderAsReference) {
    TARVIK_REQUIRE_DATABASE();
    addOrder({.tranId = 1, .orderNo = "PO1", .folderNo = "F100", .lines = {{Flight, "100"}}});
    SupplierBillModel bill(BillSettings::read(company()));
    bill.loadOrders(company(), pickOpenOrders(company(), "2026", Supplier, BillKind::Invoice,
                                              OrderSearch::PO, {"PO1", "2026"}));
    // The line of 100 with 17.50 VAT gives 117.50, and the link keeps the same total as the
    // order's own.
    EXPECT_EQ(bill.GrdTrans.Grd(1, ItemCol::Total), "117.50");
    EXPECT_EQ(bill.GrdTrans.Grd(1, ItemCol::Code), "FL");
    EXPECT_EQ(bill.GrdTrans.Grd(1, ItemCol::Product), "11");
    EXPECT_EQ(bill.link(1).orderTotal, m("117.50"));
    EXPECT_EQ(bill.link(1).orderTranId, 1);
    EXPECT_EQ(bill.link(1).yearId, "2026");
    EXPECT_EQ(bill.link(1).folderNo, "F100");
    EXPECT_EQ(bill.link(1).orderLine, 1);
    EXPECT_EQ(bill.header.reference, "F100");
    EXPECT_FALSE(bill.mFormEmpty);
    // Row 1 is taken, so the next order would start in row 2.
    EXPECT_EQ(bill.mNextOrderRow, 2);
}

// A company whose order header still has the reports' numeric status: the upgrade adds the
// columns the pick reads and turns the status into text, and the report views still leave out
// status 4.
TEST_F(OpenOrdersTest, AnOlderCompanyGetsTheFolderOrderColumns) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The views go before the tables, since a database may refuse to drop a table that a view
    // still reads.
    for (const char *view : {"QPOPSummary_2026", "QPOPDetails_2026"})
        co.exec(QStringLiteral("DROP VIEW %1").arg(view));
    for (const char *t : {"QEL0008PO_", "QEL0008PO_2026"}) {
        platform::dialect::dropTable(co, t);
        co.exec(QStringLiteral("CREATE TABLE %1 (TRANID BIGINT NOT NULL, BNO VARCHAR(30), "
                               "PRTYCODE BIGINT, BDATE DATE, PRTYNAME VARCHAR(100), NETAMT "
                               "NUMERIC(19,4) DEFAULT 0, POSTEDYN VARCHAR(1) DEFAULT '', STATUS "
                               "INTEGER DEFAULT 0)")
                    .arg(t));
    }
    // The view reads STATUS, so the upgrade has to change the type of a column that a view depends
    // on.
    co.exec("CREATE VIEW QPOPSummary_2026 AS SELECT TRANID, STATUS FROM QEL0008PO_2026");
    // Stored while the status is still a number, so the upgrade has a real row to convert.
    co.exec("INSERT INTO QEL0008PO_2026 (TRANID, BNO, PRTYCODE, STATUS) VALUES (8, 'PO8', ?, 4)",
            {Supplier});
    // The tables were just replaced by older ones, so the stamp is set back to match; the upgrade
    // works from it.
    platform::schema::stamp(co, platform::schema::Family::Company, 36);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    // Added only after the upgrade, because the old table has no column for the folder number.
    addOrder({.tranId = 9, .orderNo = "PO9", .folderNo = "F9", .lines = {{Flight, "10"}}});
    // The old order 8 has the right supplier but is not offered; only the new one is.
    EXPECT_EQ(entries(listOpenOrders(co, "2026", Supplier, BillKind::Invoice, OrderSearch::PO)),
              QStringList{"PO9@2026"});
    EXPECT_EQ(co.scalar("SELECT STATUS FROM QPOPSummary_2026 WHERE TRANID = 8").toInt(), 4);
    EXPECT_EQ(co.scalar("SELECT STATUS FROM QPOPSummary_2026 WHERE TRANID = 9").toInt(), 0);
}

} // namespace
