/*
 * Checks how a bill model computes its totals and account grid, and what the extra account list
 * and the product search let through. A test usually seeds orders, picks them into a new model,
 * changes a quantity or rate through setRow and then reads the labels and grids. setRow ends with
 * CalCulateTotalPurchase, and the checks after it read what that run produced. No bill is saved
 * here: results come from the model, its settings or a query.
 */
#include "SupplierBillFixture.h"

#include "travel/supplier/BillProducts.h"
#include "travel/supplier/OpenOrders.h"

using namespace tarvik;
using namespace tarvik::travel::supplier;
using platform::Answer;

namespace {

class SupplierBillModelTest : public test::SupplierBillTest {
protected:
    std::unique_ptr<SupplierBillModel> bill;

    void openBill(BillKind kind = BillKind::Invoice) {
        // The settings are read at this moment, so a change to the File table has to come before
        // this call to reach the model.
        bill = std::make_unique<SupplierBillModel>(BillSettings::read(company()));
        bill->kind = kind;
    }
    void pick(const QString &folder, BillKind kind = BillKind::Invoice) {
        openBill(kind);
        bill->loadOrders(company(), pickOpenOrders(company(), "2026", Supplier, kind,
                                                   OrderSearch::Folder, {folder, "2026"}));
    }
    void setRow(int row, const QString &qty, const QString &rate) {
        // Both cells are written before the one recalculation, so no total is built from a new
        // quantity with an old rate.
        bill->GrdTrans.setGrd(row, ItemCol::Qty, qty);
        bill->GrdTrans.setGrd(row, ItemCol::Rate, rate);
        bill->CalCulateTotalPurchase();
    }
    QStringList accountRows() const {
        QStringList out;
        // Blank rows are left out, so a row's place in the result can differ from its place in the
        // grid. The format is code|name|narration|debit|credit, and an unset credit leaves a
        // trailing bar.
        for (int r = 1; r < bill->GrdAdd.Rows(); ++r) {
            QStringList cells;
            for (int c = AccountCol::Code; c <= AccountCol::Credit; ++c)
                cells << bill->GrdAdd.Grd(r, c);
            if (!cells.join(QString()).isEmpty())
                out << cells.join(u'|');
        }
        return out;
    }
    void expectBalanced() {
        const VoucherSides v = bill->voucherSides();
        EXPECT_EQ(v.debits, v.credits) << accountRows().join(u'\n').toStdString();
        // Two empty sides would also be equal, so the debits must be non-zero for the balance to
        // mean anything.
        EXPECT_FALSE(v.debits.isZero());
    }
    platform::ScriptedResponder messages;
};

TEST_F(SupplierBillModelTest, TotalsCountOnlyCompleteLines) {
    TARVIK_REQUIRE_DATABASE();
    openBill();
    bill->FillProductRow(company(), 1, {Flight, "FL", "Flight", 2, m("17.5"), m("0")});
    setRow(1, "2", "50");
    // 2 x 50 = 100.00 net, 17.5 per cent of it is 17.50, and together they give 117.50.
    EXPECT_EQ(bill->GrdTrans.Grd(1, ItemCol::Amount), "100.00");
    EXPECT_EQ(bill->GrdTrans.Grd(1, ItemCol::Total), "117.50");
    EXPECT_EQ(bill->totals().lblTotal, "100.00");
    EXPECT_EQ(bill->totals().lblGtVAT, "17.50");
    EXPECT_EQ(bill->totals().lblGtTotal, "117.50");
    EXPECT_EQ(bill->totals().txtInvAmt, "117.50");
    EXPECT_EQ(bill->totals().lblGtQty, "2.00 ");
    EXPECT_EQ(bill->totals().lblGtCrr, "Grand Total : 117.50");

    // A second line with quantity 0 or rate 0 counts nothing and keeps its cells.
    for (const auto &[qty, rate] : {std::pair{"0", "30"}, std::pair{"3", "0"}}) {
        bill->FillProductRow(company(), 2, {Hotel, "HT", "Hotel", 2, m("17.5"), m("0")});
        // The 9.99 is a marker: a recalculation that computed this line would overwrite it with
        // 0.00.
        bill->GrdTrans.setGrd(2, ItemCol::Amount, "9.99");
        setRow(2, qty, rate);
        EXPECT_EQ(bill->GrdTrans.Grd(2, ItemCol::Amount), "9.99") << qty << " " << rate;
        EXPECT_EQ(bill->totals().txtInvAmt, "117.50") << qty << " " << rate;
        EXPECT_EQ(bill->totals().lblGtQty, "2.00 ");
    }
}

// The account grid and the creditor line balance, for bills and returns, above and below the
// order, and for a line typed by hand.
TEST_F(SupplierBillModelTest, TheAccountGridBalancesWithTheGrandTotal) {
    TARVIK_REQUIRE_DATABASE();
    addOrder({.tranId = 1, .orderNo = "PO1", .folderNo = "F100", .lines = {{Flight, "100"}}});
    addOrder({.tranId = 2,
              .orderNo = "PO2",
              .folderNo = "F200",
              .netAmount = "-100",
              .lines = {{Flight, "-100"}}});
    struct Case {
        const char *name;
        QString folder;
        BillKind kind;
        const char *rate;
        QStringList rows;
        const char *grand;
    };
    // GRNI is debited with the ordered net and the difference goes to the purchase account. At 110
    // against 100 that is 100.00 + 10.00 + tax 19.25 = 129.25; at 90 the difference moves to the
    // credit side, 100.00 - 10.00 + 15.75 = 105.75. Returns keep the same sides with negative
    // amounts.
    const Case cases[] = {
        {"at the order",
         "F100",
         BillKind::Invoice,
         "100",
         {"401|Goods Received||100.00|", "601|Input VAT||17.50|"},
         "117.50"},
        {"above the order",
         "F100",
         BillKind::Invoice,
         "110",
         {"401|Goods Received||100.00|", "501|Travel Purchases||10.00|", "601|Input VAT||19.25|"},
         "129.25"},
        {"below the order",
         "F100",
         BillKind::Invoice,
         "90",
         {"401|Goods Received||100.00|", "501|Travel Purchases|||10.00", "601|Input VAT||15.75|"},
         "105.75"},
        {"a return above the order",
         "F200",
         BillKind::PurchaseReturn,
         "-110",
         {"401|Goods Received||-100.00|", "501|Travel Purchases||-10.00|",
          "601|Input VAT||-19.25|"},
         "-129.25"},
        {"a return below the order",
         "F200",
         BillKind::PurchaseReturn,
         "-90",
         {"401|Goods Received||-100.00|", "501|Travel Purchases|||-10.00",
          "601|Input VAT||-15.75|"},
         "-105.75"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pick(c.folder, c.kind);
        setRow(1, "1", c.rate);
        EXPECT_EQ(accountRows(), c.rows);
        EXPECT_EQ(bill->totals().txtInvAmt, c.grand);
        expectBalanced();
        if (QString::fromLatin1(c.rate) != "100" && QString::fromLatin1(c.rate) != "-100") {
            EXPECT_EQ(bill->GrdTrans.Grd(1, ItemCol::PurchaseAccount), "501");
        }
    }

    // A line typed by hand goes to its product's purchase account.
    SCOPED_TRACE("typed by hand");
    pick("F100");
    bill->FillProductRow(company(), 2, {Hotel, "HT", "Hotel", 2, m("17.5"), m("0")});
    // 2 x 25 = 50.00 goes to 501, and the tax is taken on both lines: 17.5 per cent of 150.00 is
    // 26.25, giving 176.25.
    setRow(2, "2", "25");
    EXPECT_EQ(accountRows(),
              (QStringList{"401|Goods Received||100.00|", "501|Travel Purchases||50.00|",
                           "601|Input VAT||26.25|"}));
    EXPECT_EQ(bill->totals().txtInvAmt, "176.25");
    expectBalanced();
}

TEST_F(SupplierBillModelTest, ExtraAccountsReplaceTheirOwnRowAndStayInBalance) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(701, 12, QStringLiteral("701"), QStringLiteral("Bank Charges"));
    addOrder({.tranId = 1, .orderNo = "PO1", .folderNo = "F100", .lines = {{Flight, "100"}}});
    pick("F100");
    // The second call has the same account code, so it takes over row 1 instead of adding to it:
    // 117.50 + 7.00 = 124.50, not 129.50.
    bill->addExtraAccount({701, "Bank Charges", "fee", "5.00", ""});
    bill->addExtraAccount({701, "Bank Charges", "fee again", "7.00", ""});
    EXPECT_EQ(bill->mNextExtraRow, 2);
    EXPECT_EQ(bill->GrdAdditional.Grd(1, AccountCol::Narration), "fee again");
    EXPECT_TRUE(bill->GrdAdditional.Grd(2, AccountCol::Code).isEmpty());
    EXPECT_EQ(accountRows().last(), "701|Bank Charges|fee again|7.00|");
    // The grand total shows the grid's |credits - debits| as a plain number until the next run.
    EXPECT_EQ(bill->totals().lblGtTotal, "124.5");
    EXPECT_EQ(bill->totals().txtInvAmt, "124.50");
    expectBalanced();

    // Only an extra row can go from the account grid.
    EXPECT_FALSE(bill->removeExtraAccount(1));
    // Row 1 is the GRNI row and is refused; row 3 is the extra account, which comes after GRNI and
    // input VAT.
    EXPECT_TRUE(bill->removeExtraAccount(3));
    EXPECT_EQ(bill->mNextExtraRow, 1);
    EXPECT_EQ(bill->totals().lblGtTotal, "117.5");
    EXPECT_EQ(bill->totals().txtInvAmt, "117.50");
    EXPECT_EQ(accountRows().size(), 2);
    // A full recalculation brings back the two decimals that the extra account calls drop.
    bill->CalCulateTotalPurchase();
    EXPECT_EQ(bill->totals().lblGtTotal, "117.50");
}

TEST_F(SupplierBillModelTest, DeletingALoadedRowKeepsTheRowsAndTheirLinksAligned) {
    TARVIK_REQUIRE_DATABASE();
    for (qint64 id : {1, 2, 3})
        addOrder({.tranId = id,
                  .orderNo = QStringLiteral("PO%1").arg(id),
                  .folderNo = "F100",
                  .lines = {{Flight, "10"}}});
    pick("F100");
    const int rows = bill->GrdTrans.Rows();
    core::STDGRID &g = bill->GrdTrans;
    // Deletion keeps the grid's row count, so the rows below move up and the grid stays as long as
    // it was. The links have to move with them: after row 2 goes, order 3 belongs to row 2 and row
    // 3 has none.
    g.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    g.DeleteTestColumn = ItemCol::Code;
    g.gridCellChanged(2, ItemCol::Description);
    messages.queue(Answer::Yes);
    g.gridKey(Qt::Key_Delete);
    EXPECT_EQ(messages.lastText(), "Do you want to Delete the Current Row");
    EXPECT_EQ(g.Rows(), rows);
    EXPECT_EQ(bill->link(1).orderTranId, 1);
    EXPECT_EQ(bill->link(2).orderTranId, 3);
    EXPECT_FALSE(bill->link(3).fromOrder());
    EXPECT_TRUE(g.Grd(3, ItemCol::Code).isEmpty());
}

TEST_F(SupplierBillModelTest, TheGrniAccountIsAskedForButTheBillStillBuilds) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_TRUE(BillSettings::read(company()).grniMessage.isEmpty());
    company().exec("UPDATE File SET GrniNANAME = ''");
    // The two messages differ in their last letter: A/C for a blank account name, A/c when File
    // has no row.
    EXPECT_EQ(BillSettings::read(company()).grniMessage, "Please set GRNI A/C");
    company().exec("DELETE FROM File");
    EXPECT_EQ(BillSettings::read(company()).grniMessage, "Please set GRNI A/c");

