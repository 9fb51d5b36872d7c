/*
 * Drives a purchase window through its fields and handlers against a test database and compares
 * the texts and grid cells it then holds. SetUp stores accounts, suppliers, VAT codes, products
 * and counters; window() opens a window on them, line() writes finished grid rows, and
 * CalCulateTotalPurchase turns those into totals and account rows that accountRows() reads back.
 * The number in txtmVrType decides the kind of document: 12 a purchase, 13 a return, 15 an order.
 * What the window asks or requests from outside ends up in the fixture's own members, where a test
 * can look at it.
 */
#include "trading/purchase/PurchaseWindow.h"
#include "core/posting/NumberSeries.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "support/RunTimeFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::purchase;
using platform::Money;

namespace {

// A company with VAT code 1 at 0 % and code 2 at 17.5 % (purchases on 60, returns on 61, input VAT
// on 70), products 1 and 2 bought on account 51, product 3 on 53, product 4 without a purchase
// account, product 5 without a stock row, product 6 without units; suppliers 200 and 201.
class PurchaseWindowTest : public test::RunTimeTest {
protected:
    void SetUp() override {
        RunTimeTest::SetUp();
        // A skip raised in the base SetUp leaves just that function, so it has to be tested here
        // before anything is written to the company.
        if (IsSkipped())
            return;
        // Codes 60, 61 and 70 are the ones the VAT rows below refer to; 80 and 81 serve as the
        // extra charges a user adds by hand.
        for (auto [code, name] :
             std::initializer_list<std::pair<qint64, const char *>>{{51, "Book purchases"},
                                                                    {53, "Map purchases"},
                                                                    {60, "Code purchases"},
                                                                    {61, "Code returns"},
                                                                    {70, "Input VAT"},
                                                                    {80, "Carriage"},
                                                                    {81, "Insurance"}})
            addAccount(code, 10, QStringLiteral("A%1").arg(code), QString::fromLatin1(name));
        addParty(200, "S200", "Paper Mill", 1, 3);
        addParty(201, "S201", "Ink Works", 1, 3);
        company().exec("UPDATE QEL0002 SET PRTYADD1 = 'Mill Lane', PRTYADD3 = 'Leeds' WHERE "
                       "PRTYCODE = 200");
        // Both VAT codes name the same three accounts, so tax from lines under different codes
        // meets in one row on account 70.
        for (auto [no, rate] : {std::pair{1, "0"}, std::pair{2, "17.5"}})
            company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, PURchACCCODE, PURchNAME, "
                           "PURchRetACCCODE, PURchRetNAME, TAXACCCODE_PUR, TAXACNAME_PUR) VALUES "
                           "(?, 'Code', ?, 60, 'Code purchases', 61, 'Code returns', 70, "
                           "'Input VAT')",
                           {no, rate});
        product(1, "B1", "Guide", 51, true, true);
        product(2, "B2", "Atlas", 51, true, true);
        product(3, "B3", "Map", 53, true, true);
        product(4, "B4", "Poster", 0, true, true);
        product(5, "B5", "Globe", 51, false, true);
        product(6, "B6", "Chart", 51, true, false);
        // Three different values, so a number shown in the window tells which counter it was read
        // from.
        core::SetNextNumbers(company(), year,
                             {{"PURCHASEVRNO", 41}, {"PURCHASERENO", 7}, {"PURCHASEORDERNO", 90}});
    }
    // Stores a product under VAT code 2 at 17.5 %. An account of 0 stands for no purchase account,
    // and the two flags leave out the stock or unit rows, which gives the refusal cases for
    // pickProduct.
    void product(qint64 code, const char *userCode, const char *name, qint64 account, bool stock,
                 bool units) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMPURAC, TAXNO, "
                       "TAXRATE, PGRCODE) VALUES (?, ?, ?, 'NOS', ?, 2, 17.5, 0)",
                       {code, userCode, name, account});
        // BOX holds 10 pieces but costs 110, not 10 times 12.25 = 122.50, so a test can tell a
        // unit's own rate from a multiplied one.
        if (units)
            company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, PRATE) VALUES "
                           "(?, 'NOS', 1, 12.25), (?, 'BOX', 10, 110)",
                           {code, code});
        // One stock row on the first and one on the last day of the year; with the flag off the
        // product has neither, and the window refuses to pick it.
        if (stock)
            for (const QDate &date : {year.start, year.end})
                company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES "
                               "(?, ?, 5000000, 0)",
                               {platform::dates::toVariant(date), code});
    }

    // Opens a window dated 4 May 2026. The ports capture the fixture, so the window must not
    // outlive it. A mode of 0 leaves txtmVrType untouched, which shows the window's own default.
    std::unique_ptr<PurchaseWindow> window(int mode) {
        PurchaseContext c{company(), system(), year, QDate(2026, 5, 4)};
        PurchaseWindowPorts ports;
        ports.checkRight = [this](const QString &id) {
            asked << id;
            return allowed;
        };
        // Counts the request without destroying the window, so a test can go on using it after a
        // confirmed close.
        ports.closeWindow = [this] { ++closed; };
        ports.openProductList = [this](int) { ++listOpened; };
        auto w = std::make_unique<PurchaseWindow>(c, ports);
        if (mode)
            w->setText("txtmVrType", QString::number(mode));
        return w;
    }
    // A line as the grid holds it once picked and typed.
    static void line(PurchaseWindow &w, int row, qint64 product, qint64 account, const char *taxNo,
                     const char *qty, const char *rate, const char *vat) {
        core::STDGRID &g = w.GrdTrans;
        g.setGrd(row, col::Code, QStringLiteral("B%1").arg(product));
        g.setGrd(row, col::Description, QStringLiteral("Item %1").arg(product));
        g.setGrd(row, col::Qty, qty);
        g.setGrd(row, col::Rate, rate);
        // The same percentage goes into Vat and VatRate, as the code goes into TaxNo and VatCode
        // below. Amount and Total are left for CalCulateTotalPurchase to fill.
        g.setGrd(row, col::Vat, vat);
        g.setGrd(row, col::VatRate, vat);
        g.setGrd(row, col::TaxNo, taxNo);
        g.setGrd(row, col::VatCode, taxNo);
        g.setGrd(row, col::PurchaseAccount, QString::number(account));
        g.setGrd(row, col::Product, QString::number(product));
    }
    // The account grid's rows as "code:debit:credit".
    static QStringList accountRows(const PurchaseWindow &w) {
        // Starts below the heading row and passes over rows without a code. An empty side stays
        // empty in the text: a debit of 200.00 on account 51 reads "51:200.00:", the same sum as a
        // credit "51::200.00".
        QStringList rows;
        for (int r = 1; r < w.GrdAdd.Rows(); ++r)
            if (!w.GrdAdd.text(r, 0).isEmpty())
                rows << QStringLiteral("%1:%2:%3")
                            .arg(w.GrdAdd.text(r, 0), w.GrdAdd.text(r, 3), w.GrdAdd.text(r, 4));
        return rows;
    }

    platform::ScriptedResponder responder;
    // Right ids in the order the window asked for them.
    QStringList asked;
    // Read at the moment of each question, so a test can change the answer while its window is
    // open.
    bool allowed = true;
    int closed = 0;
    int listOpened = 0;
};

