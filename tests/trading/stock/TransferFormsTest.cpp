/*
 * Drives the stock transfer window and the product activity panel by calling their handlers and
 * the grid's key events, then reads the results from widgets and tables. The windows come from a
 * shared registry and take the user, date and current product from the run-time state, so both are
 * set up before use and the windows are unloaded afterwards. A transfer entered as a grid line is
 * saved in base units and moves the running stock row. One saved directly is found through the
 * activity panel and opened in the same window.
 */
#include "core/posting/NumberSeries.h"
#include "core/ui/FormRegistry.h"
#include "support/BooksAgree.h"
#include "support/ui/CompanyFormFixture.h"
#include "trading/stock/forms/FInvRecord.h"
#include "trading/stock/forms/FStockTransfer.h"
#include "trading/stock/forms/ItemListPanel.h"
#include "trading/stock/forms/ProductActivityPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::stock;
using namespace tarvik::trading::stock::forms;
using platform::Quantity;

// Product 1 "Guide book" counts in NOS with a PKT of 12 (opening 10); product 3 has no units.
class TransferFormsTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        // The number 7 ties the user, the permission and the run-time state together, so change it
        // in all three places.
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'Clerk', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (7, 1)");
        core::RunTimeState &s = core::rt();
        s.viUID = 7;
        s.vdProgramDate = QDate(2026, 6, 15);
        s.viProductSearchBy = 2;
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PGRCODE) VALUES "
                       "(1, 'GB1', 'Guide book', 'NOS', 4), (3, 'PO1', 'Poster', 'NOS', 4)");
        // The PKT has its own rate of 50, not 12 x 5 = 60, so an amount shows which rate was used.
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL, PRATE) "
                       "VALUES (1, 'NOS', 1, 10, 5), (1, 'PKT', 12, 0, 50)");
        // Stock columns hold millionths, so 10000000 is the opening of 10. The start and end rows
        // must agree with the unit openings, or the books would not balance before the test
        // begins.
        for (const QDate &d : {year.start, year.end})
            company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES "
                           "(?, 1, 10000000, 0)",
                           {d});
    }
    void TearDown() override {
        // The registry outlives a test. Unloading here keeps a window's state from reaching the
        // next test, and it comes before the base class clears up.
        for (const char *f : {"FStockTransfer", "FInvRecord"})
            core::FormRegistry::instance().unloadForm(f);
        CompanyFormTest::TearDown();
    }
    // Gets the transfer window for a family, 31 for inwards or 41 for outwards. The family is set
    // before the reset because the reset fills the captions, the type list and the next number
    // from it.
    FStockTransfer *transferWindow(int type) {
        auto *f = qobject_cast<FStockTransfer *>(
            core::FormRegistry::instance().form(QStringLiteral("FStockTransfer")));
        f->mTransferType = type;
        f->ResetTransferForm();
        return f;
    }
    // Reads the running row, dated at the end of the year, which a saved transfer moves.
    Quantity stockIn() {
        return Quantity::fromUnitsVariant(
            company()
                .row("SELECT PMSTOCKIN FROM QEL0015 WHERE PMCODE = 1 AND BDATE = ?", {year.end})
                ->value("PMSTOCKIN"));
    }
};

TEST_F(TransferFormsTest, TheTypeListAndPartyCaptionFollowTheFamily) {
    FStockTransfer *f = transferWindow(31);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lblName->text(), "Stock Inwards");
    QStringList names;
    for (int i = 0; i < f->cmInvType->count(); ++i)
        names << f->cmInvType->itemText(i);
    EXPECT_EQ(names, (QStringList{"Stock Inwards [General]", "Stock Inwards [Van]",
                                  "Stock Inwards [Replacement]", "Stock Inwards [Demo]"}));
    EXPECT_EQ(f->lblSupp->text(), " Customer ");
    EXPECT_TRUE(f->txtSupp->isReadOnly());
    // The number shown is merely peeked from the family's own series; it is not drawn until a
    // save.
    EXPECT_EQ(f->txtInvNo->text(),
              QString::number(core::PeekNextNumber(company(), year, "STKTRAN_31")));
    // A party typed for one type makes no sense for another, so the click below must clear it.
    f->txtSupp->setText("typed");
    f->cmInvType_Click(1);
    EXPECT_EQ(f->lblSupp->text(), " Vehicle No ");
    EXPECT_FALSE(f->txtSupp->isReadOnly());
    EXPECT_TRUE(f->txtSupp->text().isEmpty());

    // The other family keeps the position chosen last.
    f = transferWindow(41);
    EXPECT_EQ(f->lblName->text(), "Stock Outwards");
    EXPECT_EQ(f->cmInvType->count(), 5);
    // Position 1 carries over from the inwards list and stands for type 43 here, so a type is not
    // simply the family plus the position.
    EXPECT_EQ(f->currentType(), 43);
    f->cmInvType_Click(4);
    EXPECT_EQ(f->lblSupp->text(), " Representative ");
}