    addOrder({.tranId = 1, .orderNo = "PO1", .folderNo = "F100", .lines = {{Flight, "100"}}});
    pick("F100");
    setRow(1, "1", "100");
    // With no GRNI account the ordered net gets no row, while the tax row is still built.
    EXPECT_EQ(accountRows(), QStringList{"601|Input VAT||17.50|"});
}

} // namespace

namespace {

class BillLookupsTest : public test::SupplierBillTest {};

TEST_F(BillLookupsTest, ExtraAccountsComeOnlyFromGroupsTwelveAndFifteen) {
    TARVIK_REQUIRE_DATABASE();
    QStringList groups;
    for (const auto &r : company().rows(extraAccountListSql()))
        groups << QString::number(r.integer("ACGRPCODE"));
    // Several accounts can share a group, so duplicates are removed; the seeded purchase account
    // is in group 10 and must not show up.
    groups.removeDuplicates();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"12", "15"}));
}

TEST_F(BillLookupsTest, TheProductSearchTakesWildcardsAsLetters) {
    TARVIK_REQUIRE_DATABASE();
    product(21, "P21", "50% Off Tour", Purchases);
    product(22, "P22", "500 Club", Purchases);
    product(23, "P23", "5_Star", Purchases);
    product(24, "P24", "55 Star", Purchases);
    const auto names = [&](const QString &typed) {
        QStringList out;
        for (const auto &l : travel::supplier::productList(company(), typed))
            out << l.name;
        // The order is the back end's collation's.
        out.sort();
        return out;
    };
    // As a pattern, 50% would also find 500 Club, and 5_ with a wildcard after it would find all
    // four products seeded here. The typed text is compared literally instead, and fl finding
    // Flight shows that case does not matter.
    EXPECT_EQ(names("50%"), QStringList{"50% Off Tour"});
    EXPECT_EQ(names("5_"), QStringList{"5_Star"});
    EXPECT_EQ(names("50"), (QStringList{"50% Off Tour", "500 Club"}));
    EXPECT_EQ(names("fl"), QStringList{"Flight"});
}

} // namespace