// One window is taken through the modes in turn, so each step also shows that captions and visible
// fields of the mode before are replaced.
TEST_F(PurchaseWindowTest, EachModeCaptionsTheWindowAndShowsItsNextNumberWithoutDrawingIt) {
    TARVIK_REQUIRE_DATABASE();
    // Opened without a mode it is an order window; the number shows once it is activated.
    auto w = window(0);
    EXPECT_EQ(w->text("txtmVrType"), "15");
    EXPECT_EQ(w->text("lblName"), "Purchase Order Details");
    EXPECT_EQ(w->text("lblInvNo"), "  Order No");
    EXPECT_EQ(w->text("TxtINVNO"), "");
    EXPECT_TRUE(w->projectVisible);
    w->Form_Activate();
    EXPECT_EQ(w->text("TxtINVNO"), "90");
    EXPECT_FALSE(w->orderListVisible || w->slNoVisible || w->retBillVisible);

    w->setText("TxtINVNO", "SUP-77");
    w->setText("txtmVrType", "12");
    EXPECT_EQ(w->text("lblName"), "Purchase Details");
    EXPECT_EQ(w->text("lblInvNo"), "  Inv No");
    // A purchase shows its own running number in txtSlNo, whereas orders and returns show theirs
    // in TxtINVNO.
    EXPECT_EQ(w->text("txtSlNo"), "41");
    EXPECT_EQ(w->text("TxtINVNO"), "SUP-77"); // the supplier's own bill number stays
    EXPECT_TRUE(w->orderListVisible && w->slNoVisible);
    EXPECT_FALSE(w->retBillVisible);
    EXPECT_FALSE(w->projectVisible); // ShowProject is off

    w->setText("txtmVrType", "13");
    EXPECT_EQ(w->text("lblName"), "Purchase Return Details");
    EXPECT_EQ(w->text("TxtINVNO"), "7");
    EXPECT_TRUE(w->retBillVisible);
    EXPECT_FALSE(w->slNoVisible);

    // Another value leaves the window as it is.
    w->setText("txtmVrType", "99");
    EXPECT_EQ(w->text("lblName"), "Purchase Return Details");

    // Showing a number must not use it up: after all the switching the counters still stand at the
    // values from SetUp.
    for (auto [counter, next] : {std::pair{"PURCHASEVRNO", 41}, std::pair{"PURCHASERENO", 7},
                                 std::pair{"PURCHASEORDERNO", 90}})
        EXPECT_EQ(core::PeekNextNumber(company(), year, counter), next) << counter;
}

