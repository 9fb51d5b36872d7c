#include "reports/trading/forms/FInventoryRpt.h"

#include "TradingReportsFixture.h"
#include "lookup/FInvSubList.h"
#include "platform/Dialect.h"
#include "reports/trading/Registers.h"
#include "reports/trading/forms/Register.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvik;
using reports::trading::InventoryPanel;
using reports::trading::InventorySelection;
using reports::trading::forms::FInventoryRpt;

namespace tarvik::test {

// A report window of the subsystem as far as the centre hands it a selection.
class ReportWindowStandIn : public QWidget, public reports::trading::InventoryReportWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::reports::trading::InventoryReportWindow)
public:
    // The labels are children with fixed object names, so code that holds only a QWidget can reach
    // them with findChild. As children of the window they are deleted with it.
    explicit ReportWindowStandIn(const QString &name) {
        setObjectName(name);
        lblRptMainHead = new QLabel(this);
        lblRptMainHead->setObjectName("lblRptMainHead");
        lblAsOn = new QLabel(this);
        lblAsOn->setObjectName("lblAsOn");
    }
    // Keeps the handovers in order. A size that stays the same after an OK therefore shows that
    // the OK was refused before anything was passed on.
    void setInventorySelection(const InventorySelection &s) override { selections.push_back(s); }
    QLabel *lblRptMainHead;
    QLabel *lblAsOn;
    std::vector<InventorySelection> selections;
};

} // namespace tarvik::test

namespace {

class FInventoryRptTest : public test::TradingReportsTest {
protected:
    // A skip in the base SetUp only returns from that function, so it has to be asked for again
    // here before the registry is changed.
    void SetUp() override {
        TradingReportsTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *name : {"FInvStateMent", "FRptStock", "FRptCataGory", "FRptRepresent"})
            core::FormRegistry::instance().registerForm(name, [this, name] {
                // The map only watches the window through a QPointer and does not own it: the
                // entry turns null when the window is destroyed. A second window under the same
                // name replaces the first in the map.
                auto *w = new test::ReportWindowStandIn(name);
                windows[name] = w;
                return w;
            });
    }
    void TearDown() override {
        for (const char *name : {"FInvStateMent", "FRptStock", "FRptCataGory", "FRptRepresent"})
            core::FormRegistry::instance().unloadForm(name);
        // The stand-ins capture this fixture: later suites in the process get the real forms.
        reports::trading::forms::registerForms();
        TradingReportsTest::TearDown();
    }
    FInventoryRpt *centre() {
        auto *f =
            qobject_cast<FInventoryRpt *>(core::FormRegistry::instance().form("FInventoryRpt"));
        // A panel's isVisible() is true only while its window is shown, so the panel checks in the
        // tests depend on this call.
        f->show();
        // Focus moves only inside the active window.
        QApplication::setActiveWindow(f);
        return f;
    }
    // Picks line `line` of the big list once it is shown modal.
    void pickLineWhenShown(int line) {
        // Call this before the click that opens the list. The click does not return while the list
        // is modal, so the zero timer is left to fire inside the list's own event loop. If the
        // active modal widget is no FInvSubList, the cast gives null and nothing is picked.
        QTimer::singleShot(0, [line] {
            if (auto *list =
                    qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget())) {
                list->setCurrentLine(line);
                list->BtnFinish_Click();
            }
        });
    }
    std::map<QString, QPointer<test::ReportWindowStandIn>> windows;
};

