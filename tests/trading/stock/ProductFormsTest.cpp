/*
 * Drives the product wizard, the product record and the brand and group windows through their own
 * widgets, then checks the messages, the page shown and the rows written. Windows are fetched by
 * name from the form registry; the wizard and the record each hand out a ProductEntry, whose boxes
 * a test fills before pressing Finish. What a window tells the user is read back from the
 * responder. User, creation right, program date and the product to edit travel through the shared
 * state of core::rt(), so they must be set before the step that reads them.
 */
#include "core/forms/ExploringForm.h"
#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "support/BooksAgree.h"
#include "support/ui/CompanyFormFixture.h"
#include "trading/stock/forms/FBrand.h"
#include "trading/stock/forms/FInvRecord.h"
#include "trading/stock/forms/FInvWizard.h"
#include "trading/stock/forms/FPrdGroup.h"
#include "trading/stock/forms/ProductEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::stock;
using namespace tarvik::trading::stock::forms;

class ProductFormsTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so it has to be asked about
        // here before the databases are used.
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'Clerk', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (7, 1)");
        core::RunTimeState &s = core::rt();
        // The user id matches the USERS and PERMISSIONSS rows just stored. vvADD_D is the creation
        // right, which the first wizard test takes away again.
        s.viUID = 7;
        s.vvADD_D = 1;
        s.vdProgramDate = QDate(2026, 6, 15);
        main.setPanelText(6, "Product");
    }
    void TearDown() override {
        // The windows go before the base fixture is torn down, so none outlives what it was opened
        // on and the next test gets a fresh one.
        for (const char *f : {"FInvRecord", "FInvWizard", "FPrdGroup", "FBrand"})
            core::FormRegistry::instance().unloadForm(f);
        CompanyFormTest::TearDown();
    }
    // Gives null when the window is of another class, so callers assert the result before using
    // it.
    template <typename F> F *form(const char *name) {
        return qobject_cast<F *>(core::FormRegistry::instance().form(name));
    }
    // Goes through the entry row and its Add button, so the entry's own checks decide whether the
    // unit is taken. A refused unit leaves its message in the responder.
    static void addUnit(ProductEntry *e, const char *unit, const char *factor,
                        const char *opening) {
        e->cmbUnit->setEditText(unit);
        e->txtUnitValue->setText(factor);
        e->txtOpeningBal->setText(opening);
        e->cmdAdd->click();
    }
};

