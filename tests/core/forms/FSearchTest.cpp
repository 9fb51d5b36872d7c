/*
 * Checks the search dialog in both directions: a stored Criteria row becomes field, condition and
 * value choices, and Apply turns the choices back into a row. The dialog learns which list it
 * serves from vsSearchKind in the run-time state, which must be set before it is activated. One
 * test follows Apply through to the account explorer, which has to list again with the new filter.
 */
#include "core/forms/FSearch.h"
#include "app/Subsystems.h"
#include "core/forms/ExploringForm.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "support/ui/CompanyFormFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using core::rt;
using core::forms::FSearch;

namespace {

class FSearchTest : public test::CompanyFormTest {
protected:
    void TearDown() override {
        // The explorer lives in the registry singleton and would otherwise stay loaded for the
        // next test.
        core::FormRegistry::instance().unloadForm("FList");
        CompanyFormTest::TearDown();
    }
    // An UPDATE, so it works only for a list that already has its Criteria row.
    void store(const char *list, const char *field, const char *condition, const char *value) {
        company().exec("UPDATE Criteria SET cField = ?, cCondition = ?, cValue = ? WHERE "
                       "cmoduleId = ?",
                       {field, condition, value, list});
    }
    QStringList stored(const char *list) {
        const auto r = company().row(
            "SELECT cField, cCondition, cValue FROM Criteria WHERE cmoduleId = ?", {list});
        return r ? QStringList{r->text("cField"), r->text("cCondition"), r->text("cValue")}
                 : QStringList{};
    }
    // Calls activated() directly, so the dialog reads its list without having to be shown.
    void open(const char *list) {
        rt().vsSearchKind = list;
        dialog.activated();
    }

    FSearch dialog;
};

TEST_F(FSearchTest, AStoredRowIsShownAsItsChoicesAndTheValueWithoutQuotes) {
    TARVIK_REQUIRE_DATABASE();
    store("Customer", "QEL0002.PRTYNAME", "Like", "'SMI%'");
    open("Customer");
    EXPECT_EQ(dialog.cmbField->count(), 2);
    EXPECT_EQ(dialog.cmbField->currentText(), "Customer Name");
    EXPECT_EQ(dialog.cmbCondition->currentText(), "Like");
    // The wildcard goes as well as the quotes: '%' belongs to the stored form of Like, not to what
    // the user typed.
    EXPECT_EQ(dialog.txtValue->text(), "SMI");
    EXPECT_EQ(dialog.grdSearch->item(0, 4)->text(), "SMI");
    EXPECT_EQ(dialog.grdSearch->item(0, 2)->text(), "Customer Name");

    store("Customer", "QEL0002.PRTYUSRCODE", "=", "'C7'");
    open("Customer"); // a second activation still offers the two fields once
    EXPECT_EQ(dialog.cmbField->count(), 2);
    EXPECT_EQ(dialog.cmbField->currentText(), "Customer Code");
    EXPECT_EQ(dialog.cmbCondition->currentText(), "Is Equal To");

    open(""); // from a pop-up before any explorer named its list
    EXPECT_EQ(dialog.cmbField->count(), 0);
    dialog.cmdApply_Click();
    // With no field to choose, Apply writes nothing, and the Customer row stays as it was.
    EXPECT_EQ(stored("Customer"), (QStringList{"QEL0002.PRTYUSRCODE", "=", "'C7'"}));
}

TEST_F(FSearchTest, ApplyStoresTheRowAndTheExplorerListsAgainWithItsFilter) {
    TARVIK_REQUIRE_DATABASE();
    open("Nominal");
    dialog.cmbField->setCurrentIndex(1);
    dialog.cmbCondition->setCurrentIndex(1);
    // setText gets round the key filter, so Apply has to cut the value down itself: 12x is stored
    // as 12, without quotes.
    dialog.txtValue->setText("12x");
    dialog.cmdApply_Click();
    EXPECT_EQ(stored("Nominal"), (QStringList{"qel0011.NACCUSRCODE", "=", "12"}));

    open("CityCodes");
    dialog.cmbField->setCurrentIndex(0);
    dialog.cmbCondition->setCurrentIndex(0);
    dialog.txtValue->setText("LON");
    dialog.cmdApply_Click();
    // Like adds the trailing '%' on storing, so LON matches names that begin with it.
    EXPECT_EQ(stored("CityCodes"), (QStringList{"CityCodes.CITYNAME", "Like", "LON%"}));

    // The account explorer shows suppliers; Apply turns its filter off and presses refresh,
    // which turns it on again and lists with the new row.
    addParty(201, "S1", "Sky Air", 1, 3);
    addParty(202, "S2", "Even Tours", 1, 3);
    addPartyRow(201, year.end, "0", "0");
    addPartyRow(202, year.end, "0", "0");
    main.setPanelText(4, "Supplier");
    auto *list =
        qobject_cast<core::forms::ExploringForm *>(core::FormRegistry::instance().form("FList"));
    ASSERT_NE(list, nullptr);
    list->setHeading("Supplier");
    list->ShowListView();
    // The count before the search, against which the filtered one below is compared.
    EXPECT_EQ(list->lbl1_3->text(), "(2 Records Found)");
    open("Supplier");
    dialog.cmbField->setCurrentIndex(0);
    dialog.cmbCondition->setCurrentIndex(0);
    // Lower case on purpose: it still has to find Even Tours.
    dialog.txtValue->setText("even");
    dialog.cmdApply_Click();
    // On again after Apply has switched it off, which shows that the refresh ran to its end.
    EXPECT_TRUE(list->mFlag());
    EXPECT_EQ(list->lbl1_3->text(), "(1 Records Found)");
    EXPECT_EQ(list->controller().model().cell(0, 1), "Even Tours");
}

TEST_F(FSearchTest, ANominalCodeTakesOnlyWhatANumberTakes) {
    TARVIK_REQUIRE_DATABASE();
    main.setPanelText(4, "Nominal");
    open("Nominal");
    dialog.cmbField->setCurrentIndex(1);
    // The letter and the second decimal point are dropped as they are typed, which leaves 12.5.
    QTest::keyClicks(dialog.txtValue, "1a2.5.");
    EXPECT_EQ(dialog.txtValue->text(), "12.5");
    // Going back to the first field lifts the number filter but keeps the text, so x is added to
    // 12.5.
    dialog.cmbField->setCurrentIndex(0);
    QTest::keyClicks(dialog.txtValue, "x");
    EXPECT_EQ(dialog.txtValue->text(), "12.5x");
}

} // namespace