TEST_F(FInventoryRptTest, LoadsTheTreeWithGeneralReportsExpandedAndTheDefaults) {
    TARVIK_REQUIRE_DATABASE();
    FInventoryRpt *f = centre();
    QStringList keys;
    // The iterator walks depth first, so the keys come out as the tree shows them. That is not the
    // order of inventoryNodes(), where "Purchase Order Report" has index 5; here "PRstatement"
    // stands at that place.
    for (QTreeWidgetItemIterator it(f->TreeM); *it; ++it)
        keys << (*it)->data(0, Qt::UserRole).toString();
    ASSERT_EQ(keys.size(), 47);
    EXPECT_EQ(keys.mid(0, 6), QStringList({"POP", "Pstatement", "PRegister", "PDaybook", "PReturn",
                                           "PRstatement"}));
    EXPECT_EQ(keys.last(), "DealerPerform");
    for (int i = 0; i < f->TreeM->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = f->TreeM->topLevelItem(i);
        // Comparing the two booleans checks both directions: the general reports are open, and no
        // other top node is.
        EXPECT_EQ(top->isExpanded(), top->text(0) == "General Reports...") << i;
    }
    EXPECT_TRUE(f->node("VAT Report")->font(0).bold());
    EXPECT_EQ(f->visiblePanel(), InventoryPanel::None);
    // The defaults span the year of the fixture, 1 April 2026 to 31 March 2027. The VAT return's
    // due date has no default and starts empty.
    EXPECT_EQ(f->DtpState1->text(), "01/Apr/2026");
    EXPECT_EQ(f->DtpStockStart->text(), "01/Apr/2026");
    EXPECT_EQ(f->txtUKVDTo->text(), "31/Mar/2027");
    EXPECT_EQ(f->txtUKVDRetDue->text(), "");
    EXPECT_EQ(f->cmbPOPStatus->currentText(), "All");
    f->CollapseFirstNode();
    EXPECT_FALSE(f->TreeM->topLevelItem(0)->isExpanded());
}

TEST_F(FInventoryRptTest, ARefusedRightSaysSoAndLeavesAnOpenPurchaseOrderPanelOpen) {
    TARVIK_REQUIRE_DATABASE();
    system().exec("INSERT INTO ROLES (RID, Role) VALUES (7, 'Orders only')");
    // The role's single right is the one the purchase order node asks for. The VAT node asks for
    // 12.06.02, which user 2 lacks.
    system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (7, '12.01.05', 'All')");
    system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (2, 'clerk', 'x')");
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (2, 7)");
    core::rt().viUID = 2;
    FInventoryRpt *f = centre();
    f->TreeM_Click("Purchase Order Report");
    EXPECT_EQ(f->visiblePanel(), InventoryPanel::PurchaseOrder);
    f->TreeM_Click("VAT Report");
    EXPECT_EQ(responder.texts(), QStringList{"Permission Denied!"});
    EXPECT_TRUE(f->FrPOP->isVisible());
    EXPECT_FALSE(f->FrUKVat->isVisible());
    // A heading hides every panel but the purchase orders' as well.
    f->TreeM_Click("Sales...");
    EXPECT_TRUE(f->FrPOP->isVisible());
    // Still the one message from the VAT click: the heading was neither refused nor announced.
    EXPECT_EQ(responder.texts().size(), 1);
}

TEST_F(FInventoryRptTest, EscClosesTheOpenPanelFirstThenTheWindow) {
    TARVIK_REQUIRE_DATABASE();
    FInventoryRpt *f = centre();
    f->TreeM_Click("PriceList");
    ASSERT_EQ(f->visiblePanel(), InventoryPanel::PriceList);
    // The key goes to a field inside the panel, the place where the focus would be while a user
    // fills it in.
    QTest::keyClick(f->txtPriceList, Qt::Key_Escape);
    EXPECT_EQ(f->visiblePanel(), InventoryPanel::None);
    EXPECT_TRUE(f->isVisible());
    // With no panel left open, the same key closes the window itself.
    QTest::keyClick(f->TreeM, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FInventoryRptTest, StatementOkHandsItsOwnPeriodAndPartyToItsStatementWindow) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "S1", "Alpha Supplies", 1, 3);
    FInventoryRpt *f = centre();
    f->TreeM_Click("Pstatement");
    EXPECT_EQ(f->lblCustSupp->text(), "Supplier ");
    EXPECT_EQ(f->lblCaptionStateMent->text(), "Purchase Statement");
    f->txtStatement->setText("Alpha Supplies");
    f->txtStatmentId->setText("7001");
    f->DtpState1->setText("01/May/2026");
    f->DtpState2->setText("31/May/2026");
    QTest::mouseClick(f->cmdLedger, Qt::LeftButton);
    // operator[] adds a null entry for a name that was never opened, so this check stops the test
    // before the pointer is used.
    ASSERT_TRUE(windows["FInvStateMent"]);
    test::ReportWindowStandIn *w = windows["FInvStateMent"];
    ASSERT_EQ(w->selections.size(), 1u);
    // This reference points into the vector and may dangle after another handover, since push_back
    // can move the elements.
    const InventorySelection &s = w->selections.front();
    EXPECT_EQ(s.heading, "Purchase Statement");
    EXPECT_EQ(s.from, QDate(2026, 5, 1));
    EXPECT_EQ(s.to, QDate(2026, 5, 31));
    EXPECT_EQ(s.recordCode, 7001);
    EXPECT_EQ(w->lblRptMainHead->text(), "Purchase Statement");
    EXPECT_EQ(w->lblAsOn->text(), "From  01/May/2026  To 31/May/2026");
    EXPECT_TRUE(core::rt().vbRefreshOnActivate);
    EXPECT_EQ(core::rt().vsStatementCaption, "Purchase Statement");
    // The centre's own instance, not the program-wide one.
    EXPECT_EQ(core::FormRegistry::instance().loadedForm("FInvStateMent"), nullptr);

    // The party stays chosen for the next report; a bad date is said and hands nothing over.
    f->TreeM_Click("PRegister");
    EXPECT_EQ(f->txtStatmentId->text(), "7001");
    // The text has the right form but names a day that does not exist, so a check of the pattern
    // alone would let it through. The message's trailing blanks are part of the expected text.
    f->DtpState2->setText("31/Feb/2026");
    f->cmdLedger_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Date.           ");
    EXPECT_EQ(w->selections.size(), 1u);
    // Emptying the name empties the code as well, so the code of a party no longer shown cannot
    // reach the next report.
    f->txtStatement->clear();
    EXPECT_EQ(f->txtStatmentId->text(), "");
}