TEST_F(ProductFormsTest, WizardRefusesOnTheRightPageAndTotalsTheOpening) {
    auto *w = form<FInvWizard>("FInvWizard");
    ASSERT_TRUE(w);
    ProductEntry *e = w->entry();
    const qint64 next = core::PeekNextNumber(company(), year, "PMNO");
    EXPECT_EQ(e->TxtCode->text(), QStringLiteral("PRD/%1").arg(next));
    e->txtName->setText("Guide book");
    EXPECT_EQ(e->txtAlias->text(), "Guide book");
    // Pressed from the first page, Finish turns to the page that holds the missing field. Pages
    // count from 0.
    w->BtnFinish->click();
    EXPECT_EQ(responder.lastText(), "Please Specify the Group Name");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    EXPECT_EQ(w->page(), 2);

    e->chkMultiUnits->setChecked(true);
    addUnit(e, "NOS", "1", "10");
    addUnit(e, "Packet", "12", "2");
    // 10 x 1 + 2 x 12 = 34, in the base unit. The trailing space is part of the text shown.
    EXPECT_EQ(e->txtTotalOpening->text(), "34.00 ");
    e->txtGroupCode->setText("1");
    e->txtGroupName->setText("Books");
    e->txtAccountName->setText("Sales");
    e->txtPMPURAC->setText("Purchases");
    e->txtPMCOMMAC->setText("Commission");
    // K.G is not among the units entered, NOS and Packet, so the base unit has no details and
    // Finish refuses it on the units page.
    e->txtBaseUnit->setEditText("K.G");
    w->show();
    // A tax code never picked is asked for on its page, not stored as 0 for the record window to
    // refuse later.
    QTest::mouseClick(w->BtnFinish, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), "Please specify the Tax Code");
    EXPECT_EQ(w->page(), 3);
    QTest::keyClicks(e->txttaxNo, "2");
    QTest::mouseClick(w->BtnFinish, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), "Please Enter the Base Unit Details");
    EXPECT_EQ(w->page(), 4);
    // Three refusals so far, and none has left a product row.
    EXPECT_EQ(count("QEL0004"), 0);

    // Finish then says the product was added.
    e->txtBaseUnit->setEditText("NOS");
    QTest::mouseClick(w->BtnFinish, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), "Added successfully");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    EXPECT_EQ(count("QEL0004", "PMCODE = ? AND TAXNO = 2", {next}), 1);
    // Stock is stored in millionths: 34 x 1,000,000. The two rows are not one for each unit, since
    // the record test also finds two after entering a single unit.
    EXPECT_EQ(count("QEL0015", "PMCODE = ? AND PMSTOCKIN = 34000000", {next}), 2);
    // The wizard leaves this table alone; a save from the record window does write a row to it.
    EXPECT_EQ(count("ProductMaster"), 0);
    // Blank again for the next product, on the first page.
    EXPECT_EQ(w->page(), 0);
    // The number moved on by exactly one, so the refused attempts took none.
    EXPECT_EQ(e->TxtCode->text(), QStringLiteral("PRD/%1").arg(next + 1));

    // Without the creation right nothing is checked or written.
    core::rt().vvADD_D = 0;
    w->BtnFinish->click();
    EXPECT_EQ(responder.lastText(), "Your Permission To Create New Product Is Denied");
    test::expectBooksAgree(company(), year);
}

// Opened while the travel explorer left its view in the item-kind panel, the wizard still speaks
// of products and its Next walks the pages.
TEST_F(ProductFormsTest, WizardOpenedAfterATravelViewWalksItsPages) {
    // Replaces the "Product" that SetUp put there. Opening the wizard has to put it back, as
    // checked below.
    main.setPanelText(6, "Folder");
    auto *w = form<FInvWizard>("FInvWizard");
    ASSERT_TRUE(w);
    w->show();
    EXPECT_EQ(w->windowTitle(), "Product Record Wizard");
    EXPECT_EQ(main.panelText(6), "Product");
    for (int page = 1; page <= 2; ++page) {
        w->BtnNext->click();
        EXPECT_EQ(w->page(), page);
    }
}

// The Sales A/c list reads the sales accounts as they are when it opens: one made while the
// wizard is open is there; an account of another group is not.
TEST_F(ProductFormsTest, WizardSalesAccountListShowsASalesAccountMadeAMomentAgo) {
    auto *w = form<FInvWizard>("FInvWizard");
    ASSERT_TRUE(w);
    w->show();
    ProductEntry *e = w->entry();
    // Inserted after the wizard is on screen, so a list filled when the wizard opened would miss
    // them. Tour Sales is in group 13 and must be listed, Other Income in group 15 must not.
    company().exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE, CTRLACC) "
                   "VALUES (9101, 'TS', 'Tour Sales', 13, 'N', 'F'), "
                   "(9102, 'OI', 'Other Income', 15, 'N', 'F')");
    QStringList listed;
    // Has to be queued before the click: the list is modal, so click() returns only once it
    // closes. The timer fires inside the list's own event loop, while the captured variable is
    // still alive.
    QTimer::singleShot(0, [&listed] {
        auto *list = qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget());
        if (!list)
            return;
        // Grid rows are read from 1, so entry 0 of the list collected here is grid row 1. That is
        // why 1 is added to the index below: an account found at index 2 sits on row 3.
        for (int row = 1; row < list->gridRows(); ++row)
            listed << list->textMatrix(row, 0).trimmed();
        list->setCurrentLine(int(listed.indexOf("Tour Sales")) + 1);
        QTest::keyClick(list->GridSubList, Qt::Key_Return);
    });
    e->CmdH3Account->click();
    EXPECT_TRUE(listed.contains("Tour Sales"));
    EXPECT_FALSE(listed.contains("Other Income"));
    EXPECT_EQ(e->txtAccountName->text(), "Tour Sales");
    EXPECT_EQ(core::valueText(e->txtAccountCode->text()), "9101");
}

