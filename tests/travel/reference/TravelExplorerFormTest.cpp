#include "ExplorerFixture.h"
#include "RecordFormStandIn.h"
#include "core/session/CompanionPrograms.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "support/ui/RecordingShell.h"
#include "travel/reference/forms/FAirways.h"
#include "travel/reference/forms/FInvOthers.h"
#include "travel/reference/forms/FInvTravel.h"
#include "travel/reference/forms/FTravelSearch.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::reference;
using forms::FInvOthers;
using forms::FInvTravel;
using forms::FTravelSearch;
using test::RecordFormStandIn;

namespace {

// A shell that also notes which view the explorer showed when a modal form opened.
class ExplorerShell : public test::RecordingShell {
public:
    using RecordingShell::RecordingShell;
    // The heading is noted before the call is passed on, so a test can tell that the view changed
    // first and the form opened afterwards. When no explorer is loaded the cast gives null and an
    // empty entry is noted, which keeps viewAtModal in step with the calls.
    QWidget *showModal(const QString &name) override {
        auto *explorer = qobject_cast<core::ListExplorer *>(
            core::FormRegistry::instance().loadedForm(core::formNames::TravelExplorer));
        viewAtModal << (explorer ? explorer->heading() : QString());
        return RecordingShell::showModal(name);
    }
    QStringList viewAtModal;
};

const QStringList explorerStandIns{"FFolder", "FBSPReconcile", "FRoomRates", "FAtol"};

class TravelExplorerFormTest : public test::ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        // A skip in the base setup only returns from that function, so this one has to stop by
        // itself; explorer then stays null.
        if (IsSkipped())
            return;
        auto &forms = core::FormRegistry::instance();
        // The name is captured by value because the form is built later, when the loop variable is
        // gone.
        for (const QString &name : explorerStandIns)
            forms.registerForm(name, [name] { return new RecordFormStandIn(name); });
        RecordFormStandIn::calls().clear();
        // Set before the explorer is created, so the form finds this shell from its first moment.
        core::rt().mainWindow = &shell;
        explorer = qobject_cast<FInvTravel *>(forms.form(core::formNames::TravelExplorer));
        ASSERT_TRUE(explorer);
    }
    // Runs after a skipped setup too. The forms are unloaded while the shell and main window,
    // members of this fixture, still exist.
    void TearDown() override {
        auto &forms = core::FormRegistry::instance();
        for (const QString &name :
             explorerStandIns + QStringList{"FInvTravel", "FInvOthers", "FTravelSearch"})
            forms.unloadForm(name);
        // A test may have set a starter that refers to its own local variables, so it must not
        // outlive the test.
        core::resetProcessStarter();
        ExplorerTest::TearDown();
    }
    // The heading chooses the view, so it has to be set before the listing.
    void show(const QString &view) {
        explorer->setHeading(view);
        explorer->ShowListView(-1);
    }
    // Gives the cells in the order of the list, one for each row the model holds at that moment.
    QStringList column(int c) const {
        QStringList out;
        const auto &m = explorer->controller().model();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.cell(r, c);
        return out;
    }

    test::RecordingMainWindow main;
    // Built from main, so it has to be declared after it.
    ExplorerShell shell{main};
    FInvTravel *explorer = nullptr;
};

TEST_F(TravelExplorerFormTest, TheViewsReadTopDownAndEveryButtonLimitsTheList) {
    TARVIK_REQUIRE_DATABASE();
    QStringList views;
    for (int i = 0; i < explorer->lblHead->count(); ++i)
        views << explorer->lblHead->itemText(i);
    EXPECT_EQ(views, (QStringList{"Hotel Booking View", "BSP", "Airways", "CityCodes", "Insurance",
                                  "ATOL", "Folder"}));
    // Starting from another view makes the switch to the hotel view visible.
    show("Folder");
    explorer->setMFlag(false);
    explorer->Toolbar1_Click("Hotel");
    EXPECT_EQ(shell.shown, QStringList{"FRoomRates"});
    EXPECT_EQ(shell.viewAtModal, QStringList{"Hotel Booking View"});
    // The flag stands for the limited list. It is cleared before each click, so a true value can
    // only come from that click.
    EXPECT_TRUE(explorer->mFlag());
    for (const char *button : {"Activity", "Package", "View"}) {
        explorer->setMFlag(false);
        explorer->Toolbar1_Click(button);
        EXPECT_TRUE(explorer->mFlag()) << button;
    }
    EXPECT_EQ(shell.shown, QStringList{"FRoomRates"}) << "plain clicks open nothing";
}