TEST_F(FInventoryRptTest, StockPanelsHandOverTheirOwnDatesAndOptions) {
    TARVIK_REQUIRE_DATABASE();
    FInventoryRpt *f = centre();
    f->TreeM_Click("StockRegister");
    EXPECT_EQ(f->labStkRegHead->text(), "Stock Register");
    f->optStkRegPos1->setChecked(true);
    f->DtpStockStart->setText("01/Jun/2026");
    // Alt+O in a date field does the work of the panel's OK button.
    QTest::keyClick(f->DtpStockEnd, Qt::Key_O, Qt::AltModifier);
    test::ReportWindowStandIn *w = windows["FRptStock"];
    ASSERT_TRUE(w);
    ASSERT_EQ(w->selections.size(), 1u);
    EXPECT_EQ(w->selections[0].from, QDate(2026, 6, 1));
    // The end date was not touched, so the year's last day is handed over beside the edited start.
    EXPECT_EQ(w->selections[0].to, QDate(2027, 3, 31));
    EXPECT_TRUE(w->selections[0].groupWise);
    EXPECT_EQ(core::rt().vsStatementCaption2, "Stock Register");
    EXPECT_TRUE(core::rt().vbGroupWise);

    // "S. Transfer Outwards" opens the outward list under the inward right.
    f->TreeM_Click("STrOutwards");
    // No OK was pressed: the click on the node hands over at once, and to the window already open.
    // The dates are the whole year's, not the 01/Jun/2026 still typed in the stock panel.
    ASSERT_EQ(w->selections.size(), 2u);
    EXPECT_EQ(w->selections[1].heading, "Stock Transfer Outwards");
    EXPECT_EQ(w->lblAsOn->text(), "From  01/Apr/2026  To 31/Mar/2027");
}

TEST_F(FInventoryRptTest, GroupWiseSalesWithoutGroupsRunsOverAllOfThemAndKeepsTheRange) {
    TARVIK_REQUIRE_DATABASE();
    // The table may already exist in the company, and creating it twice would fail.
    if (!platform::dialect::tableExists(company(), "QEL0016"))
        company().exec("CREATE TABLE QEL0016 (PGRCODE BIGINT, PGRROUP VARCHAR(50))");
    FInventoryRpt *f = centre();
    f->TreeM_Click("GrpWiseSales");
    // No group at all: the range stays empty.
    f->cmdGWSalesOk_Click();
    EXPECT_EQ(f->txtPrdGroupId->text(), "");
    company().exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (3, 'Tours'), (14, 'Cars')");
    f->cmdGWSalesOk_Click();
    // The empty range is filled from 1 up to the highest group code. With codes 3 and 14 it
    // becomes 1 to 14, so the lower end is the fixed 1 and not the smallest code.
    EXPECT_EQ(f->txtPrdGroupId->text(), "1");
    EXPECT_EQ(f->txtPrdGroupId2->text(), "14");
    const auto &sel = windows["FRptStock"]->selections;
    // Two handovers: the OK without any groups also ran the report, just with no range filled in.
    ASSERT_EQ(sel.size(), 2u);
    EXPECT_EQ(sel[1].rangeFrom, 1);
    EXPECT_EQ(sel[1].rangeTo, 14);
}

