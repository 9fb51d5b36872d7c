/*
 * Tests the travel report centre, with its tree of nodes and the panels they open, and the
 * separate range dialog. A node click checks the user's right, then shows a panel and sets its
 * label, ticks and enabled options; Enter checks and moves through the boxes, and OK either
 * refuses or leaves a report in the shared report control. Panels are shared between nodes and
 * keep their values, so the tests click several nodes in a row to see what is carried over.
 */
#include "reports/travel/forms/FInvTravelRPt.h"
#include "reports/travel/forms/FRange.h"

#include "TravelReportsFixture.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/PickListRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvik;
using reports::travel::TravelPanel;
using reports::travel::forms::FInvTravelRPt;

namespace {

// Supplies the centre window and a node click; database, message replies and report control come
// from the base fixture.
class FInvTravelRPtTest : public test::TravelReportsTest {
protected:
    FInvTravelRPt *centre() {
        auto *f =
            qobject_cast<FInvTravelRPt *>(core::FormRegistry::instance().form("FInvTravelRPt"));
        f->show();
        // The window must be active, otherwise the hasFocus checks in these tests could not
        // succeed.
        QApplication::setActiveWindow(f);
        return f;
    }
    // A node chosen as the user does: selected in the tree, then clicked.
    static void click(FInvTravelRPt *f, const char *key) {
        f->Tree->setCurrentItem(f->node(key));
        f->Tree_Click(key);
    }
};

TEST_F(FInvTravelRPtTest, LoadsWithTheWorkingDateEverywhereAndNoPanel) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt *f = centre();
    EXPECT_EQ(f->windowTitle(), "Travel Report");
    EXPECT_EQ(f->Tree->topLevelItemCount(), 1);
    EXPECT_TRUE(f->Tree->topLevelItem(0)->isExpanded());
    // The boxes are looked up by object name, and the mixed spelling of txt and Txt has to match
    // exactly. An unknown name would give a null pointer, which is dereferenced at once.
    for (const char *name : {"txtDateFrom", "txtdateto", "txtCStmtDateFrom", "TxtCStmtDateTo",
                             "TxtCStmtAged", "txtSStmtDateFrom", "TxtSStmtDateTo", "TxtSStmtAged",
                             "txtATDateFrom", "txtATDateTo", "txtATOLfrm", "txtATOLTo",
                             "txtCCReStmtDateFrom", "TxtCCReStmtDateTo", "txtPCDFrom", "txtPCDTo"})
        EXPECT_EQ(f->findChild<QLineEdit *>(name)->text(), "15/May/2026") << name;
    // The sales summary is the exception to the working date: it starts with the financial year,
    // April to March.
    EXPECT_EQ(f->txtCuSaSuDFrom->text(), "01/Apr/2026");
    EXPECT_EQ(f->txtCuSaSuDTo->text(), "31/Mar/2027");
    EXPECT_EQ(f->cmbStatus->currentText(), "All");
    EXPECT_EQ(f->cmbType->currentText(), "All");
    EXPECT_EQ(f->ComCCReStmtStatus->currentText(), "Not Reconciled");
    EXPECT_TRUE(f->OptFDet->isChecked());
    EXPECT_TRUE(f->optP->isChecked());
    EXPECT_EQ(f->visiblePanel(), TravelPanel::None);
    EXPECT_EQ(f->findChild<QFrame *>("FrBReStmt"), nullptr);
}