// The product explorer on screen, the inventory explorer's or the products explorer's, shows a
// product the wizard or the record has just made, without a refresh.
TEST_F(ProductFormsTest, ANewProductJoinsTheProductExplorerOnScreen) {
    // Puts group 1 on file, the code both windows are given further down.
    company().exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (1, 'Books')");
    for (const char *explorerName : {"FInvList", "FInvOthers"}) {
        SCOPED_TRACE(explorerName);
        auto *explorer = qobject_cast<core::ListExplorer *>(
            core::FormRegistry::instance().form(QString::fromLatin1(explorerName)));
        ASSERT_TRUE(explorer);
        explorer->setHeading("Product");
        explorer->ShowListView(-1);
        // Reads the first column of the explorer's own model, not the database, so an explorer
        // that missed the new product shows up as a difference.
        const auto listed = [&]() -> QStringList {
            QStringList codes;
            const auto &m = static_cast<core::forms::ExploringForm *>(
                                core::FormRegistry::instance().loadedForm(explorerName))
                                ->controller()
                                .model();
            for (int r = 0; r < m.rowCount(); ++r)
                codes << m.cell(r, 0);
            return codes;
        };
        // Taken anew on each pass, because the second explorer already starts with the two
        // products made during the first.
        const QStringList before = listed();

        auto *w = form<FInvWizard>("FInvWizard");
        ASSERT_TRUE(w);
        w->show();
        ProductEntry *e = w->entry();
        const QString code = e->TxtCode->text();
        QTest::mouseClick(w->BtnNext, Qt::LeftButton);
        QTest::keyClicks(e->txtName, "Road map");
        // The picks' boxes, as the group and account lists fill them.
        e->txtGroupCode->setText("1");
        e->txtGroupName->setText("Books");
        e->txtAccountName->setText("Sales");
        e->txtPMPURAC->setText("Purchases");
        e->txtPMCOMMAC->setText("Commission");
        e->txtBaseUnit->setEditText("NOS");
        e->txttaxNo->setText("2");
        e->cmbUnit->setEditText("NOS");
        QTest::keyClicks(e->txtUnitValue, "1");
        QTest::mouseClick(e->cmdAdd, Qt::LeftButton);
        QTest::mouseClick(w->BtnFinish, Qt::LeftButton);
        // Lets events still queued by the click run before anything is read.
        QApplication::processEvents();
        EXPECT_EQ(count("QEL0004", "PMUSERCODE = ?", {code}), 1)
            << responder.lastText().toStdString();
        const QStringList made{code};
        // Comparing whole lists also fixes the place: the new product stands last and nothing else
        // has changed.
        EXPECT_EQ(listed(), before + made);
        // Blank on its first page for the next product.
        EXPECT_EQ(w->page(), 0);
        core::FormRegistry::instance().unloadForm("FInvWizard");

        auto *r = form<FInvRecord>("FInvRecord");
        ASSERT_TRUE(r);
        r->show();
        ProductEntry *d = r->entry();
        // Carries the explorer's name so that the second pass does not run into the refusal of an
        // existing product code.
        const QString recordCode = QStringLiteral("MAP-%1").arg(explorerName);
        // Selects whatever code the box already shows, so that the typing replaces it.
        QTest::keyClick(d->TxtCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->TxtCode, recordCode);
        QTest::keyClicks(d->txtName, "Atlas");
        d->txtGroupCode->setText("1");
        d->txtGroupName->setText("Books");
        d->txtAccountName->setText("Sales");
        d->txtPMPURAC->setText("Purchases");
        d->txtPMCOMMAC->setText("Commission");
        QTest::keyClicks(d->txttaxNo, "1");
        addUnit(d, "NOS", "1", "0");
        d->txtBaseUnit->setEditText("NOS");
        // Cleared so that a failure below prints only the messages of this Finish.
        responder.clear();
        QTest::mouseClick(r->BtnFinish, Qt::LeftButton);
        const QStringList both{code, recordCode};
        EXPECT_EQ(listed(), before + both) << responder.texts().join('|').toStdString();
        core::FormRegistry::instance().unloadForm("FInvRecord");
        core::FormRegistry::instance().unloadForm(QString::fromLatin1(explorerName));
    }
}