TEST_F(FInventoryRptTest, QuantitativeToLeftEmptyTakesFromsNameAndCode) {
    TARVIK_REQUIRE_DATABASE();
    FInventoryRpt *f = centre();
    f->TreeM_Click("QuantitativeSUM");
    EXPECT_EQ(f->lblQuanHead->text(), "Select Customer ");
    EXPECT_EQ(f->lblQuantSub->text(), "[Summary]");
    EXPECT_TRUE(f->OptQunCust->isChecked());
    EXPECT_TRUE(f->OptQunGroup->isVisible());
    f->txtQuanFrom->setText("Pat's Tours");
    f->txtQuanFromId->setText("7001");
    // Taking the focus is what marks the To box as the target of the next pick.
    f->txtQuanTo->setFocus();
    EXPECT_EQ(f->QuanPickTarget, 2);
    // The copy from From happens when the focus leaves the empty To box, so the test has to move
    // the real focus. That works only because centre() made the window active.
    f->cmdQuanOk->setFocus();
    EXPECT_EQ(f->txtQuanTo->text(), "Pat's Tours");
    EXPECT_EQ(f->txtQuanToId->text(), "7001");
    f->cmdQuanOk_Click();
    const auto &sel = windows["FInvStateMent"]->selections;
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].heading, "Quantitative Sales Summary");
    EXPECT_EQ(sel[0].quantitative, InventorySelection::Quantitative::Customer);
    EXPECT_EQ(sel[0].rangeTo, 7001);

    // Another quantitative node starts the panel afresh: the product option is chosen, the group
    // option is hidden and the earlier From name is gone. The statement panel, by contrast, keeps
    // its party.
    f->TreeM_Click("QuantitativeBILL");
    EXPECT_TRUE(f->OptQunProduct->isChecked());
    EXPECT_FALSE(f->OptQunGroup->isVisible());
    EXPECT_EQ(f->txtQuanFrom->text(), "");
}

TEST_F(FInventoryRptTest, CategoryAndRepresentativeOksPassValuesNeverSql) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Pat's Tours", 0, 2);
    // Two bills of two parties: only B21, the bill of party 7001, may appear in the bill box
    // below.
    for (auto [tranId, bno, party] : {std::tuple{21, "B21", 7001}, {22, "B22", 7002}})
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, BNO, BDATE, PRTYCODE) VALUES "
                                      "(?, ?, '2026-05-01', ?)")
                           .arg(year.table("QEL0008SA_")),
                       {tranId, bno, party});
    FInventoryRpt *f = centre();
    f->TreeM_Click("SCatagory");
    f->txtCataCustId->setText("7001");
    // The bill box is filled when it gets the focus, from the party code at that moment, so the
    // code must be set first.
    f->cmCataBNo->setFocus();
    ASSERT_EQ(f->cmCataBNo->count(), 1);
    EXPECT_EQ(f->cmCataBNo->itemText(0), "B21");
    f->cmCataBNo->setCurrentIndex(0);
    f->Command7_Click();
    const auto &cat = windows["FRptCataGory"]->selections;
    ASSERT_EQ(cat.size(), 1u);
    EXPECT_EQ(cat[0].recordCode, 7001);
    // What is handed over is the bill's TRANID, 21, and not the number "B21" shown in the box.
    EXPECT_EQ(cat[0].billTranId, 21);
    EXPECT_EQ(cat[0].from, QDate(2026, 4, 1));

    f->TreeM_Click("RepresentArea");
    EXPECT_EQ(f->Label15->text(), "Representative Performance [Area Wise]");
    EXPECT_TRUE(f->txtRepresnetProduct->isVisible());
    f->txtRepId->setText("4");
    f->txtrepProductId->setText("9");
    f->Command12_Click(); // an area code without an area name is dropped
    const auto &rep = windows["FRptRepresent"]->selections;
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep[0].representative, 4);
    // Area 0 stands for no area. Code 9 is dropped because its name box was left empty, while the
    // representative's code 4 is passed on.
    EXPECT_EQ(rep[0].area, 0);
    EXPECT_EQ(core::rt().registers<reports::trading::Registers>().vsRepReportKind, "Area Wise");
}

