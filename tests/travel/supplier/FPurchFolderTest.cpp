/*
 * Checks what the purchase window shows when it opens and how supplier, order and product choices
 * fill the bill. Setup prepares only the session state; each test seeds its data first and then
 * calls open(), because the window looks at the company's settings and number series as it opens.
 */
#include "SupplierBillFixture.h"

#include "core/posting/NumberSeries.h"
#include "travel/supplier/forms/FPurchFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using platform::Answer;
using travel::supplier::forms::FPurchFolder;

namespace {

class FPurchFolderTest : public test::SupplierBillTest {
protected:
    void SetUp() override {
        SupplierBillTest::SetUp();
        if (IsSkipped())
            return;
        core::resetRunTimeState();
        auto &s = core::rt();
        s.voConSystem = system();
        s.voConData = company();
        s.viUID = 1;
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = QDate(2026, 4, 1);
        s.vdEDATE = QDate(2027, 3, 31);
        s.vdProgramDate = QDate(2026, 6, 1);
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
    }
    void TearDown() override {
        // The window is destroyed while the run-time state and the database of the base are still
        // there.
        form.reset();
        core::resetRunTimeState();
        SupplierBillTest::TearDown();
    }
    void open() {
        form = std::make_unique<FPurchFolder>();
        form->show();
    }
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < form->txtPOrderId->count(); ++i)
            out << form->txtPOrderId->itemText(i);
        return out;
    }
    // Takes the first entry with this text when several are equal, and sends activated by hand,
    // since setting the index does not emit it. A missing entry ends only this helper, not the
    // calling test, and its text is printed.
    void pickEntry(const QString &text) {
        const int i = form->txtPOrderId->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        form->txtPOrderId->setCurrentIndex(i);
        emit form->txtPOrderId->activated(i);
    }

    std::unique_ptr<FPurchFolder> form;
    platform::ScriptedResponder messages;
};

TEST_F(FPurchFolderTest, OpensAsANewInvoiceAndAsksForAMissingGrniAccount) {
    TARVIK_REQUIRE_DATABASE();
    // The two series get different numbers, so the serial box shows which one was used: 41 for the
    // type 12 it opens with, 7 after the switch to type 13.
    core::SetNextNumbers(company(), year, {{"PURCHASEVRNO", 41}, {"PURCHASERENO", 7}});
    company().exec("UPDATE File SET GrniNACCODE = NULL");
    open();
    // The whole list is compared, so this must be the one message; the window still opens and is
    // filled.
    EXPECT_EQ(messages.texts(), QStringList{"Please set GRNI A/C"});
    EXPECT_EQ(form->windowTitle(), "Purchase Details");
    EXPECT_EQ(form->txtmVrType->text(), "12");
    EXPECT_EQ(form->TranFind->text(), "F");
    EXPECT_EQ(form->txtSlNo->text(), "41");
    EXPECT_EQ(form->cmMode->currentText(), "Credit");
    EXPECT_EQ(form->DtpDate->text(), "01/Jun/2026");
    EXPECT_FALSE(form->txtPID->isVisible());
    EXPECT_EQ(form->model().GrdTrans.Rows(), 12);
    EXPECT_EQ(form->model().GrdTrans.Cols(), 15);

    form->cmbType->setCurrentIndex(1);
    EXPECT_EQ(form->txtmVrType->text(), "13");
    EXPECT_EQ(form->txtSlNo->text(), "7");
}

TEST_F(FPurchFolderTest, ASupplierCodeListsItsOrdersAndAPickFillsTheBill) {
    TARVIK_REQUIRE_DATABASE();
    addOrder({.tranId = 1, .orderNo = "PO1", .folderNo = "F100", .lines = {{Flight, "100"}}});
    // The same order and folder number as above but in another year, to show that the two stay
    // separate entries.
    addOrder({.year = "2025",
              .tranId = 4,
              .orderNo = "PO1",
              .folderNo = "F100",
              .lines = {{Hotel, "40", "0"}}});
    open();
    form->txtSuppUCode->setText("S1");
    EXPECT_EQ(form->txtSupp->text(), "Sun Hotels");
    EXPECT_EQ(form->txtSuppId->text(), "5001");
    EXPECT_EQ(form->Text1->text(), "Sun Hotels");
    EXPECT_EQ(listed(), (QStringList{"PO1", "PO1"}));

    form->cmbSearchBy->setCurrentIndex(1);
    EXPECT_EQ(listed(), (QStringList{"F100", "F100"}));
    pickEntry("F100");
    // A reference to the model's own grid, so it also shows the cleared lines after Escape.
    const core::STDGRID &g = form->model().GrdTrans;
    // One picked entry brings in the folder's orders of both years, the older first, so the 2025
    // hotel is above the 2026 flight.
    EXPECT_EQ(g.Grd(1, ItemCol::Description), "Hotel");
    EXPECT_EQ(g.Grd(2, ItemCol::Description), "Flight");
    EXPECT_EQ(form->model().link(1).yearId, "2025");
    EXPECT_EQ(form->model().link(2).yearId, "2026");
    EXPECT_EQ(form->txtRef->text(), "F100");
    // The flight is 100 plus 17.50 VAT and the hotel 40 without VAT, together 157.50.
    EXPECT_EQ(form->txtInvAmt->text(), "157.50");
    EXPECT_EQ(form->lblGtQty->text(), "2.00 ");
    EXPECT_EQ(form->lblGGrandTotal->text(), "157.50");

    // Esc with a loaded bill clears it; on the empty form it asks before closing.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(g.Grd(1, ItemCol::Code).isEmpty());
    messages.queue(Answer::No);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(messages.lastText(), "Are you sure you want to Exit this Form");
}

TEST_F(FPurchFolderTest, AProductWithoutAPurchaseAccountCannotBePicked) {
    TARVIK_REQUIRE_DATABASE();
    // The closing 0 leaves the product without a purchase account, which the pick must refuse.
    product(31, "NP", "No Purchase Account", 0);
    open();
    form->TxtSS->setText("No Purchase");
    ASSERT_EQ(form->Grid->rowCount(), 1);
    // The pick takes the grid's current row, so the one row left by the search text is made
    // current first.
    form->Grid->setCurrentCell(0, 0);
    form->pickProduct();
    EXPECT_EQ(messages.lastText(), "Set Purchase A/c for this product!");
    EXPECT_TRUE(form->model().GrdTrans.Grd(1, ItemCol::Code).isEmpty());
}

} // namespace