TEST_F(PurchaseWindowTest, LineAmountsAndTotalsCountOnlyLinesWithQuantityAndRate) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window(12);
    line(*w, 1, 1, 51, "2", "3", "10.50", "17.5");
    line(*w, 2, 2, 51, "2", "0", "8.00", "17.5");
    line(*w, 3, 3, 53, "2", "4", "0", "17.5");
    w->GrdTrans.setGrd(2, col::Amount, "9.99"); // what an earlier state left
    w->CalCulateTotalPurchase();
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Amount), "31.50");
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Total), "37.01");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Amount), "9.99"); // kept, not counted
    EXPECT_EQ(w->GrdTrans.Grd(3, col::Amount), "");
    EXPECT_EQ(w->text("lblTotal"), "31.50");
    EXPECT_EQ(w->text("lblGtQty"), "3.00 ");
    EXPECT_EQ(w->text("lblGQty"), "3.00");
    EXPECT_EQ(w->text("lblGtVAT"), "5.51");
    EXPECT_EQ(w->text("lblGtTotal"), "37.01");
    EXPECT_EQ(w->text("txtInvAmt"), "37.01");
    EXPECT_EQ(w->text("lblGtCrr"), "Grand Total : 37.01");
    // The only line deleted: an empty document totals 0.00.
    for (int c = 0; c < col::Count; ++c)
        w->GrdTrans.setGrd(1, c, QString());
    w->CalCulateTotalPurchase();
    EXPECT_EQ(w->text("lblTotal"), "");
    EXPECT_EQ(w->text("lblGtTotal"), "0.00");
    EXPECT_EQ(w->text("lblGtCrr"), "");
}