// A Tab out of the base unit's box goes on to the next page; the focus taken away by a click
// elsewhere leaves the page where it is.
TEST_F(ProductFormsTest, WizardMovesOnOnlyByTheTypistsTab) {
    auto *w = form<FInvWizard>("FInvWizard");
    ASSERT_TRUE(w);
    w->show();
    // Three presses lead from page 0 to page 3, where the base unit's box is.
    for (int page = 1; page <= 3; ++page)
        QTest::mouseClick(w->BtnNext, Qt::LeftButton);
    ProductEntry *e = w->entry();
    e->txtBaseUnit->setFocus();
    // The base unit's box loses the focus here too, only without a Tab.
    QTest::mouseClick(e->txtTaxRate, Qt::LeftButton);
    // A page change that was merely queued would happen here, so the check after it cannot pass
    // too early.
    QApplication::processEvents();
    EXPECT_EQ(w->page(), 3);
    e->txtBaseUnit->setFocus();
    QTest::keyClick(e->txtBaseUnit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w->page(), 4);
    // The units page: each entry box under its caption, the grid under its headings.
    const QStringList headings{"Unit",         "Unit Value", "Sales Rate",
                               "S.Spec. Rate", "Pur.Rate",   "Opp Balance"};
    // Listed in the order of the headings, since one index serves both. Each caption is found by
    // name, "lbl" followed by the box's object name, so renaming a box means renaming its label as
    // well.
    const QWidget *boxes[] = {e->cmbUnit,   e->txtUnitValue, e->txtSalesRate,
                              e->txtssRate, e->txtPurRate,   e->txtOpeningBal};
    for (int c = 0; c < headings.size(); ++c) {
        EXPECT_EQ(e->grdUnits->model()->headerData(c, Qt::Horizontal).toString().trimmed(),
                  headings[c]);
        const auto *caption = w->findChild<QLabel *>("lbl" + boxes[c]->objectName());
        ASSERT_TRUE(caption) << c;
        EXPECT_EQ(caption->text(), headings[c]);
        EXPECT_TRUE(caption->isVisible());
    }
}

