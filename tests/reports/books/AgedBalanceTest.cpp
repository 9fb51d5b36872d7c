/*
 * Fills a company database with parties, invoices and allocations, builds the aged lists and
 * collection details from them, and compares captions, cells and totals with figures worked out by
 * hand. The fixture writes its parties before each test, and a test adds its invoices and
 * allocations before it calls a builder, since the builders read what the tables hold at that
 * moment. A list row carries its invoice's id, and that id leads on to the collection details. The
 * age and side tests at the top need no database.
 */
#include "reports/books/AgedBalance.h"

#include "BooksFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

namespace {

TEST(AgedBalanceAgeTest, MonthBoundariesWithoutDays) {
    // Age is the difference of the calendar months, with the day left out: 31 March to 1 April is
    // one day but counts 1, while 1 to 30 April counts 0. The year is carried, so December 2025 to
    // February 2026 gives 2, and an invoice dated after the given day gives a negative age.
    const std::tuple<QDate, QDate, int> cases[] = {
        {{2026, 3, 31}, {2026, 4, 1}, 1},  {{2026, 4, 1}, {2026, 4, 30}, 0},
        {{2026, 1, 31}, {2026, 2, 1}, 1},  {{2025, 12, 15}, {2026, 2, 1}, 2},
        {{2026, 5, 1}, {2026, 4, 30}, -1},
    };
    for (const auto &[invoice, at, months] : cases)
        EXPECT_EQ(ageInMonths(invoice, at), months) << invoice.toString().toStdString();
}

TEST(AgedBalanceSideTest, TheRegisterNamesTheSide) {
    EXPECT_EQ(agedSideOf("Customer"), AgedSide::Customer);
    EXPECT_EQ(agedSideOf("Supplier"), AgedSide::Supplier);
    // A register without parties and an empty text both map to None, the side for which the
    // allocated amount is zero and the list's caption empty further down.
    EXPECT_EQ(agedSideOf("Nominal"), AgedSide::None);
    EXPECT_EQ(agedSideOf(""), AgedSide::None);
}

class AgedBalanceTest : public test::BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        // A skip raised in the base SetUp does not end this one, so it has to leave by itself
        // before it writes anything.
        if (IsSkipped())
            return;
        addParty(201, "C1", "Ann's Travel", 0, 2);
        addParty(202, "C2", "Bob Ltd", 0, 2);
        addParty(301, "S1", "Air Co", 1, 3);
    }
    void invoice(const char *base, const char *open, qint64 tranId, qint64 party, const QDate &date,
                 const char *net, const char *openAmount, int type, const char *mode = "1") {
        // The table and the open amount's column go into the text because SQL cannot bind names;
        // the values are bound. Id 11 gives the number B11 and the reference R11, which the
        // expected rows rely on.
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, BNO, BDATE, VRREF, NETAMT, %2, "
                                      "PRTYCODE, VRTYPE, MODE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(year.table(QString::fromLatin1(base)), QString::fromLatin1(open)),
                       {tranId, QStringLiteral("B%1").arg(tranId), date,
                        QStringLiteral("R%1").arg(tranId), m(net).toVariant(),
                        m(openAmount).toVariant(), party, type, mode});
    }
    void sale(qint64 tranId, qint64 party, const QDate &date, const char *net, const char *open,
              const char *mode = "1") {
        invoice("QEL0008SA_", "SRECURING", tranId, party, date, net, open, 10, mode);
    }
    void allocation(qint64 tranId, int type, qint64 receipt, int receiptType, const char *amount,
                    const QDate &date, const char *yearId = "2026", qint64 against = 0) {
        // An invoice is named by TRANID and VRTYPE together, as a sale and a purchase may share an
        // id. AGEAINST falls back to the invoice's id when no number is given.
        company().exec("INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEBNO, AGEAMT, AGEAINST, "
                       "TRANID, VRTYPE, YEARID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {date, receiptType, receipt, m(amount).toVariant(),
                        against ? against : tranId, tranId, type, yearId});
    }
    // The day the ages are counted to: an April invoice is 6 months old, a September one 1.
    const QDate seen{2026, 10, 5};
};

