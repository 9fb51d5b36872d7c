/*
 * Tests the second travel report window by way of the centre window that opens it. A click on a
 * tree node in the centre sets up one panel of the second window; the tests then fill boxes, press
 * OK and read the file name, query, formula and parameters left in the shared report control. The
 * window lives in the form registry under its name, so its values last from click to click until
 * it is unloaded.
 */
#include "reports/travel/forms/FInvTravelRPt2.h"
#include "reports/travel/forms/FInvTravelRPt.h"

#include "TravelReportsFixture.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvik;
using reports::travel::forms::FInvTravelRPt;
using reports::travel::forms::FInvTravelRPt2;

namespace {

// Adds the way to reach the second window and short access to the last report input.
class FInvTravelRPt2Test : public test::TravelReportsTest {
protected:
    // The window is unloaded before the base fixture is torn down, so values typed in one test
    // can't turn up as defaults in the next.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FInvTravelRPt2");
        test::TravelReportsTest::TearDown();
    }
    // Asks the registry by name on each call, so callers need not keep a pointer to the centre.
    FInvTravelRPt *centre() {
        auto *f =
            qobject_cast<FInvTravelRPt *>(core::FormRegistry::instance().form("FInvTravelRPt"));
        f->show();
        return f;
    }
    // A node of the centre as the user clicks it; the second window as it then stands.
    FInvTravelRPt2 *click(const char *key) {
        // The node is made current before the handler runs, as a real click would do. The result
        // is null when no second window is loaded, for instance after a refused permission. Take
        // the returned pointer again after each click, because an earlier window may have been
        // unloaded.
        FInvTravelRPt *f = centre();
        f->Tree->setCurrentItem(f->node(key));
        f->Tree_Click(key);
        return qobject_cast<FInvTravelRPt2 *>(
            core::FormRegistry::instance().loadedForm("FInvTravelRPt2"));
    }
    // Refers to the one shared report control, which keeps its last run until it is reset. A test
    // that expects no report must reset it first if something ran before.
    static const reports::engine::ReportInput &input() {
        return reports::engine::reportControl().input();
    }
    static QString file() { return reports::engine::reportControl().reportFileName(); }
};

TEST_F(FInvTravelRPt2Test, FirstShowCarriesTheDefaultsCancelKeepsValuesEscRestoresThem) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt2 *w = click("TOP Customer/Supplier");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->FrTOPCS->isVisible());
    // The window takes its width from the panel shown, so each panel's width matters to the
    // layout.
    EXPECT_EQ(w->width(), w->FrTOPCS->width());
    for (QLineEdit *b : {w->txtDateFrom, w->txtdateto, w->txtPOPDFrom, w->txtPOPDTo,
                         w->txtASCRDFrom, w->txtASCRDTo, w->txtAPCRDFrom, w->txtAPCRDTo})
        EXPECT_EQ(b->text(), "15/May/2026") << b->objectName().toStdString();
    // The top list starts with the whole financial year, whereas the boxes above start with the
    // working date.
    EXPECT_EQ(w->txtTOPCSDFrom->text(), "01/Apr/2026");
    EXPECT_EQ(w->txtTOPCSDTo->text(), "31/Mar/2027");
    EXPECT_EQ(w->ComTOPCSType->currentText(), "Supplier");
    EXPECT_EQ(w->ComTOPCSType->property("Tag").toString(), "QTOPSupp");
    EXPECT_EQ(w->txtTOPCSNoR->text(), "1");
    EXPECT_EQ(w->cmbStatus->currentText(), "All");
    EXPECT_EQ(w->cmbPOPStatus->currentText(), "All");

    w->txtTOPCSNoR->setText("10");
    // Cancel hides the window but leaves it loaded, which is why the 10 is still there after the
    // next click.
    w->cmdTOPCSCancel->click();
    EXPECT_FALSE(w->isVisible());
    w = click("TOP Customer/Supplier");
    EXPECT_EQ(w->txtTOPCSNoR->text(), "10");

    // Escape unloads instead of hiding. Events are processed before the registry is asked, and the
    // old pointer must not be used from here on; the next click supplies a new window with the
    // default 1.
    QTest::keyClick(w->txtTOPCSNoR, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(core::FormRegistry::instance().loadedForm("FInvTravelRPt2"), nullptr);
    w = click("TOP Customer/Supplier");
    EXPECT_EQ(w->txtTOPCSNoR->text(), "1");

    // A node of the centre's own panels unloads the second window.
    click("Petty Cash");
    QCoreApplication::processEvents();
    EXPECT_EQ(core::FormRegistry::instance().loadedForm("FInvTravelRPt2"), nullptr);
}