TEST_F(TravelExplorerFormTest, TheFolderOrderTurnsAtEveryListingAndRefreshShowsAll) {
    TARVIK_REQUIRE_DATABASE();
    // The limited list reaches 14 days ahead: Bravo is on the last day and listed, Charlie is one
    // day later and left out.
    addFolder({"F1", today, "Alpha"});
    addFolder({"F2", today.addDays(14), "Bravo"});
    addFolder({"F3", today.addDays(15), "Charlie"});
    // A folder has one row for each invoice, so Bravo appears twice; Alpha has none and still gets
    // its row. The label therefore counts three records for two folders.
    addInvoice("F2", 1, today, "10");
    addInvoice("F2", 2, today, "20");
    show("Folder");
    EXPECT_EQ(column(2), (QStringList{"Bravo", "Bravo", "Alpha"}));
    EXPECT_EQ(explorer->lbl1_3->text(), "(3 Records Found)");
    // The same call again turns the order from latest first to earliest first.
    show("Folder");
    EXPECT_EQ(column(2), (QStringList{"Alpha", "Bravo", "Bravo"}));
    explorer->InvlistRefresh();
    // The refresh drops the limit, so F3 appears, and it turns the order once more.
    EXPECT_EQ(column(0), (QStringList{"F3", "F2", "F2", "F1"}));
    EXPECT_EQ(explorer->lbl1_3->text(), "(All Records)");
    // Heading 2 lists the folders by date, in turns.
    explorer->setMFlag(true);
    // Sections count from zero, so 1 is the second heading. The signal is sent directly, so no
    // mouse click is needed.
    emit explorer->ListV->header()->sectionClicked(1);
    EXPECT_EQ(column(0), (QStringList{"F1", "F2", "F2"}));
    emit explorer->ListV->header()->sectionClicked(1);
    EXPECT_EQ(column(0), (QStringList{"F2", "F2", "F1"}));
}

TEST_F(TravelExplorerFormTest, AirwaysWithoutItsRightLeavesTheListClearedAndHidden) {
    TARVIK_REQUIRE_DATABASE();
    // With an airline stored, an empty list can only come from the missing right.
    company().exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES (1, 'ZZ', 'Z')");
    explorer->show();
    // Fills the list first, so that there is something to clear. The window is shown before this
    // because a child of a hidden window counts as invisible anyway, which would make the check
    // below worthless.
    show("Folder");
    asUserWith({"01"});
    show("Airways");
    EXPECT_EQ(messages.texts(), QStringList{"Permission Denied!"});
    EXPECT_EQ(explorer->controller().model().rowCount(), 0);
    EXPECT_EQ(explorer->controller().model().columnCount(), 0);
    EXPECT_FALSE(explorer->ListV->isVisible());
    EXPECT_FALSE(explorer->ListV->isEnabled());
}

// An airline saved in its record form is listed by the open explorer at once; the explorer's
// caption names the view it shows, whatever another window wrote in the shared panel.
TEST_F(TravelExplorerFormTest, ASavedAirlineIsListedAtOnceAndTheCaptionNamesTheView) {
    TARVIK_REQUIRE_DATABASE();
    // This test needs the real record form. The teardown does not know its name, so the test
    // unloads it at its end.
    core::FormRegistry::instance().registerForm("FAirways", [] { return new forms::FAirways(); });
    explorer->show();
    show("Airways");
    EXPECT_EQ(explorer->windowTitle(), "Exploring - Airways . . .");
    // Another window writes in the shared panel; the listing after it must still take its caption
    // from the view.
    shell.setPanelText(4, "Customer");
    show("Airways");
    EXPECT_EQ(explorer->windowTitle(), "Exploring - Airways . . .");
    // The list starts empty, so the BA found below comes from the save.
    EXPECT_EQ(explorer->controller().model().rowCount(), 0);

    auto *airline =
        qobject_cast<forms::FAirways *>(core::FormRegistry::instance().form("FAirways"));
    ASSERT_TRUE(airline);
    airline->txtID->setText("BA");
    airline->txtName->setText("British Airways");
    airline->BtnSave->click();
    // No listing is asked for between the save and this check, so the explorer must have refreshed
    // by itself.
    EXPECT_EQ(column(0), QStringList{"BA"});
    core::FormRegistry::instance().unloadForm("FAirways");
}