TEST_F(AgedBalanceTest, CustomerListKeepsOpenCreditInvoicesWithTheirAllocations) {
    TARVIK_REQUIRE_DATABASE();
    sale(11, 201, {2026, 4, 30}, "100.00", "60.00");
    allocation(11, 10, 5, 1, "30.00", {2026, 5, 2});
    allocation(11, 10, 6, 1, "10.00", {2026, 5, 3});
    allocation(11, 10, 7, 1, "99.00", {2025, 5, 3}, "2025"); // another year's
    sale(12, 201, {2026, 3, 31}, "50.00", "0.00");           // fully allocated
    sale(13, 201, {2026, 6, 1}, "70.00", "70.00", "0");      // cash
    sale(14, 202, {2026, 9, 20}, "80.00", "80.00");

    // Party 0 takes in both customers, and the heading then names the party of the first row.
    const AgedList all = buildAgedList(company(), "2026", AgedSide::Customer, 0, seen);
    EXPECT_EQ(all.caption, "Customer Ageing Balance As On 05/Oct/2026");
    EXPECT_EQ(all.partyHead, "Customer Name : Ann's Travel");
    EXPECT_EQ(all.grid.text(0, 1), "Inv.No");
    // The seventh column is the sum of the year's allocations, 30.00 + 10.00; the 99.00 kept under
    // 2025 must stay out. The last three columns carry the invoice's id, party and voucher type.
    EXPECT_EQ(
        all.grid.dump(12).mid(0, 3),
        (QStringList{"Ann's Travel|B11|30/Apr/2026|Sales Invoice|100.00|60.00|40.00|6||11|201|10",
                     "Bob Ltd|B14|20/Sep/2026|Sales Invoice|80.00|80.00||1||14|202|10",
                     "|||||||||||"}));
    EXPECT_EQ(all.grid.rows(), 15);
    EXPECT_EQ(all.grid.widthPercent(0), 0);
    // The totals cover the listed rows: 100.00 + 80.00 net, 60.00 + 80.00 open, and 40.00 received
    // on the first alone. The cash sale's 70.00 is in none of them.
    EXPECT_EQ(all.netTotal, "180.00");
    EXPECT_EQ(all.balanceTotal, "140.00");
    EXPECT_EQ(all.receivedTotal, "40.00");
    EXPECT_EQ(allocatedAmount(company(), "2026", AgedSide::Customer, 11), m("40.00"));
    EXPECT_EQ(allocatedAmount(company(), "2026", AgedSide::None, 11), m("0"));

    const AgedList one = buildAgedList(company(), "2026", AgedSide::Customer, 202, seen);
    EXPECT_EQ(one.partyHead, "Customer Name : Bob Ltd");
    EXPECT_EQ(one.grid.dump(2).mid(0, 1), QStringList{"Bob Ltd|B14"});
}

// A travel invoice (INVTYPE 1) keeps its payment mode's position in MODE: 0 credit, 1 card, 2 cash,
// 3 bank. The stock sale on credit (MODE 1) is open on the customer's account, and a travel
// invoice by what it leaves open whatever its mode: paid whole at its save it is not listed.
TEST_F(AgedBalanceTest, TravelInvoicesAreListedByWhatTheyLeaveOpen) {
    TARVIK_REQUIRE_DATABASE();
    sale(11, 201, {2026, 4, 30}, "100.00", "100.00");    // stock, credit
    sale(12, 201, {2026, 5, 10}, "70.00", "70.00", "0"); // stock, cash
    sale(21, 201, {2026, 6, 15}, "40.00", "40.00", "0"); // travel, credit
    sale(22, 201, {2026, 7, 1}, "30.00", "0.00", "2");   // travel, cash, paid whole
    sale(23, 201, {2026, 8, 1}, "20.00", "5.00", "1");   // travel, card, 15.00 paid
    sale(24, 201, {2026, 8, 2}, "10.00", "4.00", "3");   // travel, bank, 6.00 paid
    // The ids are chosen so that this one condition turns 21 to 24 into travel invoices and leaves
    // 11 and 12 as stock sales.
    company().exec(QStringLiteral("UPDATE %1 SET INVTYPE = 1 WHERE TRANID > 20")
                       .arg(year.table("QEL0008SA_")));
    // Invoice 21 keeps 40.00 open beside 15.00 received, which shows that the open amount is taken
    // from the invoice's own column and not worked out as net less allocations.
    allocation(21, 10, 5, 1, "15.00", {2026, 7, 2});
    allocation(23, 10, 6, 1, "15.00", {2026, 8, 1});
    allocation(24, 10, 7, 3, "6.00", {2026, 8, 2});

    // Sales 12 and 21 both have MODE 0 and an amount open, so the kind alone decides: 12 is left
    // out and 21 is listed.
    const AgedList l = buildAgedList(company(), "2026", AgedSide::Customer, 201, seen);
    EXPECT_EQ(
        l.grid.dump(12).mid(0, 5),
        (QStringList{"Ann's Travel|B11|30/Apr/2026|Sales Invoice|100.00|100.00||6||11|201|10",
                     "Ann's Travel|B21|15/Jun/2026|Sales Invoice|40.00|40.00|15.00|4||21|201|10",
                     "Ann's Travel|B23|01/Aug/2026|Sales Invoice|20.00|5.00|15.00|2||23|201|10",
                     "Ann's Travel|B24|02/Aug/2026|Sales Invoice|10.00|4.00|6.00|2||24|201|10",
                     "|||||||||||"}));
    // By hand: 100 + 40 + 20 + 10 net, 100 + 40 + 5 + 4 open, 15 + 15 + 6 received.
    EXPECT_EQ(l.netTotal, "170.00");
    EXPECT_EQ(l.balanceTotal, "149.00");
    EXPECT_EQ(l.receivedTotal, "36.00");
    // A purchase keeps 1 for credit whatever its kind.
    invoice("QEL0008PU_", "PRECURING", 31, 301, {2026, 7, 10}, "300.00", "300.00", 12, "0");
    // The 300.00 left open does not reach the total, because this purchase has MODE 0.
    EXPECT_EQ(buildAgedList(company(), "2026", AgedSide::Supplier, 301, seen).balanceTotal, "0.00");
}

