#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "platform/Dates.h"
#include "support/AdministratorRight.h"
#include "trading/LineCodeTyping.h"
#include "trading/TradingFormFixture.h"
#include "trading/purchase/forms/FPurch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::purchase;
using namespace tarvik::trading::purchase::forms;

namespace {

class FPurchFormTest : public test::TradingFormTest<FPurch> {
protected:
    FPurchFormTest() : TradingFormTest("FPurch") {}
    void SetUp() override {
        TradingFormTest::SetUp();
        if (IsSkipped())
            return;
        core::SetNextNumbers(company(), year, {{"PURCHASEVRNO", 41}, {"PURCHASEORDERNO", 90}});
        addAccount(51, 10, "A51", "Book purchases");
        addAccount(70, 10, "A70", "Input VAT");
        addParty(200, "S200", "Paper Mill", 1, 3);
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, PURchACCCODE, PURchNAME, "
                       "TAXACCCODE_PUR, TAXACNAME_PUR) VALUES (2, 'Standard', 17.5, 51, 'Book "
                       "purchases', 70, 'Input VAT')");
    }
};

TEST_F(FPurchFormTest, CallersSetTheModeAndThePickListsWriteBackIntoTheWindow) {
    TARVIK_REQUIRE_DATABASE();
    FPurch *f = form();
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(label("lblName"), "Purchase Order Details");
    EXPECT_EQ(label("lblInvNo"), "  Order No");
    EXPECT_EQ(f->TxtINVNO->text(), "90");
    EXPECT_EQ(f->DtpDate->text(), "15/Jun/2026");
    EXPECT_EQ(f->cmMode->currentText(), "Credit");

    // The invoice list's way in: ShowProject, then the mode.
    f->setProperty("ShowProject", true);
    core::writeText(f, "txtmVrType", "12");
    EXPECT_EQ(label("lblName"), "Purchase Details");
    EXPECT_EQ(f->txtSlNo->text(), "41");
    EXPECT_FALSE(f->txtSlNo->isHidden());
    EXPECT_FALSE(f->txtPID->isHidden());
    EXPECT_TRUE(f->txtRetBillNo->isHidden());

    pick("SelectSupp", {"Paper Mill", "S200", "16", "3", "200"});
    EXPECT_EQ(f->txtSupp->text(), "Paper Mill");
    EXPECT_EQ(f->txtSuppId->text(), "200");
    EXPECT_EQ(f->findChild<QLineEdit *>("Text1")->text(), "Paper Mill");

    pick("txtPID", {"Bridge works", "P7", "P7", "P7"});
    EXPECT_EQ(f->txtPID->text(), "Bridge works");
    EXPECT_EQ(f->txtPID->property("Tag").toString(), "P7");
    EXPECT_EQ(f->window().txtPIDTag, "P7");

    pick("txtAccountName", {"Carriage", "CAR", "12", "80", "80"});
    EXPECT_EQ(f->txtAccountName->text(), "Carriage");
    EXPECT_EQ(f->txtAccCode->text(), "80");
    EXPECT_EQ(f->txtAcgrpCode->text(), "12");

    // A VAT code onto the first line: the code and rate columns, then the totals.
    PurchaseWindow &w = f->window();
    w.GrdTrans.setGrd(1, col::Code, "B1");
    w.GrdTrans.setGrd(1, col::Description, "Guide");
    w.GrdTrans.setGrd(1, col::Qty, "2.00");
    w.GrdTrans.setGrd(1, col::Rate, "10.00");
    w.GrdTrans.setGrd(1, col::Product, "1");
    w.GrdTrans.StartEdit(1, col::VatCode);
    pick("SelectTax", {"Standard", "17.5", "2", "2"});
    EXPECT_EQ(w.GrdTrans.Grd(1, col::TaxNo), "2");
    EXPECT_EQ(w.GrdTrans.Grd(1, col::VatRate), "17.5");
    EXPECT_EQ(w.GrdTrans.Grd(1, col::Total), "23.50");
    EXPECT_EQ(f->txtInvAmt->text(), "23.50");
    EXPECT_EQ(label("lblGtVAT"), "3.50");
}

TEST_F(FPurchFormTest, DrillDownsOpenAStoredDocumentThroughTheContract) {
    TARVIK_REQUIRE_DATABASE();
    test::administrator(system(), core::rt().viUID); // a clerk who may open the documents' list
    for (int t : {700, 701})
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, BSLNO, "
                                      "PRTYCODE, PRTYNAME, MODE, INVAMTPUR, ORDDATE) VALUES (?, "
                                      "12, 'B-7', '2026-06-01', ?, 200, 'Paper Mill', '1', 23.5, "
                                      "'2026-06-01')")
                           .arg(year.table("QEL0008PU_")),
                       {t, t - 660});
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, SLNO, PMCODE, PMUNIT, QTY, RATE, AMT, "
                                  "TAXNO, TAXPER, DESCRIPTION) SELECT TRANID, 1, 99, 'NOS', 2, "
                                  "10, 20, 2, 17.5, 'Gone product' FROM %2")
                       .arg(year.table("QEL0009PU_"), year.table("QEL0008PU_")));
    FPurch *f = form();
    ASSERT_TRUE(f);
    auto *drill = qobject_cast<core::PurchaseDocumentWindow *>(static_cast<QWidget *>(f));
    ASSERT_TRUE(drill);
    drill->open(12, 700);
    EXPECT_EQ(f->TxtINVNO->text(), "B-7");
    EXPECT_EQ(f->txtSlNo->text(), "40");
    EXPECT_EQ(f->TranFind->text(), "T");
    // A line whose product is gone still shows, without its product's code.
    EXPECT_EQ(f->window().GrdTrans.Grd(1, col::Qty), "2.00");
    EXPECT_EQ(f->window().GrdTrans.Grd(1, col::Code), "");
    // Opened again on the same document: loaded afresh.
    f->TxtINVNO->setText("changed");
    drill->open(12, 700);
    EXPECT_EQ(f->TxtINVNO->text(), "B-7");
}

} // namespace

namespace {

// A clerk types a product's code into a line's Code cell, maximised or not: Enter takes the
// product into the line; a code no product has stays in the cell with no product behind it, and
// the Description's Enter opens the product list, ten rows high and whole inside the window.
TEST_F(FPurchFormTest, ACodeTypedIntoTheCodeCellPicksTheProduct) {
    TARVIK_REQUIRE_DATABASE();
    test::addPickableProduct(company(), year, 1, "B1", "Anchor");
    test::addPickableProduct(company(), year, 2, "A2", "Zinc bolt");
    // An invoice in a large window, a return in a small one.
    for (const auto &[vrType, size] :
         {std::pair{12, QSize(1280, 900)}, std::pair{13, QSize(900, 600)}}) {
        SCOPED_TRACE(vrType);
        core::FormRegistry::instance().unloadForm("FPurch");
        FPurch *f = form();
        ASSERT_TRUE(f);
        core::writeText(f, "txtmVrType", QString::number(vrType));
        f->resize(size);
        f->show();
        QCoreApplication::processEvents();
        test::expectTypedCodesPickProducts(
            f, {col::Code, col::Description, col::Product, col::Rate, col::Unit}, "5.00",
            responder);
    }
}

} // namespace