// Lines 100.00 and 100.00 under code 2 on account 51, 50.00 under code 1 on account 53, and a line
// of a product without a purchase account: booked by product, else on the code's account.
TEST_F(PurchaseWindowTest, AccountGridBooksLinesByProductThenCodeWithVatPerCodeOnEitherSide) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        int mode;
        QStringList rows;
    };
    // Net is 100 + 100 + 50 + 20 = 270, and VAT is 17.50 + 17.50 + 0 + 3.50 = 38.50, hence 308.50
    // in all. Purchase and order book on the debit side; a return books the same sums as credits
    // and takes account 61 instead of 60 for the line without an account.
    const Case cases[] = {
        {12, {"51:200.00:", "53:50.00:", "60:20.00:", "70:38.50:"}},
        {15, {"51:200.00:", "53:50.00:", "60:20.00:", "70:38.50:"}},
        {13, {"51::200.00", "53::50.00", "61::20.00", "70::38.50"}},
    };
    // A new window per mode keeps rows of one case from showing up in the next.
    for (const Case &c : cases) {
        auto w = window(c.mode);
        line(*w, 1, 1, 51, "2", "1", "100", "17.5");
        line(*w, 2, 2, 51, "2", "2", "50", "17.5");
        line(*w, 3, 3, 53, "1", "5", "10", "0");
        // Product 4 has no account, so its 20.00 falls to the account of VAT code 2.
        line(*w, 4, 4, 0, "2", "1", "20", "17.5");
        line(*w, 5, 1, 51, "2", "0", "0", "17.5"); // no amount: no row of its own
        w->CalCulateTotalPurchase();
        EXPECT_EQ(accountRows(*w), c.rows) << c.mode;
        EXPECT_EQ(w->text("lblNetVat"), "38.50");
        EXPECT_EQ(w->text("lblGtTotal"), "308.50");
    }
    // The example without the account-less line: 285.00 in all.
    auto w = window(12);
    line(*w, 1, 1, 51, "2", "1", "100", "17.5");
    line(*w, 2, 2, 51, "2", "1", "100", "17.5");
    line(*w, 3, 3, 53, "1", "1", "50", "0");
    w->CalCulateTotalPurchase();
    EXPECT_EQ(accountRows(*w), QStringList({"51:200.00:", "53:50.00:", "70:35.00:"}));
    EXPECT_EQ(w->text("lblNetVat"), "35.00");
    EXPECT_EQ(w->text("lblGtTotal"), "285.00");
    // Account rows come first and VAT last, so with 51 and 53 in rows 1 and 2 the VAT is in row 3;
    // column 1 holds the account's name.
    EXPECT_EQ(w->GrdAdd.text(3, 1), "Input VAT");
}

// Rows 1 and 2 of the account grid are built from the line, 100.00 on 51 and 17.50 on 70; rows
// typed by the user follow from row 3 and are also held in GrdAdditional, counted there from 1.
TEST_F(PurchaseWindowTest, ExtraRowsAddReplaceAndDeleteWhileBuiltRowsStay) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window(12);
    line(*w, 1, 1, 51, "2", "1", "100", "17.5");
    w->CalCulateTotalPurchase();
    // Fills the entry fields and presses the add button, as a user would for a debit; no credit is
    // entered.
    const auto add = [&](const char *code, const char *name, const char *debit) {
        w->setText("txtAccCode", code);
        w->setText("txtAccountName", name);
        w->setText("txtNarration", "note");
        w->setText("txtDebit", debit);
        w->cmdAdd_Click();
    };
    add("80", "Carriage", "5.00");
    add("81", "Insurance", "2.00");
    add("80", "Carriage", "7.00"); // the same account replaces its row
    EXPECT_EQ(accountRows(*w), QStringList({"51:100.00:", "70:17.50:", "80:7.00:", "81:2.00:"}));
    // Three additions made two rows, because the second 80 overwrote the first, so the next free
    // row is 3.
    EXPECT_EQ(w->NextExtraRow, 3);
    EXPECT_EQ(w->text("txtAccCode"), "");
    EXPECT_EQ(w->takeFocus(), "BtnH2Acc");
    // No account chosen: nothing added, the entry still emptied.
    w->setText("txtNarration", "left over");
    w->cmdAdd_Click();
    EXPECT_EQ(w->text("txtNarration"), "");
    EXPECT_EQ(w->NextExtraRow, 3);

    responder.setDefault(platform::Answer::Yes);
    // The answer is set to Yes beforehand, which shows that a built row is refused outright and
    // not merely kept by a No.
    w->GrdAdd_Delete(2); // the VAT row
    EXPECT_EQ(responder.texts().last(), "Deletion is Not Possiable");
    EXPECT_EQ(accountRows(*w).size(), 4);
    w->GrdAdd_Delete(3); // Carriage
    EXPECT_EQ(responder.texts().last(), "Do you want To Delete the Current Row");
    EXPECT_EQ(accountRows(*w), QStringList({"51:100.00:", "70:17.50:", "81:2.00:"}));
    // Insurance moves up into the place of the deleted Carriage, and the next free row drops from
    // 3 to 2 with it.
    EXPECT_EQ(w->GrdAdditional.text(1, 0), "81");
    EXPECT_EQ(w->NextExtraRow, 2);
    // Still 100.00 + 17.50: the remaining 2.00 for Insurance is not part of the grand total.
    EXPECT_EQ(w->text("lblGtTotal"), "117.50");
}

