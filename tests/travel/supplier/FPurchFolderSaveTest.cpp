/*
 * Takes a purchase bill through its whole life in the window: an order is picked by its folder,
 * saved as a bill, loaded again and deleted. Beside the bill's own tables, the tests watch the
 * order row, which a save ties to the bill and a delete sets free. The last test covers a bill
 * number that matches two stored bills and has to be settled in a picker.
 */
#include "SupplierBillFixture.h"

#include "platform/Dates.h"
#include "support/BooksAgree.h"
#include "travel/supplier/forms/FPurchFolder.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using platform::Answer;
using travel::supplier::forms::FPurchFolder;

namespace {

class FPurchFolderSaveTest : public test::SupplierBillTest {
protected:
    void SetUp() override {
        SupplierBillTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(3, 16, QStringLiteral("3"), QStringLiteral("Creditors"));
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
        // The one order that can be picked, stored before the window opens; its folder number 1001
        // is what pickFolder looks for.
        addOrder({.tranId = 1, .orderNo = "PO1", .folderNo = "1001", .lines = {{Flight, "100"}}});
        form = std::make_unique<FPurchFolder>();
        form->show();
    }
    void TearDown() override {
        form.reset();
        core::resetRunTimeState();
        SupplierBillTest::TearDown();
    }
    // The supplier comes first because the order list depends on it, and the search is switched to
    // folders before 1001 is looked up. Setting the index does not emit activated, which Qt keeps
    // for a user's choice, so the signal is sent by hand.
    void pickFolder() {
        form->txtSuppUCode->setText("S1");
        form->cmbSearchBy->setCurrentIndex(1);
        const int i = form->txtPOrderId->findText("1001");
        ASSERT_GE(i, 0);
        form->txtPOrderId->setCurrentIndex(i);
        emit form->txtPOrderId->activated(i);
    }
    // Joins the three columns that tie order 1 to a bill, so that one comparison covers them:
    // 1/57/IR would be an order taken by bill 57, and 0/0/GR is a free one. The order row must
    // exist.
    QString orderState() {
        const auto r = company().row(
            "SELECT POSTED, TRANID_PORDER, STATUS FROM QEL0008PO_2026 WHERE TRANID = 1");
        return QStringLiteral("%1/%2/%3")
            .arg(r->integer("POSTED"))
            .arg(r->integer("TRANID_PORDER"))
            .arg(r->text("STATUS"));
    }

    std::unique_ptr<FPurchFolder> form;
    platform::ScriptedResponder messages;
};

TEST_F(FPurchFolderSaveTest, SaveLoadAndDeleteThroughTheWindow) {
    pickFolder();
    form->txtInvAmtA->setText("100.00");
    form->txtTaxAmt->setText("17.50");
    form->CmdSave->click();
    EXPECT_EQ(messages.lastText(), "Invoice No should not be empty!");
    EXPECT_EQ(count("QEL0008PU_2026"), 0);

    // The refused save kept the picked order and the amounts in the window, so the number is all
    // that has to be added.
    form->TxtINVNO->setText("B-7");
    form->CmdSave->click();
    ASSERT_EQ(count("QEL0008PU_2026"), 1);
    // The save chooses the number itself, so it is read back to check that the order points to
    // this very bill.
    const qint64 tranId = company().scalar("SELECT TRANID FROM QEL0008PU_2026").toLongLong();
    EXPECT_EQ(orderState(), QStringLiteral("1/%1/IR").arg(tranId));
    // The saved bill leaves the window empty for the next.
    EXPECT_EQ(form->TranFind->text(), "F");
    EXPECT_TRUE(form->model().GrdTrans.Grd(1, ItemCol::Code).isEmpty());

    // The type is set before the number, because the change of the TranID text alone starts the
    // load.
    form->txtmVrType->setText("12");
    form->TranID->setText(QString::number(tranId));
    EXPECT_EQ(form->TranFind->text(), "T");
    EXPECT_EQ(form->TxtINVNO->text(), "B-7");
    EXPECT_EQ(form->txtSuppUCode->text(), "S1");
    EXPECT_EQ(form->txtRef->text(), "1001");
    EXPECT_EQ(form->model().GrdTrans.Grd(1, ItemCol::Description), "Flight");
    EXPECT_EQ(form->model().link(1).orderTranId, 1);
    EXPECT_EQ(form->lblGGrandTotal->text(), "117.50");
    // The stamp follows the machine's clock, not the program date of 1 June 2026.
    EXPECT_EQ(form->labLastM->text(),
              "Last Modified : " + platform::dates::toDisplay(QDate::currentDate()));

    messages.queue(Answer::Yes);
    form->CmdDelete->click();
    EXPECT_EQ(count("QEL0008PU_2026"), 0);
    EXPECT_EQ(orderState(), QStringLiteral("0/0/GR"));
    EXPECT_EQ(form->TranFind->text(), "F");
    test::expectBooksAgree(company(), year);
}

TEST_F(FPurchFolderSaveTest, ABillNumberTheSupplierUsedTwiceOpensThePicker) {
    // Both rows go straight into the tables with the same supplier and number. The serial equals
    // the TRANID, which is why 41 is expected in both boxes after the pick.
    for (qint64 tranId : {40, 41}) {
        company().exec("INSERT INTO QEL0008PU_2026 (TRANID, VRTYPE, BNO, BDATE, BSLNO, PRTYCODE, "
                       "MODE, INVAMTPUR) VALUES (?, 12, 'DUP', ?, ?, ?, '1', 50)",
                       {tranId, QDate(2026, 5, 1), tranId, Supplier});
        company().exec("INSERT INTO QEL0009PU_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, RATE, "
                       "AMT, SLNO) VALUES (?, 12, ?, 'NOS', 1, 50, 50, 1)",
                       {tranId, Hotel});
    }
    form->txtSuppUCode->setText("S1");
    form->TxtINVNO->setText("DUP");
    form->TxtINVNO_LostFocus();
    EXPECT_EQ(messages.lastText(), "Purchase bill already exists!");
    ASSERT_TRUE(form->fmePurBillNoRet->isVisible());
    ASSERT_EQ(form->GrdRet->rowCount(), 3); // a blank row after the two
    EXPECT_EQ(form->GrdRet->item(1, 3)->text(), "41");

    // Picker rows count from 0, so row 1 is the second bill, 41.
    form->GrdRet_Pick(1);
    EXPECT_FALSE(form->fmePurBillNoRet->isVisible());
    EXPECT_EQ(form->TranFind->text(), "T");
    EXPECT_EQ(form->TranID->text(), "41");
    EXPECT_EQ(form->txtSlNo->text(), "41");
    EXPECT_EQ(form->model().GrdTrans.Grd(1, ItemCol::Description), "Hotel");
}

} // namespace