TEST_F(TravelExplorerFormTest, ARowOpensItsFormWithItsKeyBehindItsRight) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    addFolder({"F9", today, "Alpha"});
    // One record for each view, so row 0 is the record whose key the case expects. The room rate
    // points to its hotel by HID, and the form is given the hotel's name and that key.
    db.exec("INSERT INTO QBSP100 (INVNO, SELC) VALUES (12, 'R')");
    db.exec("INSERT INTO HOTE101 (HID, HName) VALUES ('H1', 'Grand')");
    db.exec("INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID) VALUES (4, 'H1', 0, '')");
    db.exec("INSERT INTO ATOLHEADER (VERSION) VALUES (3)");
    struct Case {
        const char *view;
        QStringList calls;
        QStringList shown;
    };
    // The key is the last word of each call: F9, 12, H1 and 3. The bill has no method of its own
    // for this and goes in through the key handler of the invoice box.
    const Case cases[] = {
        {"Folder", {"FFolder.fnSelectFolderDetails F9"}, {"FFolder"}},
        {"BSP", {"FBSPReconcile.txtInvNo_KeyDown 13 0 12"}, {"FBSPReconcile"}},
        {"Hotel Booking View", {"FRoomRates.SelectRoomRate Grand H1"}, {"FRoomRates"}},
        {"ATOL", {"FAtol.SelectDetails 3"}, {"FAtol"}},
    };
    for (const Case &c : cases) {
        // Both records only grow, so without clearing them each case would also see those before
        // it.
        RecordFormStandIn::calls().clear();
        shell.shown.clear();
        show(c.view);
        explorer->selectRow(0);
        explorer->CallGrdTransDoubleClick();
        EXPECT_EQ(RecordFormStandIn::calls(), c.calls) << c.view;
        EXPECT_EQ(shell.shown, c.shown) << c.view;
    }
    // Without rights only the bill opens.
    asUserWith({});
    for (const Case &c : cases) {
        RecordFormStandIn::calls().clear();
        // Cleared before the listing, so the texts cover the listing and the double click
        // together: one refusal in all, or none for the bill.
        messages.clear();
        show(c.view);
        explorer->selectRow(0);
        explorer->CallGrdTransDoubleClick();
        const bool bill = QString::fromLatin1(c.view) == u"BSP";
        EXPECT_EQ(RecordFormStandIn::calls(), bill ? c.calls : QStringList{}) << c.view;
        EXPECT_EQ(messages.texts(), bill ? QStringList{} : QStringList{"Permission Denied!"})
            << c.view;
    }
}

TEST_F(TravelExplorerFormTest, AnAirlineGoesToTheCompanionWithItsCode) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES (1, 'ZZ', 'Z')");
    QStringList started;
    // Stands in for the start of a program: it keeps the arguments, starts nothing and reports
    // success.
    core::setProcessStarter([&](const QString &, const QStringList &arguments) {
        started << arguments.join(u' ');
        return true;
    });
    // With this set, the airline goes to the companion program instead of a form of this one.
    core::rt().vbExtAirways = true;
    show("Airways");
    explorer->selectRow(0);
    explorer->CallGrdTransDoubleClick();
    // Asserted, because the lines below read the first entry.
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].contains(u"AIRID=ZZ")) << started[0].toStdString();
    EXPECT_TRUE(started[0].contains(u"AIRIDNEW=0")) << started[0].toStdString();
}