TEST_F(PurchaseWindowTest, APickFillsTheCurrentRowOrIsRefusedWithTheLineLeftAlone) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window(12);
    // pickProduct takes no row, so the edit position set here decides which line is filled.
    w->GrdTrans.StartEdit(2, col::Description);
    EXPECT_FALSE(w->pickProduct(4));
    EXPECT_EQ(responder.texts().last(), "Set Purchase A/c for this product!");
    EXPECT_FALSE(w->pickProduct(5)); // no stock row in the year
    // Checked after both refusals: neither may leave a product id behind in the line.
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Product), "");

    ASSERT_TRUE(w->pickProduct(3));
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Code), "B3");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Description), "Map");
    // The rate comes from the first unit, NOS at 12.25, until unitChosen replaces it with the rate
    // of BOX.
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Rate), "12.25");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::VatCode), "2");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Vat), "17.50");
    // The VAT code is the one stored with the product. Account 53 below is product 3's own as
    // well, not the code's account 60.
    EXPECT_EQ(w->GrdTrans.Grd(2, col::TaxNo), "2");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::PurchaseAccount), "53");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Product), "3");
    // The cursor lands on the unit column, the next choice to make, with the product's units
    // already listed.
    EXPECT_EQ(w->GrdTrans.Col(), col::Unit);
    EXPECT_EQ(w->unitList, QStringList({"NOS", "BOX"}));
    w->unitChosen("BOX");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Rate), "110.00");

    // A product without units says so and stays off the line.
    w->GrdTrans.StartEdit(3, col::Description);
    EXPECT_FALSE(w->pickProduct(6));
    EXPECT_EQ(responder.texts().last(), "Set the unit for this product before any transaction.");
    EXPECT_EQ(w->GrdTrans.Grd(3, col::Product), "");
}