// Several nodes share one panel, so each click must set what it needs and undo what the previous
// node changed. The clicks below are in an order that would expose a leftover.
TEST_F(FInvTravelRPtTest, NodesSetTheirPanelsParentsChangeNothingAndARefusedRightLeavesAll) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt *f = centre();
    click(f, "Customer Ageing Report");
    ASSERT_EQ(f->visiblePanel(), TravelPanel::CustStmt);
    EXPECT_EQ(f->Label9->text(), "Customer Ageing Report");
    // The ageing node forces Summary on and hides the box, so the user can't switch it off there.
    EXPECT_TRUE(f->chkCStmtSummary->isChecked());
    EXPECT_TRUE(f->chkCStmtSummary->isHidden());
    EXPECT_TRUE(f->chkCStmtShowPass->isHidden());
    EXPECT_TRUE(f->chkAlreadyPaid->isChecked());
    // These nodes only group others: a click on them must leave the open panel as it is.
    for (const char *parent : {"Travel", "MIS", "Customer", "Hotel"}) {
        click(f, parent);
        EXPECT_EQ(f->visiblePanel(), TravelPanel::CustStmt) << parent;
    }
    // "Customer Statement" shows "Summary" again but keeps it ticked.
    click(f, "Customer Statement");
    EXPECT_TRUE(f->chkCStmtSummary->isChecked());
    EXPECT_FALSE(f->chkCStmtSummary->isHidden());
    EXPECT_FALSE(f->chkAlreadyPaid->isChecked());
    // The ShowPass box depends on Summary: it was hidden while Summary was forced on and appears
    // once the tick is removed.
    f->chkCStmtSummary->setChecked(false);
    EXPECT_FALSE(f->chkCStmtShowPass->isHidden());

    click(f, "FInvDate");
    EXPECT_EQ(f->Label4_0->text(), "FolderInvDate");
    // The summary node fixes the choice to Summary and takes the second tab away; the sale
    // analysis node after it must bring the tab back.
    click(f, "ATOLSum");
    EXPECT_TRUE(f->optS->isChecked());
    EXPECT_FALSE(f->optD->isEnabled());
    EXPECT_FALSE(f->SSTab2->isTabVisible(1));
    click(f, "SAS");
    EXPECT_TRUE(f->SSTab2->isTabVisible(1));
    EXPECT_FALSE(f->optS->isEnabled());

    // User 2 gets one role with one privilege, which covers the Folder node but not the
    // outstanding report.
    system().exec("INSERT INTO ROLES (RID, Role) VALUES (7, 'Folders only')");
    system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (7, '01.11.01', 'All')");
    system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (2, 'clerk', 'x')");
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (2, 7)");
    core::rt().viUID = 2;
    click(f, "Folder");
    EXPECT_EQ(f->visiblePanel(), TravelPanel::Folder);
    click(f, "Customer Outstanding With Ageing");
    // The whole list of messages is compared, so the clicks before this one must not have raised a
    // box either.
    EXPECT_EQ(responder.texts(), QStringList{"Permission Denied!"});
    // The right is checked before the panel is switched, so a refusal leaves the Folder panel in
    // view.
    EXPECT_EQ(f->visiblePanel(), TravelPanel::Folder);
}

