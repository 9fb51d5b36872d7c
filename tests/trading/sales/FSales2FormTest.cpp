/*
 * Drives the manual sales form through its widgets and pick lists and checks what reaches the
 * labels, the text boxes and the line grid. SetUp seeds two number series, an account, a customer
 * and one VAT code before the form is first asked for. Writing the type box switches the form
 * between invoice and return, and each pick is delivered as a finished row, as if the list had
 * been used.
 */
#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "trading/TradingFormFixture.h"
#include "trading/sales/forms/FSales2.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales;
using namespace tarvik::trading::sales::forms;

namespace {

class FSales2FormTest : public test::TradingFormTest<FSales2> {
protected:
    FSales2FormTest() : TradingFormTest("FSales2") {}
    void SetUp() override {
        TradingFormTest::SetUp();
        if (IsSkipped())
            return;
        // The two series start apart, 30 and 4, so the number on the form tells which series it
        // was read from.
        core::SetNextNumbers(company(), year, {{"MANSALESVRNO", 30}, {"MANSALESREVRNO", 4}});
        addAccount(61, 13, "A61", "Fees");
        addParty(12, "C12", "Alpha Travel", 0, 2);
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE) VALUES (1, "
                       "'Reduced', 5, 25)");
    }
};

TEST_F(FSales2FormTest, KindsSwitchByTheTypeBoxAndThePicksWriteTheLine) {
    TARVIK_REQUIRE_DATABASE();
    FSales2 *f = form();
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(label("lblName"), "Manual Sales Details");
    EXPECT_EQ(f->txtInvNo->text(), "30");
    EXPECT_EQ(f->cmMode->currentText(), "Credit");
    EXPECT_EQ(f->DtpBDate->text(), "15/Jun/2026");
    // Type 55 turns the form into a return: the next number comes from the other series and
    // Picture3 appears; 54 hides it again.
    core::writeText(f, "txtVrType", "55");
    EXPECT_EQ(label("lblName"), "Manual Sales Returns");
    EXPECT_EQ(core::readText(f, "lab"), "  Credit No");
    EXPECT_EQ(f->txtInvNo->text(), "4");
    EXPECT_FALSE(f->Picture3->isHidden());
    core::writeText(f, "txtVrType", "54");
    EXPECT_TRUE(f->Picture3->isHidden());

    pick("SelectCust", {"Alpha Travel", "C12", "21", "12"});
    EXPECT_EQ(f->txtCustId->text(), "12");
    EXPECT_EQ(f->txtCustUCode->text(), "C12");
    EXPECT_EQ(f->txtCust->text(), "Alpha Travel");

    ManualSalesWindow &w = f->window();
    // The cell must be in edit before the account is picked, since the pick fills the line being
    // edited.
    w.GrdTrans.StartEdit(1, mcol::Name);
    f->GrdTrans_EnterCell();
    pick("AccountItem", {"Fees", "A61", "13", "61", "61"});
    EXPECT_EQ(w.GrdTrans.Grd(1, mcol::Name), "Fees");
    EXPECT_EQ(w.GrdTrans.Grd(1, mcol::Code), "A61");
    EXPECT_EQ(w.GrdTrans.Grd(1, mcol::Amount), "0.00");
    // The picked row carries no VAT; code 1 and rate 5 match the single QEL0012 row that SetUp
    // inserts.
    EXPECT_EQ(w.GrdTrans.Grd(1, mcol::VatCode), "1");
    EXPECT_EQ(w.GrdTrans.Grd(1, mcol::Total), "0.00");
    EXPECT_EQ(w.GrdTrans.Grd(1, mcol::Vat), "5");
    EXPECT_EQ(w.GrdTrans.Grd(1, mcol::Account), "61");
    EXPECT_EQ(f->txtGrid->text(), "Fees");
}

} // namespace