TEST_F(PurchaseWindowTest, SupplierEntryFillsNameAddressAndTheOpenOrdersOnly) {
    TARVIK_REQUIRE_DATABASE();
    const QString orders = year.table("QEL0008PO_");
    // posted is a QVariant so that NULL can be stored besides 0 and 1. P1 with NULL and P4 with 0
    // both count as open; the 1 on P2 rules it out.
    const auto order = [&](qint64 tranId, const char *bno, qint64 party, QVariant posted,
                           const char *status, const char *pid) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, PRTYCODE, POSTED, "
                                      "STATUS, PID) VALUES (?, 15, ?, ?, ?, ?, ?)")
                           .arg(orders),
                       {tranId, bno, party, posted, status, pid});
    };
    order(1, "P1", 200, QVariant(), "", "");
    order(2, "P2", 200, 1, "", "");          // taken by an invoice
    order(3, "P3", 200, 0, "D", "");         // dropped by a folder cancellation
    order(4, "P4", 200, 0, "GR", "PRJ");     // another project
    order(5, "P5", 201, QVariant(), "", ""); // another supplier
    auto w = window(12);
    w->setText("txtSuppUCode", "S200");
    EXPECT_EQ(w->text("txtSupp"), "Paper Mill");
    EXPECT_EQ(w->text("Text1"), "Paper Mill");
    EXPECT_EQ(w->text("txtSuppId"), "200");
    EXPECT_EQ(w->text("txtSuppAd1"), "Mill Lane");
    EXPECT_EQ(w->text("txtSuppAd3"), "Leeds");
    // The purchase window hides the project field and does not filter by it, so P4 of project PRJ
    // is listed beside P1.
    EXPECT_EQ(w->orderNumbers, QStringList({"P1", "P4"}));
    // Unknown code: name and id go, the address stays until another supplier comes.
    w->setText("txtSuppUCode", "NONE");
    EXPECT_EQ(w->text("txtSupp"), "");
    EXPECT_EQ(w->text("txtSuppId"), "");
    EXPECT_TRUE(w->orderNumbers.isEmpty());
    EXPECT_EQ(w->text("txtSuppAd1"), "Mill Lane");
    // An order window shows the project field: only the chosen project's orders (none: "").
    auto o = window(15);
    o->setText("txtSuppUCode", "S200");
    EXPECT_EQ(o->orderNumbers, QStringList({"P1"}));
    // The project's id is held in txtPIDTag, apart from the name in txtPID, and has to be in place
    // before the orders are listed again.
    o->txtPIDTag = "PRJ";
    o->setText("txtPID", "Project");
    // Emptying the supplier id first makes the second assignment a real change, which lists the
    // orders anew under the chosen project.
    o->setText("txtSuppId", "");
    o->setText("txtSuppId", "200");
    EXPECT_EQ(o->orderNumbers, QStringList({"P4"}));
    // A project name of blanks counts as none and drops the id too.
    o->setText("txtPID", " ");
    EXPECT_EQ(o->txtPIDTag, "");
}

TEST_F(PurchaseWindowTest, LastPurchasesShowTheSuppliersEarlierInvoicesOfTheProduct) {
    TARVIK_REQUIRE_DATABASE();
    // Writes a header and one line of product 1 under the same TRANID; supplier and rate are what
    // sets the invoices apart.
    const auto invoice = [&](qint64 tranId, const char *bno, qint64 party, const char *rate) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE) "
                                      "VALUES (?, 12, ?, '2026-05-02', ?)")
                           .arg(year.table("QEL0008PU_")),
                       {tranId, bno, party});
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, RATE, "
                                      "SLNO) VALUES (?, 12, 1, 'NOS', 2, ?, 1)")
                           .arg(year.table("QEL0009PU_")),
                       {tranId, rate});
    };
    invoice(11, "INV-A", 200, "9.5");
    invoice(12, "INV-B", 201, "8");
    invoice(13, "INV-C", 200, "9.75");
    auto w = window(12);
    // Leaves INV-A as the one match: INV-C is the document shown, and INV-B belongs to supplier
    // 201.
    w->setText("TranID", "13"); // the document shown is left out
    w->setText("txtSuppUCode", "S200");
    line(*w, 1, 1, 51, "2", "1", "10", "17.5");
    // F12 looks up the product of the line being edited, so the edit position must be on the
    // filled row.
    w->GrdTrans.StartEdit(1, col::Qty);
    EXPECT_TRUE(w->Form_KeyDown(Qt::Key_F12, Qt::NoModifier));
    ASSERT_TRUE(w->lastPurchaseVisible);
    EXPECT_EQ(w->GrdPur.text(0, 0), "Description:_   [B1]");
    EXPECT_EQ(w->GrdPur.text(1, 0), "Inv : INV-A  Dt. 02/05/2026");
    EXPECT_EQ(w->GrdPur.text(1, 3), "9.50  ");
    // The empty second row proves that INV-B and INV-C were both left out.
    EXPECT_EQ(w->GrdPur.text(2, 0), "");
    // A return window finds nothing: only invoices are searched.
    w->setText("txtmVrType", "13");
    // Supplier and line are entered again after the switch, so a missing supplier or product
    // cannot be the reason that nothing is found.
    w->setText("txtSuppUCode", "S200");
    line(*w, 1, 1, 51, "2", "1", "10", "17.5");
    w->GrdTrans.StartEdit(1, col::Qty);
    w->Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
    EXPECT_FALSE(w->lastPurchaseVisible);
}