// Escape works in two stages: with a panel open it closes just the panel, and with none open it
// closes the centre.
TEST_F(FInvTravelRPtTest, EscClosesTheVisiblePanelIncludingAtolThenTheCentre) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt *f = centre();
    for (const char *key : {"ATOL", "Supplier Statement", "Petty Cash"}) {
        click(f, key);
        ASSERT_NE(f->visiblePanel(), TravelPanel::None) << key;
        // The key is sent to the tree, not to a box in the panel, so closing must not depend on
        // where the focus is.
        QTest::keyClick(f->Tree, Qt::Key_Escape);
        EXPECT_EQ(f->visiblePanel(), TravelPanel::None) << key;
        EXPECT_TRUE(f->isVisible()) << key;
    }
    QTest::keyClick(f->Tree, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FInvTravelRPtTest, EnterChecksDatesAndMovesAlongAndPicksFillTheFolderRange) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt *f = centre();
    click(f, "Folder");
    // Enter also rewrites an accepted date in the standard form, so "1/jun/2026" becomes
    // "01/Jun/2026" before the focus moves on.
    f->txtDateFrom->setText("1/jun/2026");
    f->txtDateFrom->setFocus();
    QTest::keyClick(f->txtDateFrom, Qt::Key_Return);
    EXPECT_EQ(f->txtDateFrom->text(), "01/Jun/2026");
    EXPECT_TRUE(f->txtdateto->hasFocus());
    f->txtdateto->setText("31/May/2026"); // before From
    QTest::keyClick(f->txtdateto, Qt::Key_Return);
    EXPECT_EQ(responder.lastText(), "Invalid Date");
    // After a refusal the box returns to the working date, not to its previous text, and keeps the
    // focus. Here that date still lies before From, so the test enters a later one before it goes
    // on.
    EXPECT_EQ(f->txtdateto->text(), "15/May/2026");
    EXPECT_TRUE(f->txtdateto->hasFocus());
    f->txtdateto->setText("30/Jun/2026");
    QTest::keyClick(f->txtdateto, Qt::Key_Return);
    EXPECT_TRUE(f->TXTFOLDERNOFROM->hasFocus());

    // The pick list's return: the folder number into From, the focus to To.
    core::ReturnContext c = core::makeReturnContext("FInvTravelRPt", "SelectFolderno1", nullptr);
    // The first cell is what reaches the box. This window's returns are in the first table; the
    // second report window has its own.
    c.cells = QStringList{"5012", "Ann Travel", "5012", "5012"};
    EXPECT_EQ(core::firstReturnTable().run(c, core::FailurePolicy::StopAtFirstFailure),
              core::ReturnTable::Outcome::Done);
    EXPECT_EQ(f->TXTFOLDERNOFROM->text(), "5012");
    EXPECT_TRUE(f->TXTFOLDERNOTO->hasFocus());
    // The same key fills filter 2 here but filter 0 in the second window's table, so a key has a
    // meaning only together with its window.
    c = core::makeReturnContext("FInvTravelRPt", "SelectUsers2", nullptr);
    c.cells = QStringList{"clerk", "2"};
    EXPECT_EQ(core::firstReturnTable().run(c, core::FailurePolicy::StopAtFirstFailure),
              core::ReturnTable::Outcome::Done);
    EXPECT_EQ(f->txtFilter[2]->text(), "clerk");
    EXPECT_EQ(f->txtFilter[2]->property("Tag").toString(), "2");
    EXPECT_EQ(f->txtFilter[0]->text(), "");
}

TEST_F(FInvTravelRPtTest, OkRefusesABadDateAndPrintsTheCustomerStatementOfAFreshWindow) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt *f = centre();
    click(f, "Folder");
    // February has no 31st, so OK must refuse the date itself, even when Enter was never pressed
    // in the box.
    f->txtDateFrom->setText("31/Feb/2026");
    f->cmdFOk_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Date");
    EXPECT_TRUE(reports::engine::reportControl().reportFileName().isEmpty());

    click(f, "Customer Statement");
    // The panel is untouched, so this pins the defaults: balances other than zero within a bound
    // date range, and ShowPass passed as 0 at position 9.
    f->cmdCustOK_Click();
    const auto &crpt = reports::engine::reportControl();
    EXPECT_TRUE(crpt.reportFileName().endsWith("CustStmt.rpt"))
        << crpt.reportFileName().toStdString();
    ASSERT_TRUE(crpt.input().sqlQuery);
    EXPECT_TRUE(
        crpt.input().sqlQuery->sql.startsWith("select * from CustStmt where CustStmt.BALANCE <> 0 "
                                              "and (CustStmt.VRDATE BETWEEN ? AND ?)"));
    EXPECT_EQ(crpt.input().parameterFields.at(9), " ShowPass; 0 ;true");

    // Nothing to select by: the box titled "Travel Report" and no run.
    reports::engine::reportControl().reset();
    // Clearing From is enough to leave no criterion, although To still holds its date. The control
    // was reset just before, so an empty file name proves that no run took place.
    f->txtCStmtDateFrom->clear();
    f->cmdCustOK_Click();
    EXPECT_EQ(responder.lastText(), "Please Enter Criteria.....");
    EXPECT_TRUE(reports::engine::reportControl().reportFileName().isEmpty());
}

