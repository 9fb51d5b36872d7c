/*
 * Checks that the multiple purchase window collects a supplier's orders within a date range, first
 * when the supplier is picked and again when Enter is pressed in the end date. The fixture stores
 * two orders on either side of the first range, and the test then widens the range to take in
 * both.
 */
#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "platform/Dates.h"
#include "trading/TradingFormFixture.h"
#include "trading/purchase/forms/FMultiPurch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::purchase;
using namespace tarvik::trading::purchase::forms;

namespace {

// Supplier 200 with an order of 10/Jun/2026 and one of 01/Jun/2026; the working date 15/Jun/2026.
class FMultiPurchFormTest : public test::TradingFormTest<FMultiPurch> {
protected:
    // The name under which the base fixture finds the window.
    FMultiPurchFormTest() : TradingFormTest("FMultiPurch") {}
    void SetUp() override {
        TradingFormTest::SetUp();
        if (IsSkipped())
            return;
        // Set before the test asks for the form, which shows this number in txtSlNo.
        core::SetNextNumbers(company(), year, {{"PURCHASEVRNO", 41}});
        addAccount(51, 10, "A51", "Book purchases");
        addParty(200, "S200", "Paper Mill", 1, 3);
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMPURAC, TAXNO, "
                       "TAXRATE) VALUES (1, '11', 'Guide', 'NOS', 51, 0, 0)");
        // Each order is one line of 1 x 20.00, so the invoice amount tells how many orders were
        // taken: 20.00 for one and 40.00 for two.
        for (auto [tranId, date] : {std::pair{800, "2026-06-10"}, std::pair{801, "2026-06-01"}}) {
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, VRREF, BNO, BDATE, "
                                          "PRTYCODE, PRTYNAME, MODE, FOLDERNO, POSTED) VALUES (?, "
                                          "15, ' ', ?, ?, 200, 'Paper Mill', '1', '5', 0)")
                               .arg(year.table("QEL0008PO_")),
                           {tranId, QString::number(tranId), date});
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                                          "RATE, AMT, SLNO, TAXNO, TAXPER) VALUES (?, 15, 1, "
                                          "'NOS', 1, 20, 20, 1, 0, 0)")
                               .arg(year.table("QEL0009PO_")),
                           {tranId});
        }
    }
};

TEST_F(FMultiPurchFormTest, TheSupplierPickAndEnterInDateToTakeTheOrdersOfTheRange) {
    TARVIK_REQUIRE_DATABASE();
    FMultiPurch *f = form();
    ASSERT_TRUE(f);
    f->show();
    // Written once the window is shown; the expectations that follow describe the window after it
    // has its type.
    core::writeText(f, "txtmVrType", "12");
    EXPECT_EQ(f->windowTitle(), "Multiple Purchase Details");
    EXPECT_EQ(f->txtSlNo->text(), "41");
    EXPECT_EQ(f->DateFrom->text(), "15/Jun/2026");
    EXPECT_EQ(f->DateTo->text(), "15/Jun/2026");
    EXPECT_EQ(f->TxtINVNO->maxLength(), 15);
    EXPECT_FALSE(f->txtFright->isHidden());
    EXPECT_FALSE(f->txtInvAmt->isReadOnly());
    EXPECT_TRUE(f->txtPID->isHidden());
    EXPECT_TRUE(f->Picture3->isHidden());
    for (const char *name : {"Label4", "Label7", "BtnH2From", "BtnH2To"})
        EXPECT_TRUE(f->findChild<QWidget *>(name)) << name;

    // With DateTo still at 15/Jun the order of the 10th falls inside the range and that of the 1st
    // outside. The date has to be in place before the pick, which collects the orders.
    f->DateFrom->setText("05/Jun/2026");
    // Plays the return from the supplier list without opening it: the context names the calling
    // form and the pick, and the cells are the chosen row, with the supplier's id last.
    core::ReturnContext ctx = core::makeReturnContext("FMultiPurch", "SelectSupp", nullptr);
    ctx.cells = QStringList{"Paper Mill", "S200", "16", "3", "200"};
    core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    EXPECT_EQ(f->txtSuppId->text(), "200");
    EXPECT_EQ(f->multiWindow().orderNumbers, QStringList({"800"}));
    EXPECT_EQ(f->txtInvAmt->text(), "20.00");

    // Widened to the first of June, Enter in DateTo takes both orders again from the start.
    f->DateFrom->setText("01/Jun/2026");
    QTest::keyClick(f->DateTo, Qt::Key_Return);
    // Order 800 is listed once, so the second search replaced the first result and did not add to
    // it. It also stays ahead of 801, whose date is earlier.
    EXPECT_EQ(f->multiWindow().orderNumbers, QStringList({"800", "801"}));
    EXPECT_EQ(f->txtInvAmt->text(), "40.00");
    // Row 2 comes from the second order and shows the product's user code 11, not its internal
    // code 1.
    EXPECT_EQ(f->multiWindow().GrdTrans.Grd(2, col::Code), "11");
}

} // namespace