TEST_F(ProductFormsTest, RecordChecksInOrderThenSavesAndBlanks) {
    auto *r = form<FInvRecord>("FInvRecord");
    ASSERT_TRUE(r);
    ProductEntry *e = r->entry();
    company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (90, 'TAKEN', 'x')");
    e->TxtCode->clear();
    r->BtnFinish->click();
    EXPECT_EQ(responder.lastText(), "Please specify the Product Code");
    // The spaces show that the code is trimmed before it is compared with those on file.
    e->TxtCode->setText(" TAKEN ");
    // The accounts are filled so that Finish gets as far as the tax code. No group is given in
    // this test, and the record saves without one, unlike the wizard.
    e->txtAccountName->setText("Sales");
    e->txtPMPURAC->setText("Purchases");
    e->txtPMCOMMAC->setText("Commission");
    r->BtnFinish->click();
    // The code is already a duplicate at this point, but the tax code is asked for first.
    EXPECT_EQ(responder.lastText(), "Please specify the Tax Code");
    e->txttaxNo->setText("1");
    r->BtnFinish->click();
    EXPECT_EQ(responder.lastText(), "Product Code is Existing,Please Specify Another Code");
    EXPECT_EQ(count("QEL0004"), 1);

    e->TxtCode->setText("MAP1");
    e->txtName->setText("Road map");
    // A factor of 0 is refused just like an empty one, and the unit is not added.
    addUnit(e, "NOS", "0", "1");
    EXPECT_EQ(responder.lastText(), "Unit value should not be empty.");
    addUnit(e, "NOS", "1", "5");
    addUnit(e, "Packet", "10", "1"); // without "Multiple Units": not added
    EXPECT_EQ(e->units.size(), 1);
    r->BtnFinish->click();
    const auto saved = company().row("SELECT PMCODE, PMALIAS FROM QEL0004 WHERE PMUSERCODE = "
                                     "'MAP1'");
    ASSERT_TRUE(saved);
    // The alias was never typed; it follows the name.
    EXPECT_EQ(saved->text("PMALIAS"), "Road map");
    EXPECT_EQ(count("ProductMaster", "PMCODE = ?", {saved->integer("PMCODE")}), 1);
    // 5 x 1 in millionths, again in two rows.
    EXPECT_EQ(count("QEL0015", "PMCODE = ? AND PMSTOCKIN = 5000000", {saved->integer("PMCODE")}),
              2);
    EXPECT_TRUE(e->txtName->text().isEmpty());
    EXPECT_EQ(e->units.size(), 0);

    // Opened on the stored product it shows it, with its current stock.
    core::rt().vnPMCODE = saved->integer("PMCODE");
    core::rt().vbEditProduct = true;
    r->fnSelectRecord();
    EXPECT_EQ(e->TxtCode->text(), "MAP1");
    EXPECT_EQ(e->txtTotalOpening->text(), "5.00 ");
    EXPECT_EQ(r->lblGtCrr->text(), " Current Stock :5.00 ");
    // Showing a stored product takes the window out of new-entry mode.
    EXPECT_FALSE(r->mNewEntry);
    test::expectBooksAgree(company(), year);
}

TEST_F(ProductFormsTest, BrandAndGroupWindows) {
    auto *b = form<FBrand>("FBrand");
    ASSERT_TRUE(b);
    company().exec("INSERT INTO QEL0004BRAND (PMBCODE, PMBRAND) VALUES (4, 'Acme')");
    b->SelectRecord();
    // The highest code on file is 4, so 5 is proposed.
    EXPECT_EQ(b->txtBrandCode->text(), "5");
    b->CmdSave->click();
    EXPECT_EQ(responder.lastText(), "Please Specify the Brand Name");
    // No brand has code 77, so the save falls back to the highest code plus one: the row gets 5,
    // the name loses its spaces, and the box moves on to 6.
    b->txtBrandCode->setText("77");
    b->lookUpCode();
    b->txtName->setText(" Zenith ");
    b->CmdSave->click();
    EXPECT_EQ(count("QEL0004BRAND", "PMBCODE = 5 AND PMBRAND = 'Zenith'"), 1);
    EXPECT_EQ(b->txtBrandCode->text(), "6");

    auto *g = form<FPrdGroup>("FPrdGroup");
    ASSERT_TRUE(g);
    g->txtAcGroup->setText("Books");
    g->BtnFinish->click();
    EXPECT_EQ(responder.lastText(), "Saved Successfully");
    // Needs no condition, as this is the only group stored so far.
    const qint64 code = company().scalar("SELECT PGRCODE FROM QEL0016").toLongLong();
    EXPECT_EQ(count("QEL0016",
                    "PGRCODE = ? AND SUBGRPCODE = ? AND PRIMEGRPCODE = ? AND "
                    "PRIMEGRP = 1",
                    {code, code, code}),
              1);
    // The same title entered again counts as a second new group, not as a change to the one just
    // saved, and is refused.
    g->txtAcGroup->setText("Books");
    g->BtnFinish->click();
    EXPECT_EQ(responder.lastText(), "Group with same name already exists");
    EXPECT_EQ(count("QEL0016"), 1);
    test::expectBooksAgree(company(), year);
}