// The ATOL panel's OK by node: the orientation frame for a detailed report, a print for a
// summary or the sale analysis, nothing for "ATOL_1101.1".
TEST_F(FInvTravelRPtTest, AtolOkDispatchesByNodeAndOrientation) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt *f = centre();
    const auto &crpt = reports::engine::reportControl();
    click(f, "ATOL");
    // For a detailed report the first OK only opens the orientation frame; nothing is printed
    // until the frame's own button is pressed.
    f->cmdOK->click();
    EXPECT_TRUE(f->frOr->isVisible());
    EXPECT_TRUE(crpt.reportFileName().isEmpty());
    // Landscape is chosen in the frame and shows up as "Land" in the template name.
    f->optL->setChecked(true);
    f->cmdOr->click();
    EXPECT_FALSE(f->frOr->isVisible());
    EXPECT_TRUE(crpt.reportFileName().endsWith("crptATOLDetailsLand.rpt"))
        << crpt.reportFileName().toStdString();

    reports::engine::reportControl().reset();
    // This node neither prints nor opens the frame. The control is reset beforehand, otherwise the
    // landscape report's name would still be there.
    click(f, "ATOL1101");
    f->cmdOK->click();
    EXPECT_TRUE(crpt.reportFileName().isEmpty());
    EXPECT_FALSE(f->frOr->isVisible());

    // A summary has no orientation to choose, so the same button prints at once.
    click(f, "ATOLSum");
    f->cmdOK->click();
    EXPECT_TRUE(crpt.reportFileName().endsWith("crptATOLSummary2.rpt"));
    EXPECT_EQ(crpt.input().parameterFields.at(3), "InvType; All  ; true");

    click(f, "SASwoCOMONLY");
    // The empty From date drops the date range, and "zed" was typed without a Tag. The WHERE
    // clause therefore holds the COMONLY condition alone and is followed directly by GROUP BY.
    f->txtATOLfrm->clear();
    f->txtFilter[3]->setText("zed");
    f->cmdOK->click();
    EXPECT_TRUE(crpt.reportFileName().endsWith("crptSaleAnalysisSummary.rpt"));
    ASSERT_TRUE(crpt.input().sqlQuery);
    EXPECT_TRUE(crpt.input().sqlQuery->sql.contains(
        "WHERE (InvoiceDetails.COMONLY IS NULL OR InvoiceDetails.COMONLY = ?) GROUP BY"))
        << crpt.input().sqlQuery->sql.toStdString();
    EXPECT_EQ(crpt.input().parameterFields.at(7),
              "Head; Sale Analysis Summary (with out Commission) ;true");
}