TEST_F(PurchaseWindowTest, EscClosesTheOpenListFirstAndCancelAsksOrChecksTheModesRight) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window(12);
    w->GrdTrans.StartEdit(1, col::Description);
    bool handled = false;
    // Calls the grid's pick handler directly, in place of a user opening the lookup in the cell.
    w->GrdTrans.WhenPick(core::GridPicker::Lookup, 1, col::Description, handled);
    EXPECT_EQ(listOpened, 1);
    EXPECT_TRUE(w->itemListVisible);
    EXPECT_TRUE(w->Form_KeyDown(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(w->itemListVisible);
    // The first Esc is used up by the list and asks nothing; the next one, with no list open, goes
    // on to Cancel.
    EXPECT_TRUE(responder.texts().isEmpty());
    // On a new document Cancel offers to close.
    responder.setDefault(platform::Answer::No);
    w->Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(responder.texts().last(), "Are you sure you want to Exit this Form");
    EXPECT_EQ(closed, 0);
    responder.setDefault(platform::Answer::Yes);
    w->CmdCancel_Click();
    EXPECT_EQ(closed, 1);
    // A stored document: the mode's right; refused keeps it shown, the next Cancel asks.
    w->IsNewEntry = false;
    w->setText("txtSupp", "Kept");
    allowed = false;
    w->CmdCancel_Click();
    // Exactly one id is on record, so the two cancels of the new document asked for no right;
    // 08.04.02 is the one for mode 12.
    EXPECT_EQ(asked, QStringList({"08.04.02"}));
    EXPECT_EQ(w->text("txtSupp"), "Kept");
    // After the refusal the entry counts as new, which is why the flag is set back to false below
    // before the allowed case.
    EXPECT_TRUE(w->IsNewEntry);
    allowed = true;
    w->IsNewEntry = false;
    w->CmdCancel_Click();
    EXPECT_EQ(w->text("txtSupp"), "");
    // An allowed cancel empties the document but not the mode, so the window is ready for another
    // purchase.
    EXPECT_EQ(w->text("txtmVrType"), "12");
    EXPECT_EQ(w->text("TranFind"), "F");
    EXPECT_EQ(w->takeFocus(), "TxtINVNO");
}

TEST_F(PurchaseWindowTest, OnlyTheDocumentDateMustLieInTheFinancialYear) {
    TARVIK_REQUIRE_DATABASE();
    // The limits checked by DtpDate_Validate come from the run-time state, so they are set to the
    // fixture's year before the window opens.
    core::rt().vdSDATE = year.start;
    core::rt().vdEDATE = year.end;
    auto w = window(12);
    EXPECT_EQ(w->text("DtpDate"), "04/May/2026");
    EXPECT_EQ(w->text("DtpBDate"), "04/May/2026");
    // Both end days are valid, and the day just outside either end is refused; 32 April is not a
    // date and gets a message of its own.
    const struct {
        const char *date;
        bool valid;
        const char *message;
    } cases[] = {{"01/Apr/2026", true, ""},
                 {"31/Mar/2027", true, ""},
                 {"31/Mar/2026", false, "Date should be within the Financial Year."},
                 {"1/Apr/2027", false, "Date should be within the Financial Year."},
                 {"32/Apr/2026", false, "Invalid Date.           "}};
    for (const auto &c : cases) {
        // Without this a valid date, which must leave no message, would be compared with the text
        // left by an earlier case.
        responder.clear();
        w->setText("DtpDate", c.date);
        EXPECT_EQ(w->DtpDate_Validate(), c.valid) << c.date;
        EXPECT_EQ(responder.lastText(), c.message) << c.date;
        // A refused date sends the focus back to its field, while a valid one requests no focus.
        EXPECT_EQ(w->takeFocus(), c.valid ? "" : "DtpDate") << c.date;
    }
    // The supplier's bill date may be any date; focusing it makes it the calendar's target.
    w->dateFocused("DtpBDate");
    EXPECT_EQ(w->CalendarTarget, "DtpBDate");
}

} // namespace
