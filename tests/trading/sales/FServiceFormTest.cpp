/*
 * Runs the service form through its type box, its pick lists and the member that loads a stored
 * document. Invoices and orders draw on separate number series, seeded by the fixture. The single
 * test goes from a blank invoice to an order and back, fills in customer and account, then loads
 * document 8 and leaves it with Esc.
 */
#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/AdministratorRight.h"
#include "trading/TradingFormFixture.h"
#include "trading/sales/forms/FService.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales::forms;

class FServiceFormTest : public test::TradingFormTest<FService> {
protected:
    FServiceFormTest() : TradingFormTest("FService") {}
    void SetUp() override {
        TradingFormTest::SetUp();
        if (IsSkipped())
            return;
        core::SetNextNumbers(company(), year, {{"SERVICENO", 4}, {"SERVICEORDERNO", 7}});
    }
};

TEST_F(FServiceFormTest, TypesPicksAndTheDrillDownMemberReachTheWindow) {
    TARVIK_REQUIRE_DATABASE();
    FService *f = form();
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->lblHeadName->text(), "Service Details");
    EXPECT_EQ(f->lblInvNo->text(), "  Inv.No");
    EXPECT_EQ(f->txtInvNo->text(), "4");
    EXPECT_EQ(f->DtpBDate->text(), "15/Jun/2026");
    EXPECT_TRUE(f->txtOrderNo->isVisible());

    f->cmbType->setCurrentIndex(1);
    // Changing the index in code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it to run the form's handler.
    emit f->cmbType->activated(1);
    EXPECT_EQ(f->lblHeadName->text(), "Service Order Details");
    EXPECT_EQ(f->txtInvNo->text(), "7");
    EXPECT_FALSE(f->txtOrderNo->isVisible());
    f->cmbType->setCurrentIndex(0);
    emit f->cmbType->activated(0);

    pick("SelectCust", {"Alpha Travel", "C12", "21", "12"});
    EXPECT_EQ(f->txtCust->text(), "Alpha Travel");
    EXPECT_EQ(f->txtCustId->text(), "12");
    EXPECT_EQ(f->txtCustName->text(), "Alpha Travel");
    pick("txtServiceAc", {"Consultancy", "S44", "15", "44", "44"});
    EXPECT_EQ(f->txtServiceAc->text(), "Consultancy");
    EXPECT_EQ(f->txtServiceAcCode->text(), "44");
    // The record gathered for saving must hold the picked account's number, not just show its
    // name.
    EXPECT_EQ(f->window().gatherRecord().serviceAccount, 44);

    test::administrator(system(), core::rt().viUID); // a clerk who may open the documents' list
    // The header keeps 40 net and 7 VAT apart; the form's grand total is their sum, 47.00.
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, VRNO, VRDATE, PRTYCODE, "
                                  "PRTYNAME, NACCODE, MODE, NETAMT, NETVAT) VALUES (8, 16, '8', "
                                  "'2026-06-01', 0, 'Walk-in', 0, 0, 40, 7)")
                       .arg(year.table("QEL0008SINV_")));
    // The bar in the narration parts it into grid rows: the second piece, guide, lands on row 2
    // with the amount beside it.
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRNO, VRTYPE, NARRATION, TAXAMT, AMT, "
                                  "SLNO) VALUES (8, '8', 16, 'Tour|guide', 7, 40, 0)")
                       .arg(year.table("QEL0009SINV_")));
    core::invokeMember(f, "fnSelectServiceDetails", {QStringLiteral("8"), 16});
    EXPECT_EQ(f->txtInvNo->text(), "8");
    EXPECT_EQ(f->txtCust->text(), "Walk-in");
    EXPECT_EQ(f->lblGtTotal->text(), "47.00");
    EXPECT_EQ(f->window().GrdTrans.Grd(2, 0), "guide");
    EXPECT_EQ(f->window().GrdTrans.Grd(2, 1), "40.00");

    // Esc on a loaded document clears it; on the blank form it asks to close.
    QTest::keyClick(f->txtRef, Qt::Key_Escape);
    // Loading a document uses up no number, so the cleared form shows 4 again.
    EXPECT_EQ(f->txtInvNo->text(), "4");
    EXPECT_TRUE(responder.texts().isEmpty());
    // Answering No lets the question be checked without closing the form.
    responder.setDefault(platform::Answer::No);
    QTest::keyClick(f->txtRef, Qt::Key_Escape);
    EXPECT_EQ(responder.lastText(), "Do you want to Exit this Form");
}