TEST_F(FInvTravelRPtTest, PettyCashAndSalesSummaryPanelsMoveOnEnterAndRefuseEmptyCriteria) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt *f = centre();
    click(f, "Petty Cash");
    f->txtPCDFrom->setText("nonsense");
    f->txtPCDFrom->setFocus();
    QTest::keyClick(f->txtPCDFrom, Qt::Key_Return);
    EXPECT_EQ(responder.lastText(), "Invalid Date");
    EXPECT_EQ(f->txtPCDFrom->text(), "15/May/2026");
    // The refused text has been replaced with the working date, so a second Enter on the same box
    // is accepted and moves on.
    QTest::keyClick(f->txtPCDFrom, Qt::Key_Return);
    EXPECT_TRUE(f->txtPCDTo->hasFocus());
    QTest::keyClick(f->txtPCDTo, Qt::Key_Return);
    EXPECT_TRUE(f->txtPCPFrom->hasFocus());
    // Enter is sent to the three boxes in turn, and only the final position is checked: box From,
    // box To, account From, then account To.
    for (QLineEdit *b : {f->txtPCPFrom, f->txtPCPTo, f->txtPCAFrom})
        QTest::keyClick(b, Qt::Key_Return);
    EXPECT_TRUE(f->txtPCATo->hasFocus());

    // Without a From date the period no longer counts, and a typed To box has no code, so neither
    // is a criterion and OK must refuse.
    f->txtPCDFrom->clear();
    f->txtPCPTo->setText("typed box"); // no tag, and only the To box
    f->cmdPCOK->click();
    EXPECT_EQ(responder.lastText(), "Please Enter Criteria.....");
    EXPECT_TRUE(reports::engine::reportControl().reportFileName().isEmpty());

    click(f, "Credit Card Reconciliation Statement");
    // The defaults of the panel, the working date and "Not Reconciled", must produce the same
    // formula as a card statement choice with only its dates set.
    f->cmdCCReOK->click();
    EXPECT_EQ(reports::engine::reportControl().input().selectionFormula,
              "{CCReStmt.CARDDATE} in Date(2026,05,15) to Date(2026,05,15) AND "
              "{CCReStmt.RECONCILED} <>'Y' AND {CCReStmt.RECONCILED} <>'D'");
}

TEST_F(FInvTravelRPtTest, TheRangeDialogTakesTheReportPeriodChecksItAndPrintsTheRange) {
    TARVIK_REQUIRE_DATABASE();
    // The period is set before the dialog is created, because its start box is expected to show
    // it. This dialog writes dates as digits, 01/04/2026, unlike the month names in the centre.
    core::rt().vdReportFrom = QDate(2026, 4, 1);
    core::rt().vdReportTo = QDate(2026, 6, 30);
    auto *r = qobject_cast<reports::travel::forms::FRange *>(
        core::FormRegistry::instance().form("FRange"));
    ASSERT_NE(r, nullptr);
    r->show();
    QApplication::setActiveWindow(r);
    EXPECT_EQ(r->windowTitle(), "SelectRange");
    EXPECT_EQ(r->DtpStart->text(), "01/04/2026");
    r->DtpStart->setFocus();
    QTest::keyClick(r->DtpStart, Qt::Key_Return);
    EXPECT_TRUE(r->DtpEnd->hasFocus());
    // 2030 is beyond the financial year, so Enter shows the message and the focus stays on the end
    // date.
    r->DtpEnd->setText("01/01/2030");
    QTest::keyClick(r->DtpEnd, Qt::Key_Return);
    EXPECT_EQ(responder.lastText(), "Date should be within the Financial Year.");
    EXPECT_TRUE(r->DtpEnd->hasFocus());
    r->DtpEnd->setText("31/05/2026");
    r->cmdCashCancel->click();
    EXPECT_FALSE(r->isVisible());

    r->show();
    QApplication::setActiveWindow(r);
    // The end date is entered again after the dialog is reopened, so the test doesn't rely on what
    // Cancel leaves in the box.
    r->DtpEnd->setText("31/05/2026");
    r->cmdCashOk->click();
    // OK narrows the shared report period from 30 June to 31 May. The same date must reach the
    // Atol row of this report session, so screen, runtime state and table agree.
    EXPECT_EQ(core::rt().vdReportTo, QDate(2026, 5, 31));
    EXPECT_TRUE(reports::engine::reportControl().reportFileName().endsWith("CrptPackage.rpt"));
    EXPECT_EQ(
        company()
            .scalar("SELECT ENDDATE FROM Atol WHERE SESSIONID = ?", {core::rt().reportSession})
            .toDate(),
        QDate(2026, 5, 31));
    // The fixture class above has no teardown of its own, so the dialog is unloaded here and a
    // later use starts with a new one.
    core::FormRegistry::instance().unloadForm("FRange");
}

} // namespace