TEST_F(TravelExplorerFormTest, TheSavedCityFilterListsOnlyItsCities) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME, COUNTRY) VALUES "
                   "(1, 'PAR', 'Paris', 'France'), (2, 'LON', 'London', 'UK')");
    // An update changes a row that is already there, so the company must come with a criteria row
    // for the cities.
    company().exec("UPDATE Criteria SET cField = 'COUNTRY', cCondition = '=', cValue = 'France' "
                   "WHERE cmoduleId = 'CityCodes'");
    show("CityCodes");
    EXPECT_EQ(column(0), QStringList{"PAR"});
    // The refresh passes over the saved filter and lists both cities, by code or name and not by
    // CITYCODE, where Paris is first.
    explorer->FinvListRefresh();
    EXPECT_EQ(column(0), (QStringList{"LON", "PAR"}));
}

TEST_F(TravelExplorerFormTest, TheBspPanelAsksForCriteriaAndHeadsWithTheStatus) {
    TARVIK_REQUIRE_DATABASE();
    auto &crpt = reports::engine::reportControl();
    // The report control is shared, so an input left by another test would look like a printed
    // report.
    crpt.reset();
    explorer->Toolbar1_Click("BSPReport");
    EXPECT_EQ(explorer->Label44->text(), "BSP Reconciliation");
    // Two empty dates and the status "All" limit nothing, and such a report is refused.
    explorer->txtBSPReStmtDateFrom->clear();
    explorer->TxtBSPReStmtDateTo->clear();
    explorer->ComBSPReStmtStatus->setCurrentText("All");
    explorer->cmdBSPReOK->click();
    EXPECT_EQ(messages.texts(), QStringList{"Please Enter Criteria....."});
    EXPECT_EQ(messages.lastTitle(), "Travel Report");
    EXPECT_FALSE(crpt.input().sqlQuery) << "nothing printed";

    messages.clear();
    // One bad date is enough to stop the report, though the other is good.
    explorer->txtBSPReStmtDateFrom->setText("abc");
    explorer->TxtBSPReStmtDateTo->setText("31/May/2026");
    explorer->cmdBSPReOK->click();
    EXPECT_EQ(messages.texts(), QStringList{"Invalid Date"});
    EXPECT_FALSE(crpt.input().sqlQuery);

    messages.clear();
    // The end date still holds 31/May/2026 from the step before. Two dates and a status make up
    // the three values bound to the query.
    explorer->txtBSPReStmtDateFrom->setText("01/May/2026");
    explorer->ComBSPReStmtStatus->setCurrentText("Holded");
    explorer->cmdBSPReOK->click();
    ASSERT_TRUE(crpt.input().sqlQuery);
    // The chosen status ends the heading of the report.
    EXPECT_EQ(crpt.input().parameterFields.at(1),
              " Header; BSP Reconcilation Statement - Holded ;true");
    EXPECT_EQ(crpt.input().sqlQuery->values.size(), 3);
    EXPECT_EQ(crpt.reportFileName(), "BSPStmt.rpt");
    crpt.reset();
}

TEST_F(TravelExplorerFormTest, EscClosesThePanelFirst) {
    TARVIK_REQUIRE_DATABASE();
    explorer->show();
    explorer->Toolbar1_Click("BSPTrial");
    EXPECT_TRUE(explorer->FrBSPReStmt->isVisible());
    EXPECT_EQ(explorer->ComBSPReStmtSortby->currentText(), "Ticket No");
    // Esc pressed in a box of the panel closes the panel and leaves the window open; pressed in
    // the list with no panel open, it hides the window.
    QTest::keyClick(explorer->txtBSPReStmtDateFrom, Qt::Key_Escape);
    EXPECT_FALSE(explorer->FrBSPReStmt->isVisible());
    EXPECT_TRUE(explorer->isVisible());
    QTest::keyClick(explorer->ListV, Qt::Key_Escape);
    EXPECT_FALSE(explorer->isVisible());
}