TEST_F(FInvTravelRPt2Test, FolderQueryAsksTheFolderRightAndPrintsTheDefaults) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt2 *w = click("Folder Query");
    ASSERT_NE(w, nullptr);
    // No box is touched, so the query rests on the working date and the exclusion of status 4. The
    // dates are bound as parameters and don't appear in the SQL text.
    w->cmdFOk->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(file().endsWith("crptFolderQuery.rpt")) << file().toStdString();
    ASSERT_TRUE(input().sqlQuery);
    EXPECT_TRUE(input().sqlQuery->sql.contains(
        "WHERE ((FolderMaster.FOLDERDATE BETWEEN ? AND ?) AND (FolderMaster.STATUS <> 4)) "
        "ORDER BY FolderMaster.FOLDERNO"))
        << input().sqlQuery->sql.toStdString();
    EXPECT_EQ(input().parameterFields.size(), 14u);
    EXPECT_EQ(input().parameterFields.at(1), "dtFrom; 15/May/2026 ;true");
    EXPECT_EQ(input().parameterFields.at(11), "Status; All ;true");

    // Nothing to select by: the box titled "Travel Report", and the window stays with its values.
    reports::engine::reportControl().reset();
    w = click("Folder Query");
    // Both defaults have to go to leave no criterion: the tick removes the status condition, and
    // the empty From date removes the range although To is still filled.
    w->chkFCanclled->setChecked(true);
    w->txtDateFrom->clear();
    w->cmdFOk->click();
    EXPECT_EQ(responder.lastText(), "Please Enter Criteria.....");
    EXPECT_TRUE(file().isEmpty());
    EXPECT_TRUE(w->isVisible());

    // Role 7 receives a single privilege and user 2 receives that role. The same user can then
    // show both outcomes: Folder Query refused, Hotel Guest List opened.
    system().exec("INSERT INTO ROLES (RID, Role) VALUES (7, 'Hotels only')");
    system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (7, '01.11.15.01', 'All')");
    system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (2, 'clerk', 'x')");
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (2, 7)");
    core::rt().viUID = 2;
    // The window has to go first. If it stayed loaded from the step above, click would find it and
    // the null check would prove nothing.
    core::FormRegistry::instance().unloadForm("FInvTravelRPt2");
    QCoreApplication::processEvents();
    EXPECT_EQ(click("Folder Query"), nullptr);
    EXPECT_EQ(responder.lastText(), "Permission Denied!");
    EXPECT_NE(click("Hotel Guest List"), nullptr);
}

TEST_F(FInvTravelRPt2Test, NodesSetUpTheCommissionAndAgentPanels) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt2 *w = click("Travel Commission Report");
    // This number is left in a box that the next node hides. The formula checked below has no
    // condition for it, so a hidden box must not filter.
    w->txtPOPDocNo->setText("12");
    w = click("Request for Commission");
    EXPECT_EQ(w->Label8->text(), "Request for Commission");
    EXPECT_TRUE(w->txtPOPDocNo->isHidden());
    EXPECT_FALSE(w->txtSupplier->isHidden());
    // The supplier box takes over the place of the hidden document box.
    EXPECT_EQ(w->txtSupplier->y(), w->txtPOPDocNo->y());
    EXPECT_FALSE(w->cmbPOPStatus->isEnabled());
    // Enter in the invoice box skips the hidden document box.
    QApplication::setActiveWindow(w);
    w->txtPOPInvoice->setFocus();
    QTest::keyClick(w->txtPOPInvoice, Qt::Key_Return);
    EXPECT_TRUE(w->txtPOPPFrom->hasFocus());
    w->txtSupplier->setText("Sky Air");
    // The code in the Tag does the selecting: the formula ends with PRTYCODE = 8, and the name Sky
    // Air does not occur in it.
    w->txtSupplier->setProperty("Tag", "8");
    w->cmdPOPOK->click();
    EXPECT_TRUE(file().endsWith("CrptReqForCommission.rpt"));
    EXPECT_EQ(input().selectionFormula,
              "{QTRCOM200.FIDATE} in Date(2026,05,15) to Date(2026,05,15) AND "
              "{QTRCOM200.Status}='GR' AND{QEL0002.PRTYCODE} = 8");

    w = click("SBy Sell Amount");
    EXPECT_TRUE(w->chkASCRCC->isHidden());
    // Focus is only reported inside an active window, so it is activated before each focus check.
    QApplication::setActiveWindow(w);
    w->txtASCRAFrom->setFocus();
    QTest::keyClick(w->txtASCRAFrom, Qt::Key_Return);
    EXPECT_TRUE(w->cmdASCROK->hasFocus());
    w = click("SBy Profit");
    w->cmdASCROK->click();
    EXPECT_TRUE(file().endsWith("CrptAgentSalesCommProfitSum.rpt")) << file().toStdString();
    // The summary of the panel's day is read from the bookers' day rows, of that day.
    ASSERT_TRUE(input().sqlQuery);
    EXPECT_TRUE(input().sqlQuery->sql.contains("AgentDays")) << input().sqlQuery->sql.toStdString();
    EXPECT_EQ(input().sqlQuery->values, (QVariantList{QDate(2026, 5, 15), QDate(2026, 5, 15)}));

    // "By Profit" with the charges unticked: an empty panel is refused, the next run has one
    // "woCC" only.
    w = click("SBy Profit");
    w->chkASCRCC->setChecked(false);
    w->chkASCRSummary->setChecked(false);
    w->txtASCRDFrom->clear();
    w->txtASCRDTo->clear();
    w->cmdASCROK->click();
    EXPECT_EQ(responder.lastText(), "Please Enter Criteria.....");
    w->txtASCRDFrom->setText("15/May/2026");
    w->txtASCRDTo->setText("15/May/2026");
    // The refused run before this one must leave nothing behind in the name. A suffix added twice
    // would end in "woCCwoCC.rpt" and fail the check.
    w->cmdASCROK->click();
    EXPECT_TRUE(file().endsWith("CrptAgentSalesCommProfitwoCC.rpt")) << file().toStdString();
}