TEST_F(TransferFormsTest, ALineEnteredByCodeSavesInBaseUnitsAndTheWindowClears) {
    FStockTransfer *f = transferWindow(31);
    f->cmInvType_Click(0);
    // Saving with an empty grid must stop at the message and write no header.
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Entry, Please Specify Items ");
    EXPECT_EQ(count("QEL0008TR_INOUT_2026"), 0);

    // A product without unit rows is not put on the line.
    f->Gx.gridCellChanged(1, FStockTransfer::Code);
    EXPECT_FALSE(f->LoadProductIntoLine(3));
    EXPECT_TRUE(f->Gx.Grd(1, FStockTransfer::Product).isEmpty());

    // A code no product holds moves on to the name; a held one fills the line.
    f->Gx.editorTextChanged("GB9");
    // Return takes over the typed code. An unknown one sends the cursor to the product column,
    // where the name can be used instead.
    f->Gx.editorKey(Qt::Key_Return);
    EXPECT_EQ(f->Gx.Col(), FStockTransfer::Product);
    f->Gx.gridCellChanged(1, FStockTransfer::Code);
    f->Gx.editorTextChanged(" GB1");
    f->Gx.editorKey(Qt::Key_Return);
    EXPECT_EQ(f->Gx.Grd(1, FStockTransfer::Product), "Guide book");
    // The leading blank in " GB1" is ignored, and since the name is now filled the cursor skips it
    // and goes to the unit.
    EXPECT_EQ(f->Gx.Col(), FStockTransfer::Unit);
    f->Gx.comboClicked(1); // PKT, priced at its own purchase rate
    f->Gx.editorKey(Qt::Key_Return);
    EXPECT_EQ(f->Gx.Col(), FStockTransfer::Qty);
    f->Gx.editorTextChanged("2");
    f->Gx.editorKey(Qt::Key_Return);
    EXPECT_EQ(f->Gx.Grd(1, FStockTransfer::Unit), "PKT");
    // 2 x 50 = 100.00, from the PKT rate; the base rate would give 2 x 12 x 5 = 120.
    EXPECT_EQ(f->Gx.Grd(1, FStockTransfer::Amount), "100.00");
    EXPECT_EQ(f->lblQtyGt->text(), "2.00");
    // A number typed on a new transfer is not kept. The saved line must carry the next one of the
    // series, peeked here before the save draws it.
    f->txtInvNo->setText("999");
    const qint64 next = core::PeekNextNumber(company(), year, "STKTRAN_31");
    f->BtnSave_Click();

    const auto line = company().row("SELECT BNO, QTY, QTY_CONVERT FROM QEL0009TR_INOUT_2026");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text("BNO"), QString::number(next));
    EXPECT_EQ(line->quantity("QTY"), Quantity::fromWhole(2));
    // 2 PKT of 12 are 24 NOS, and the running row goes from 10 to 34.
    EXPECT_EQ(line->quantity("QTY_CONVERT"), Quantity::fromWhole(24));
    EXPECT_EQ(stockIn(), Quantity::fromWhole(34));
    EXPECT_FALSE(f->mTransFind);
    EXPECT_EQ(f->txtInvNo->text(), QString::number(next + 1));
    EXPECT_TRUE(f->Gx.Grd(1, FStockTransfer::Code).isEmpty());
    test::expectBooksAgree(company(), year);
}