TEST_F(AgedBalanceTest, NothingOpenGivesEmptyGridAndZeroTotals) {
    TARVIK_REQUIRE_DATABASE();
    sale(12, 201, {2026, 4, 1}, "50.00", "0.00");
    // The customer side has an invoice with nothing open, the supplier side no invoice at all.
    // Both must give the same list, with a blank row 1 and totals written as 0.00.
    for (AgedSide side : {AgedSide::Customer, AgedSide::Supplier}) {
        const AgedList l = buildAgedList(company(), "2026", side, 0, seen);
        EXPECT_EQ(l.partyHead, "");
        EXPECT_EQ(l.grid.text(1, 1), "");
        EXPECT_EQ(l.netTotal, "0.00");
        EXPECT_EQ(l.balanceTotal, "0.00");
        EXPECT_EQ(l.receivedTotal, "0.00");
    }
    EXPECT_EQ(buildAgedList(company(), "2026", AgedSide::None, 0, seen).caption, "");
}

TEST_F(AgedBalanceTest, SupplierRowsKeepTheirIdSoTheirPaymentsShow) {
    TARVIK_REQUIRE_DATABASE();
    invoice("QEL0008PU_", "PRECURING", 21, 301, {2026, 7, 10}, "300.00", "200.00", 12);
    // AGEAINST gets a number unlike the invoice's id, so that the collection's caption can be seen
    // to come from it.
    allocation(21, 12, 9, 2, "100.00", {2026, 8, 1}, "2026", 4477);
    // A customer allocation of the same id is not the supplier's.
    allocation(21, 10, 8, 1, "5.00", {2026, 8, 2});
    const AgedList l = buildAgedList(company(), "2026", AgedSide::Supplier, 301, seen);
    EXPECT_EQ(l.caption, "Supplier Ageing Balance As On 05/Oct/2026");
    EXPECT_EQ(l.grid.text(0, 0), "Supplier");
    // Received is 100.00 and not 105.00, as the allocation of type 10 is left out. The fourth
    // column shows the invoice's reference where a customer row shows the kind of voucher.
    EXPECT_EQ(l.grid.dump(12).mid(0, 1),
              QStringList{"Air Co|B21|10/Jul/2026|R21|300.00|200.00|100.00|3||21|301|12"});
    // The id is read back from the list's own row, so a row that lost it would find no payments
    // here.
    const AgedCollection c = buildAgedCollection(company(), AgedSide::Supplier,
                                                 l.grid.text(1, AgedTranIdCol).toLongLong());
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.caption, "Collection Details Of [4477]");
    EXPECT_EQ(c.grid.dump(4).mid(0, 2), (QStringList{"9|01/Aug/2026|Cash Payment|100.00", "|||"}));
    EXPECT_EQ(c.grid.rows(), 1 + 1 + 1 + 10);
}

TEST_F(AgedBalanceTest, CollectionOfACustomerInvoice) {
    TARVIK_REQUIRE_DATABASE();
    sale(11, 201, {2026, 4, 30}, "100.00", "60.00");
    allocation(11, 10, 5, 1, "30.00", {2026, 5, 2}, "2026", 1111);
    allocation(11, 10, 6, 3, "10.00", {2026, 5, 3}, "2026", 2222);
    const AgedCollection c = buildAgedCollection(company(), AgedSide::Customer, 11);
    // The two allocations carry different AGEAINST numbers, and the caption takes that of the
    // first row.
    EXPECT_EQ(c.caption, "Collection Details Of [1111]");
    // Receipt type 1 reads as cash and 3 as bank. Columns 4 to 9 stay empty, and the last two hold
    // the invoice's type and id.
    EXPECT_EQ(c.grid.dump(12).mid(0, 2),
              (QStringList{"5|02/May/2026|Cash Receipt|30.00|||||||10|11",
                           "6|03/May/2026|Bank Receipt|10.00|||||||10|11"}));
    // An id without allocations is not found, and neither is 11 on the supplier side, since its
    // allocations are of type 10.
    EXPECT_FALSE(buildAgedCollection(company(), AgedSide::Customer, 99).found);
    EXPECT_FALSE(buildAgedCollection(company(), AgedSide::Supplier, 11).found);
}

} // namespace