TEST_F(FInvTravelRPt2Test, PicksAndCalendarWriteIntoTheirBoxes) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt2 *w = click("Hotel Guest List");
    // Stands in for a pick list: it names the window and the key, supplies the cells of the chosen
    // row and runs the table of returns for this window. The key decides which boxes are filled.
    const auto pick = [](const char *key, QStringList cells) {
        core::ReturnContext c = core::makeReturnContext("FInvTravelRPt2", key, nullptr);
        c.cells = cells;
        return core::secondReturnTable().run(c, core::FailurePolicy::StopAtFirstFailure);
    };
    // A hotel pick splits its row: the first cell becomes the visible text and the code H7 goes
    // into the Tag.
    EXPECT_EQ(pick("txtHGLHFrom", {"Grand", "H7", "H7", "H7"}), core::ReturnTable::Outcome::Done);
    EXPECT_EQ(w->txtHGLHFrom->text(), "Grand");
    EXPECT_EQ(w->txtHGLHFrom->property("Tag").toString(), "H7");
    // A user pick goes to the filter box and must leave the agent box alone.
    EXPECT_EQ(pick("SelectUsers2", {"clerk", "2"}), core::ReturnTable::Outcome::Done);
    EXPECT_EQ(w->txtFilter[0]->text(), "clerk");
    EXPECT_EQ(w->txtASCRAFrom->text(), "");
    w = click("Folder Query");
    QApplication::setActiveWindow(w);
    // For a product the code 2 is shown, not the name Hotel, and the focus moves on to the To box.
    EXPECT_EQ(pick("Product1", {"Hotel", "2", "2", "2"}), core::ReturnTable::Outcome::Done);
    EXPECT_EQ(w->txtFProCodeFrom->text(), "2");
    EXPECT_TRUE(w->txtFproTo->hasFocus());
    core::returnPickedDate("FInvTravelRPt2", "txtHGLIODTo", "20/May/2026");
    EXPECT_EQ(w->txtHGLIODTo->text(), "20/May/2026");
    // A date can return under the name of its box, as above, or under a key of its own:
    // FolderDateTo ends up in txtdateto.
    core::returnPickedDate("FInvTravelRPt2", "FolderDateTo", "21/May/2026");
    EXPECT_EQ(w->txtdateto->text(), "21/May/2026");

    // Index 3 selects both the template number and the heading. The hotel picked earlier still
    // applies although another panel has been opened since, so its Tag H7 is in the formula.
    w->ComHGLType->setCurrentIndex(3);
    w->cmdHGLOK->click();
    EXPECT_TRUE(file().endsWith("HotelGuestList3.rpt")) << file().toStdString();
    EXPECT_EQ(input().parameterFields.at(4), " Head; Guest List with Commission Details ;true");
    EXPECT_EQ(input().selectionFormula, "{QHotelGuestList.HOTELLOC} = 'H7'");
}

TEST_F(FInvTravelRPt2Test, TopListAndAirlineSalesFromThePanels) {
    TARVIK_REQUIRE_DATABASE();
    FInvTravelRPt2 *w = click("TOP Customer/Supplier");
    w->ComTOPCSType->setCurrentIndex(0);
    // The handler is called directly after the index is set. It puts the view name in the Tag, and
    // that name returns in the template and in the formula.
    w->ComTOPCSType_Click();
    EXPECT_EQ(w->ComTOPCSType->property("Tag").toString(), "QTOPCust");
    w->txtTOPCSNoR->setText("10");
    w->cmdTOPCSOK->click();
    EXPECT_TRUE(file().endsWith("CrptQTOPCust.rpt"));
    EXPECT_EQ(input().parameterFields.at(2), " Header; TOP 10 CUSTOMERS ;true");
    EXPECT_EQ(input().selectionFormula,
              "{QTOPCust.VRDATE} in Date(2026,04,01) to Date(2027,03,31)");

    w = click("Airline Sales with Tax");
    // With nothing entered the run is not refused: the status condition stands alone in the
    // formula.
    w->cmdASwTOK->click();
    EXPECT_EQ(input().selectionFormula, "{FolderMaster.STATUS}<>4");

    w = click("Air Ticket Register");
    // A bad date stops the run with a message and keeps the window open for correction, whereas a
    // successful OK on the folder panel hides it.
    w->txtATRDFrom->setText("nonsense");
    w->cmdATROK->click();
    EXPECT_EQ(responder.lastText(), "Invalid Date");
    EXPECT_TRUE(w->isVisible());
}

} // namespace
