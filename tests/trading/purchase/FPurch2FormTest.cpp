/*
 * Drives the purchase window through its own widgets in a single test, from the mode number down
 * to the totals. Writing 56 or 57 into txtmVrType chooses the invoice or the return and with it
 * the caption, the next number and the boxes shown. The test then opens a grid cell, answers its
 * pick list and reads back what the pick wrote and which column is current. The steps build on one
 * another: the amount and VAT code go onto the line that the account pick made.
 */
#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "trading/TradingFormFixture.h"
#include "trading/purchase/forms/FPurch2.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::purchase;
using namespace tarvik::trading::purchase::forms;

namespace {

class FPurch2FormTest : public test::TradingFormTest<FPurch2> {
protected:
    FPurch2FormTest() : TradingFormTest("FPurch2") {}
    void SetUp() override {
        TradingFormTest::SetUp();
        if (IsSkipped())
            return;
        // The two series start at different numbers, so the number box shows which one a mode
        // reads: 9 for mode 56 and 4 for mode 57.
        core::SetNextNumbers(company(), year, {{"MANPURCHVRNO", 9}, {"MANPURCHRENO", 4}});
        addAccount(61, 13, "E61", "Repairs");
        addAccount(26, 15, "V26", "Input VAT");
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE_PUR, "
                       "TAXACNAME_PUR) VALUES (1, 'Reduced', 5, 26, 'Input VAT'), (2, "
                       "'Standard', 17.5, 26, 'Input VAT')");
    }
};

TEST_F(FPurch2FormTest, ModesShowTheirBoxesAndThePicksFillALineAndMoveOn) {
    TARVIK_REQUIRE_DATABASE();
    FPurch2 *f = form();
    ASSERT_TRUE(f);
    f->show();
    core::writeText(f, "txtmVrType", "56");
    EXPECT_EQ(f->lblName->text(), "Manual Purchase Details");
    EXPECT_EQ(f->txtSlNo->text(), "9");
    EXPECT_FALSE(f->TxtINVNO->isHidden());
    EXPECT_FALSE(f->TxtProject->isHidden());
    EXPECT_TRUE(f->txtRetBillNo->isHidden());
    EXPECT_FALSE(f->StabGen->isTabVisible(1));
    f->CmdNext->click();
    EXPECT_EQ(f->StabGen->currentIndex(), 2);
    f->CmdBack->click();
    EXPECT_EQ(f->StabGen->currentIndex(), 0);

    // The account pick writes the default line, with VAT code 1's rate, and moves on.
    core::STDGRID &g = f->window().base().GrdTrans;
    g.StartEdit(1, mcol::AccountName);
    pick("AccountItem", {"Repairs", "E61", "13", "61", "61"});
    QStringList line;
    for (int c = 0; c < mcol::Count; ++c)
        line << g.Grd(1, c);
    // The pick fills all ten columns of row 1, so leftovers in a cell would show here as well. The
    // account's number goes in the last column.
    EXPECT_EQ(line, QStringList({"E61", "Repairs", "", "0.00", "1", "0.00", "5", "", "", "61"}));
    EXPECT_EQ(g.Col(), mcol::Reference);

    // Text typed over the account name is dropped when the cell is left.
    g.StartEdit(1, mcol::AccountName);
    g.editorTextChanged("typed");
    f->GrdTrans_LeaveCell();
    EXPECT_EQ(g.Grd(1, mcol::AccountName), "Repairs");

    g.setGrd(1, mcol::Amount, "100.00");
    g.StartEdit(1, mcol::VatCode);
    pick("SelectTax", {"Standard", "17.5", "2", "2"});
    EXPECT_EQ(g.Grd(1, mcol::VatCode), "2");
    EXPECT_EQ(g.Grd(1, mcol::Vat), "17.5");
    // 100.00 at 17.5 % is 17.50 of VAT, so the line comes to 117.50. The invoice amount and the
    // VAT row in GrdAdd must follow from the pick alone, since the test calls no calculation
    // itself.
    EXPECT_EQ(g.Grd(1, mcol::Total), "117.50");
    EXPECT_EQ(g.Col(), mcol::Narration);
    EXPECT_EQ(f->txtInvAmt->text(), "117.50");
    EXPECT_EQ(f->window().base().GrdAdd.text(1, 3), "17.50");

    g.StartEdit(1, mcol::ProfitCentre);
    pick("SelectProCentre", {"Head office", "HO", "HO", "HO"}, true);
    EXPECT_EQ(g.Grd(1, mcol::ProfitCentre), "HO");

    core::writeText(f, "txtmVrType", "57");
    EXPECT_EQ(f->lblName->text(), "Manual Purchase Return Details");
    EXPECT_EQ(f->txtSlNo->text(), "4");
    EXPECT_TRUE(f->TxtINVNO->isHidden());
    EXPECT_TRUE(f->TxtProject->isHidden());
    EXPECT_FALSE(f->txtRetBillNo->isHidden());
}

} // namespace