TEST_F(TravelExplorerFormTest, TheFolderSearchChecksItsBoxesAndListsWhatItFinds) {
    TARVIK_REQUIRE_DATABASE();
    addFolder({"F1", QDate(2026, 1, 5), "SMITH"});
    addFolder({"F2", QDate(2026, 9, 5), "SMYTH"});
    addFolder({"F3", today, "JONES"});
    auto *search = qobject_cast<FTravelSearch *>(
        core::FormRegistry::instance().form(core::formNames::TravelSearch));
    ASSERT_TRUE(search);
    search->show();
    QApplication::setActiveWindow(search);
    // The boxes are checked when the focus leaves them, and Qt moves the focus only within an
    // active window, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(search));
    search->txtInvDateF->setFocus();
    QTest::keyClicks(search->txtInvDateF, "abc");
    // Leaving the date box sets off its check, which reports the text and empties the box.
    search->txtInvAmtF->setFocus();
    EXPECT_EQ(messages.texts(), QStringList{"Invalid Date"});
    EXPECT_TRUE(search->txtInvDateF->text().isEmpty());
    QTest::keyClicks(search->txtInvAmtF, "12.5");
    search->txtFolder->setFocus();
    // Leaving the amount box rewrites 12.5 with two decimals.
    EXPECT_EQ(search->txtInvAmtF->text(), "12.50");
    // Emptied so that the amount does not narrow the search below.
    search->txtInvAmtF->clear();

    // The star stands for the letters between, so SMITH and SMYTH are found and JONES is not. The
    // later folder, F2, comes first.
    search->txtCustomerName->setText("SM*TH");
    search->BtnSearch->click();
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(explorer->heading(), "Folder");
    EXPECT_EQ(column(0), (QStringList{"F2", "F1"}));
    // The next filtered listing still shows the search, until a company opens.
    explorer->pct2_Click();
    explorer->pct2_Click();
    EXPECT_EQ(column(0), (QStringList{"F2", "F1"}));

    messages.clear();
    // After a search that found something the form is hidden but still loaded, so the same object
    // can be shown again.
    search->show();
    search->txtCustomerName->setText("NOBODY");
    search->BtnSearch->click();
    EXPECT_EQ(messages.texts(), QStringList{"No Match Found."});
    // A search without a match unloads its form; waiting events are run before the registry is
    // asked.
    QApplication::processEvents();
    EXPECT_FALSE(core::FormRegistry::instance().loadedForm(core::formNames::TravelSearch));
}

TEST_F(TravelExplorerFormTest, TheCloseBoxOnlyHidesTheSearch) {
    TARVIK_REQUIRE_DATABASE();
    auto &forms = core::FormRegistry::instance();
    auto *search = qobject_cast<FTravelSearch *>(forms.form(core::formNames::TravelSearch));
    search->show();
    search->txtFolder->setText("F7");
    // The event is sent straight to the form, already accepted, so the form itself has to keep the
    // window from being closed for good.
    QCloseEvent close;
    close.setAccepted(true);
    QApplication::sendEvent(search, &close); // the close box
    EXPECT_FALSE(search->isVisible());
    // The same object is still registered and keeps its text, so a search can be taken up where it
    // was left.
    EXPECT_EQ(forms.loadedForm(core::formNames::TravelSearch), search);
    EXPECT_EQ(search->txtFolder->text(), "F7");
}

class ProductsExplorerTest : public TravelExplorerFormTest {
protected:
    // The registry hands out one form, which the base teardown unloads. Calling this again would
    // list the products afresh in it.
    FInvOthers *products() {
        auto *f = qobject_cast<FInvOthers *>(core::FormRegistry::instance().form("FInvOthers"));
        f->setHeading("Product");
        f->ShowListView();
        return f;
    }
};