TEST_F(FInventoryRptTest, VatPanelRefusesATextThatIsNoDateAndPrintsTheReturn) {
    TARVIK_REQUIRE_DATABASE();
    vatLine(10, {2026, 5, 1}, "100.00", "17.50");
    FInventoryRpt *f = centre();
    f->TreeM_Click("VAT Report");
    EXPECT_EQ(f->visiblePanel(), InventoryPanel::UkVat);
    EXPECT_TRUE(f->txtUKVDFrom->hasFocus());
    // Return moves on to the next date box; it does not run the report.
    QTest::keyClick(f->txtUKVDFrom, Qt::Key_Return);
    EXPECT_TRUE(f->txtUKVDTo->hasFocus());
    f->txtUKVDTo->setText("30/Feb/2027");
    f->cmdUKVOK_Click();
    EXPECT_EQ(responder.texts(), QStringList{"Invalid Date.           "});
    // The refused date must stop the run before anything is printed, so there is no preview yet.
    EXPECT_EQ(crpt().lastPreview(), nullptr);
    f->txtUKVDTo->setText("31/May/2026");
    f->cmdUKVOK_Click();
    EXPECT_EQ(crpt().reportFileName(), "UKVATReport.rpt");
    // Fields 0 to 5 carry the address, number, period and dates, so index 6 is box 1. The single
    // line's 17.50 of VAT arrives there unchanged.
    EXPECT_EQ(crpt().input().parameterFields.at(6), " 1; 17.50 ;true");
    EXPECT_NE(crpt().lastPreview(), nullptr);
}

TEST_F(FInventoryRptTest, PurchaseOrderPanelBuildsItsFormulaFromThePickedCodes) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "S1", "Alpha Supplies", 1, 3);
    product(5, "Widget");
    product(9, "Nine");
    FInventoryRpt *f = centre();
    f->TreeM_Click("Purchase Order Report");
    // Supplier From is picked modal and the focus moves on.
    pickLineWhenShown(1);
    // The click returns only when the list has closed, so the pick had to be queued beforehand.
    QTest::mouseClick(f->cmdPOPSFrom, Qt::LeftButton);
    EXPECT_EQ(f->txtPOPSFrom->text(), "Alpha Supplies");
    EXPECT_EQ(f->txtPOPSFrom->property("Tag").toString(), "7001");
    f->txtPOPSFrom->clear(); // a typed-away name keeps its tag but is no range
    f->txtPOPPFrom->setText("Widget");
    // The code travels in the box's "Tag" property as text, and the formula below uses it as the
    // number 5.
    f->txtPOPPFrom->setProperty("Tag", "5");
    f->txtPOPPTo->setText("Nine");
    f->txtPOPPTo->setProperty("Tag", "9");
    f->cmbPOPStatus->setCurrentText("Posted");
    f->txtPOPDFrom->setText("01/May/2026");
    f->txtPOPDTo->setText("31/May/2026");
    f->cmdPOPOK_Click();
    // There is no supplier piece although the supplier box still has the tag 7001: with the name
    // cleared, the code does not count. The products give "5 to 9", and "Posted" gives
    // POSTEDYN='Y'.
    EXPECT_EQ(crpt().input().selectionFormula,
              "{QPOPDetails_2026.BDATE} in Date(2026,05,01) to Date(2026,05,31) AND "
              "{QPOPDetails_2026.PMCODE} in 5 to 9 AND {QPOPDetails_2026.POSTEDYN}='Y' AND "
              "{QPOPDetails_2026.STATUS}<>4");
    EXPECT_EQ(crpt().input().parameterFields.size(), 7u);
    EXPECT_EQ(crpt().reportFileName(), "CrptPOPDetails_2026.rpt");
    EXPECT_EQ(crpt().dataSourceName(), "Morvane");

    // The summary has no product range, so ticking it hides the product boxes.
    QTest::mouseClick(f->chkPOPSummary, Qt::LeftButton);
    EXPECT_FALSE(f->txtPOPPFrom->isVisible());
    f->txtPOPDTo->setText("tomorrow");
    f->cmdPOPOK_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Date.           ");
    // With the summary ticked, a print would have named CrptPOPSummary_2026.rpt, so the old name
    // shows that the bad date stopped it.
    EXPECT_EQ(crpt().reportFileName(), "CrptPOPDetails_2026.rpt"); // nothing new printed
}

} // namespace

#include "FInventoryRptTest.moc"