TEST_F(TransferFormsTest, TheProductListChoosesByPrefixAndShowsTheStock) {
    FStockTransfer *f = transferWindow(31);
    f->Gx.gridCellChanged(1, FStockTransfer::Product);
    // The search ignores case and matches the start of the name, so "gui" finds Guide book and
    // leaves out Poster.
    f->fmeItemList->TxtSearch->setText("gui");
    ASSERT_TRUE(f->fmeItemList->open());
    EXPECT_EQ(f->fmeItemList->ListV->rowCount(), 1);
    f->fmeItemList->chooseSelected();
    EXPECT_FALSE(f->fmeItemList->isVisible());
    EXPECT_EQ(f->Gx.Grd(1, FStockTransfer::Code), "GB1");
    // The stock shown is the running row's 10, as nothing has been saved yet.
    EXPECT_EQ(main.panelText(2), "Current Stock, Guide book is 10");
    f->fmeItemList->TxtSearch->setText("zzz");
    EXPECT_FALSE(f->fmeItemList->open()); // no product: the list stays as it was
    EXPECT_EQ(f->fmeItemList->ListV->rowCount(), 1);
}

TEST_F(TransferFormsTest, TheActivityListsTheTransferAndOpensIt) {
    TransferRecord t;
    t.type = 34;
    t.number = "1";
    t.date = QDate(2026, 5, 1);
    TransferLine l;
    l.row = 1;
    l.userCode = "GB1";
    l.productName = "Guide book";
    l.unit = "NOS";
    l.qty = Quantity::fromWhole(3);
    l.product = 1;
    t.lines = {l};
    // Saved without the window, so the activity panel has to find it in the tables. The returned
    // id is compared with the opened window further down.
    const SavedTransfer saved = saveNewTransfer(company(), year, t, {7, QDate(2026, 5, 1)});

    auto *r = qobject_cast<FInvRecord *>(core::FormRegistry::instance().form("FInvRecord"));
    ASSERT_TRUE(r);
    ProductActivityPanel *a = r->activity();
    core::rt().vnPMCODE = 3;
    // Product 3 has no movements, so the list must be empty and the totals zero.
    r->FRecordTransactionSummary(3);
    EXPECT_EQ(a->ListVActivity->rowCount(), 0);
    EXPECT_EQ(a->labDrTotal->text(), "0.00 ");
    EXPECT_EQ(a->lblBalance->text(), "Balance ------>            0.00 ");

    core::rt().vnPMCODE = 1;
    r->FRecordTransactionSummary(1);
    ASSERT_EQ(a->ListVActivity->rowCount(), 1);
    EXPECT_EQ(a->ListVActivity->item(0, 0)->text(), "Stock Inwards [Replacement]");
    EXPECT_EQ(a->labDrTotal->text(), "3.00 ");
    // Ticking the box works the balance out again at once: opening 10 plus 3 in gives 13.
    a->chkOpBalance->setChecked(true);
    EXPECT_EQ(a->lblGtOpBal->text(), "10.00 ");
    EXPECT_EQ(a->lblBalance->text(), "Balance ------>            13.00 ");

    a->showVoucherList(0);
    // The form is not shown here, and a child of an unshown window does not count as visible in
    // Qt. isHidden looks at the panel's own state instead.
    EXPECT_FALSE(a->fmeVou->isHidden());
    ASSERT_EQ(a->lstVouCher->rowCount(), 1);
    a->openVoucher(0);
    auto *f = qobject_cast<FStockTransfer *>(
        core::FormRegistry::instance().form(QStringLiteral("FStockTransfer")));
    // Opening a voucher loads the stored transfer into the shared window. Its type is locked, and
    // type 34 belongs to the inwards family though no family was chosen first.
    EXPECT_TRUE(f->mTransFind);
    EXPECT_EQ(qint64(f->mTransferId), saved.tranId);
    EXPECT_FALSE(f->cmInvType->isEnabled());
    EXPECT_EQ(f->currentType(), 34);
    EXPECT_EQ(f->Gx.Grd(1, FStockTransfer::Qty), "3.00");

    // Graph: the company's first year shows the current year alone.
    r->SelectChartProduct();
    EXPECT_TRUE(r->labPre->isHidden());
    EXPECT_EQ(r->labCrr->text(), year.yearId);
}