// More products than one block: the list shows the first block, counted whole; End pressed on
// the list reads on until every product stands once in the order of their codes, and a product
// code typed into a list listed afresh finds its product beyond the first block.
TEST_F(ProductsExplorerTest, TheProductsAreReadAsTheListScrollsAndTypedCodesReadOn) {
    TARVIK_REQUIRE_DATABASE();
    const int count = 600;
    // Added from the highest code down: the list is in the order of the codes all the same.
    company().exec(QString("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                           "WHERE n < %1) INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) "
                           "SELECT %2 - n, 'C' || (%3 - n), 'Product' FROM seq")
                       .arg(count)
                       .arg(count + 1)
                       .arg(1000 + count + 1));
    FInvOthers *f = products();
    f->resize(800, 600);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    // A reference to the form's own model, so the counts below follow each fetch and each new
    // listing.
    core::TextTableModel &m = f->controller().model();
    EXPECT_EQ(f->lbl1_3->text(), "(600 Records Found)");
    EXPECT_LT(m.rowCount(), count);

    f->ListV->setFocus();
    // Each End goes to the last row read so far and makes the list fetch more. The limit of 20
    // presses ends the loop if the reading stalls, and the count below then fails.
    for (int press = 0; press < 20 && m.canFetchMore(); ++press) {
        QTest::keyClick(f->ListV, Qt::Key_End);
        QApplication::processEvents();
    }
    ASSERT_EQ(m.rowCount(), count);
    for (int r = 0; r < count; ++r) {
        // Row r must hold code r + 1 and user code C followed by 1001 + r, so row 0 is 1 with
        // C1001. A gap or a repeated product at the edge of a block would shift the rows after it.
        ASSERT_EQ(m.cell(r, 5), QString::number(r + 1)) << r;
        ASSERT_EQ(m.cell(r, 0), QString("C%1").arg(1001 + r)) << r;
    }

    f->ShowListView();
    // The new listing is back to its first block, which must end before the product sought;
    // otherwise the typing would have nothing to read on for.
    ASSERT_LT(m.rowCount(), 555);
    f->ListV->setFocus();
    // Typed in lower case, it still finds C1555, which is product 555 in row 554, as 1001 + 554 =
    // 1555.
    QTest::keyClicks(f->ListV, "c1555");
    ASSERT_EQ(f->selectedRow(), 554);
    EXPECT_EQ(m.cell(f->selectedRow(), 5), "555");
    // The selection also sets the shared record code.
    EXPECT_EQ(core::rt().vnRecordCode, 555);
}

TEST_F(ProductsExplorerTest, DeleteTakesTheSelectedProductAfterItsChecks) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    // Each product meets one outcome: P1 has an opening balance of 4, P2 has a sale, and P3 has a
    // balance of zero and no sale.
    db.exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (1, 'P1', 'Stocked'), "
            "(2, 'P2', 'Sold'), (3, 'P3', 'Unused')");
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, OPTBAL) VALUES (1, 'NOS', 4), "
            "(3, 'NOS', 0)");
    db.exec("INSERT INTO QEL0009SA_2026 (TRANID, PMCODE) VALUES (1, 2)");
    core::rt().vvDEL_D = 1;
    core::rt().vnPMCODE = 2; // opened last: not the one deleted
    FInvOthers *f = products();
    // The row is looked up for each case because a deletion moves the rows; -1 means the code is
    // not listed.
    const auto rowOf = [&](const char *code) {
        for (int r = 0; r < f->controller().model().rowCount(); ++r)
            if (f->controller().model().cell(r, 0) == QLatin1String(code))
                return r;
        return -1;
    };
    // The product's code, the refusal expected after the question (empty if it is deleted), and
    // the number of products left.
    const std::tuple<const char *, const char *, qint64> cases[] = {
        {"P1", "Deletion is not possible, Opening balance found", 3},
        {"P2", "Deletion is not possible", 3},
        {"P3", "", 2}};
    for (const auto &[code, refusal, left] : cases) {
        messages.clear();
        // The question comes before the checks, so even a refused deletion needs its Yes.
        messages.queue(platform::Answer::Yes);
        f->selectRow(rowOf(code));
        f->BtnDelete_Click();
        QStringList expected{"Do you Want to Delete ?"};
        if (*refusal)
            expected << QString::fromLatin1(refusal);
        EXPECT_EQ(messages.texts(), expected) << code;
        EXPECT_EQ(test::rows::count(db, "QEL0004"), left) << code;
    }
    // The unit row goes with its product.
    EXPECT_EQ(test::rows::count(db, "QEL0004UNIT", "PMCODE = 3"), 0);

    // Without the right the refusal comes first: no question is asked, and P1 and P2 remain.
    core::rt().vvDEL_D = 0;
    messages.clear();
    main.setPanelText(6, "Product");
    f->selectRow(rowOf("P1"));
    f->BtnDelete_Click();
    EXPECT_EQ(messages.texts(),
              QStringList{"Your Permission To Delete Particular Product Is Denied"});
    EXPECT_EQ(test::rows::count(db, "QEL0004"), 2);
}

} // namespace
