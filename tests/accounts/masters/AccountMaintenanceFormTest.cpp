/*
 * Drives the account explorer, the account wizard, the multiple master and the control account
 * list the way a user would, through their buttons, keys and grids. The kind of account travels in
 * panel 4 of the main window: the explorer and the wizard are opened after it has been set.
 * Messages and questions go to a responder that records them and gives queued answers, so an
 * answer must be queued before the click that asks. Results are read from the widgets and from the
 * company database.
 */
#include "LedgerFixture.h"
#include "accounts/masters/Registers.h"
#include "accounts/masters/forms/FList.h"
#include "accounts/masters/forms/FMWizard.h"
#include "accounts/masters/forms/FMultMaster.h"
#include "accounts/masters/forms/fCtrlAcc.h"
#include "core/ui/CommandSteps.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "support/BooksAgree.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class AccountMaintenanceFormTest : public test::LedgerTest {
protected:
    void SetUp() override {
        test::LedgerTest::SetUp();
        if (IsSkipped())
            return;
        rt().vvADD_D = 1;
    }
    // Every test opens only some of these forms; unloading all four by name spares each test its
    // own cleanup. It comes before the base TearDown, while the fixture behind the forms still
    // stands.
    void TearDown() override {
        for (const char *f : {"FMWizard", "FMultMaster", "fCtrlAcc", "FList"})
            core::FormRegistry::instance().unloadForm(f);
        test::LedgerTest::TearDown();
    }
    // The kind is put into the panel before the form is fetched and then given again as the
    // heading; ShowListView fills the list for it. The form may already be loaded from an earlier
    // call, in which case the same window changes its kind.
    forms::FList *openList(const QString &kind) {
        main.setPanelText(4, kind);
        auto *f = qobject_cast<forms::FList *>(core::FormRegistry::instance().form("FList"));
        f->setHeading(kind);
        f->ShowListView();
        return f;
    }
    template <class F> F *form(const char *name) {
        return qobject_cast<F *>(core::FormRegistry::instance().form(name));
    }
};

TEST_F(AccountMaintenanceFormTest, DeleteAsksFirstAndRefusesACustomerWithAnOrder) {
    TARVIK_REQUIRE_DATABASE();
    addParty(101, "C1", "Ordering", 0, 2);
    addParty(102, "C2", "Free", 0, 2);
    // Both customers hold zero, so a balance cannot be what stops the deletion.
    for (qint64 p : {101, 102})
        addPartyRow(p, year.end, "0", "0");
    // This document of the current year names customer 101 and is the one thing that sets the two
    // apart.
    company().exec("INSERT INTO QEL0008QT_2026 (TRANID, PRTYCODE) VALUES (1, 101)");
    forms::FList *f = openList("Customer");
    ASSERT_EQ(f->controller().model().rowCount(), 2);
    // Finds the row by its key, because positions shift once a customer is deleted. The key is a
    // text and is read as a number for the comparison. vnRecordCode is set along with the
    // selection so that both name the same customer.
    const auto select = [&](qint64 code) {
        for (int r = 0; r < f->controller().model().rowCount(); ++r)
            if (qint64(f->controller().keyOf(r).toDouble()) == code) {
                f->selectRow(r);
                rt().vnRecordCode = code;
            }
    };
    select(102);
    responder.queue(platform::Answer::No);
    f->BtnDelete_Click();
    EXPECT_EQ(responder.lastText(), "Do you Want to Delete ?");
    // Answering No must leave the customer where it is.
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 102"), 1);

    select(101);
    responder.queue(platform::Answer::Yes);
    f->BtnDelete_Click();
    // The question came first; the last text is the refusal that followed the Yes.
    EXPECT_EQ(responder.lastText(), "Deletion is not Possible !");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 101"), 1);

    select(102);
    responder.queue(platform::Answer::Yes);
    f->BtnDelete_Click();
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 102"), 0);
    // The list has been filled again after the deletion, without another call from the test.
    EXPECT_EQ(f->controller().model().rowCount(), 1);
}

TEST_F(AccountMaintenanceFormTest, TheToolbarShowsEachKindsButtons) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        const char *view;
        std::vector<const char *> shown, hidden;
        const char *invoice;
    } cases[] = {
        {"Customer",
         {"Aged", "Credit", "Alloc", "Trans"},
         {"Reconcile", "CrCard", "Cheque"},
         "Invoice"},
        {"Supplier",
         {"Aged", "Credit", "Alloc", "Trans"},
         {"Reconcile", "CrCard", "Cheque"},
         "Invoice"},
        {"Nominal", {"New", "Properties"}, {"Aged", "Reconcile", "Credit", "Cheque"}, "Trans"},
        {"Bank", {"Reconcile", "CrCard", "Cheque"}, {"Aged", "Alloc", "Trans"}, "Trans"}};
    for (const auto &c : cases) {
        // The same window is switched from kind to kind, so buttons have to come back as well as
        // go: Reconcile is hidden for Nominal and must be visible again for Bank.
        forms::FList *f = openList(c.view);
        const auto action = [&](const char *key) {
            // The search stays with the toolbar's direct children, so an action of the same name
            // deeper down, as in a menu, is not picked up.
            return f->Toolbar1->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
        };
        for (const char *k : c.shown)
            EXPECT_TRUE(action(k)->isVisible()) << c.view << " " << k;
        for (const char *k : c.hidden)
            EXPECT_FALSE(action(k)->isVisible()) << c.view << " " << k;
        EXPECT_EQ(action("Invoice")->text(), c.invoice);
        // A drop-down in the Bank view alone: no dead arrow beside a plain button.
        auto *button = qobject_cast<QToolButton *>(f->Toolbar1->widgetForAction(action("Invoice")));
        ASSERT_TRUE(button);
        const bool bank = QString(c.view) == "Bank";
        EXPECT_EQ(button->popupMode() == QToolButton::MenuButtonPopup, bank) << c.view;
        EXPECT_EQ(action("Invoice")->menu() != nullptr, bank) << c.view;
        // GenAcc belongs to the two party kinds and has to be hidden for Nominal and Bank.
        EXPECT_EQ(f->findChild<QAction *>("GenAcc")->isVisible(),
                  QString(c.view) == "Customer" || QString(c.view) == "Supplier");
    }
}

// Invoice in the Supplier view opens the supplier's bill as a bill.
TEST_F(AccountMaintenanceFormTest, InvoiceInTheSupplierViewOpensTheSupplierBill) {
    TARVIK_REQUIRE_DATABASE();
    system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (17, 'Bills', 'x')");
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (17, 1)");
    // The user and the permission row exist before the run-time state is switched to that user,
    // and all of it is done before the explorer opens.
    rt().viUID = 17;
    forms::FList *f = openList("Supplier");
    QAction *invoice = f->Toolbar1->findChild<QAction *>("Invoice", Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->text(), "Invoice");
    EXPECT_EQ(invoice->menu(), nullptr);
    invoice->trigger();
    // loadedForm does not open anything itself, so a result here proves that the trigger did.
    QWidget *bill = core::FormRegistry::instance().loadedForm("FPurchFolder");
    ASSERT_TRUE(bill);
    EXPECT_TRUE(bill->isVisible());
    EXPECT_EQ(core::readText(bill, "txtmVrType"), "12");
    // TearDown does not know this form, so the test has to unload it.
    core::FormRegistry::instance().unloadForm("FPurchFolder");
}

TEST_F(AccountMaintenanceFormTest, TheChequePanelNeedsACriterionAndPrintsNothingWithout) {
    TARVIK_REQUIRE_DATABASE();
    forms::FList *f = openList("Bank");
    f->Toolbar1_Click("REPORT");
    // The explorer is never shown in this test, so isVisible would be false whatever the panel's
    // state. isVisibleTo asks whether the panel would appear if the explorer were shown.
    EXPECT_TRUE(f->FrChqReStmt->isVisibleTo(f));
    EXPECT_EQ(f->ComChqReStmtStatus->currentText(), "Pay-in-Slip");
    // "All" alone is not a criterion, so OK is refused, and the missing preview shows that the
    // refusal came before any report was made.
    f->ComChqReStmtStatus->setCurrentText("All");
    f->cmdChqReOK_Click();
    EXPECT_EQ(responder.lastText(), "Please Enter Criteria.....");
    EXPECT_EQ(responder.lastTitle(), "Travel Report");
    EXPECT_EQ(reports::engine::reportControl().lastPreview(), nullptr);
    // A bank name typed by hand drops the code the lookup wrote.
    f->txtChqReStmtBankCode->setText("500");
    // Key events are sent because QLineEdit reports typing through textEdited, a signal that
    // setText does not raise.
    QTest::keyClicks(f->txtChqReStmtBankName, "x");
    EXPECT_EQ(f->txtChqReStmtBankCode->text(), "");
}

TEST_F(AccountMaintenanceFormTest, TheWizardWalksItsStepsAndFinishChecksTheName) {
    TARVIK_REQUIRE_DATABASE();
    main.setPanelText(4, "Nominal");
    auto *w = form<forms::FMWizard>("FMWizard");
    // Enter on the first page is Next.
    EXPECT_TRUE(w->BtnNext->isDefault());
    std::vector<int> walked{w->STab->currentIndex()};
    for (int i = 0; i < 3; ++i) {
        // A nominal account passes over pages 2 and 4, so three steps lead from page 0 to page 5.
        w->BtnNext_Click();
        walked.push_back(w->STab->currentIndex());
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 3, 5}));
    // On the last page Next is switched off and also gives up being the default button, so Enter
    // no longer stands for it.
    EXPECT_FALSE(w->BtnNext->isEnabled());
    EXPECT_FALSE(w->BtnNext->isDefault());
    // Three steps back retrace the same pages. Back is then off on page 0, and Next must be the
    // default again.
    for (int i = 0; i < 3; ++i)
        w->BtnBack_Click();
    EXPECT_EQ(w->STab->currentIndex(), 0);
    EXPECT_FALSE(w->BtnBack->isEnabled());
    EXPECT_TRUE(w->BtnNext->isDefault());

    w->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Please specify the Account Name");
    // After a Finish, Cancel resets without asking; the next Cancel asks.
    responder.clear();
    // The cleared responder shows that this Cancel brought up no question.
    w->BtnCancel_Click();
    EXPECT_TRUE(responder.records().empty());
    // Answered with No; the next check only needs the question to have been asked.
    responder.queue(platform::Answer::No);
    w->BtnCancel_Click();
    EXPECT_EQ(responder.lastText(), "Are you wish to exit this wizard");
}

// A code typed into the wizard is kept as typed, or, where the kind takes figures only, its
// letters are refused with a note beside the box: never dropped unseen, and never in a message box
// that would take the keys typed after the letter (the 1 lands in the box).
TEST_F(AccountMaintenanceFormTest, TheWizardKeepsATypedCodeOrSaysWhyNot) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        // What is left in the box after typing "NX1", and the tool tip expected beside it. For
        // Nominal and Bank both letters are refused; the note names the later one, X, and the 1 is
        // kept.
        const char *kind, *kept, *note;
    } cases[] = {{"Customer", "NX1", ""},
                 {"Nominal", "1", "A Nominal code takes figures only: \"X\" was not taken."},
                 {"Bank", "1", "A Bank code takes figures only: \"X\" was not taken."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // A new wizard is loaded for each kind, after the panel has been set, so nothing carries
        // over from the kind before.
        core::FormRegistry::instance().unloadForm("FMWizard");
        main.setPanelText(4, c.kind);
        auto *w = form<forms::FMWizard>("FMWizard");
        ASSERT_TRUE(w);
        // The window has to be on screen, as the visibility check and the keyboard focus below
        // depend on it.
        w->show();
        QTest::mouseClick(w->BtnNext, Qt::LeftButton);
        ASSERT_TRUE(w->TxtCode->isVisible());
        w->TxtCode->setFocus();
        // Selecting all and deleting removes whatever code the wizard put there, so the box holds
        // only what is typed next.
        QTest::keyClick(w->TxtCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->TxtCode, Qt::Key_Backspace);
        responder.clear();
        // The tool tip is shared by the whole application; the note of the previous kind must not
        // be taken for this one's.
        QToolTip::hideText();
        QTest::keyClicks(w->TxtCode, "NX1");
        EXPECT_EQ(w->TxtCode->text(), c.kept);
        EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
        EXPECT_EQ(QToolTip::text(), c.note);
    }
}

// Finish on the first page says what is missing and brings its page forward: the name page, then
// the account group page; with both filled it completes from there.
TEST_F(AccountMaintenanceFormTest, FinishOnAnEarlyPageBringsThePageThatLacksAValue) {
    TARVIK_REQUIRE_DATABASE();
    main.setPanelText(4, "Nominal");
    auto *w = form<forms::FMWizard>("FMWizard");
    ASSERT_EQ(w->STab->currentIndex(), 0);
    w->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Please specify the Account Name");
    EXPECT_EQ(w->STab->currentIndex(), 1);
    w->TxtCode->setText("951");
    w->txtName->setText("Postage");
    // Finish has moved the wizard to page 1. Going back to page 0 makes the next Finish start from
    // the first page again, so the jump to page 3 is its own doing.
    while (w->STab->currentIndex() > 0)
        w->BtnBack_Click();
    w->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Please specify the Account Group");
    EXPECT_EQ(w->STab->currentIndex(), 3);
    w->txtAccountCode->setText("12");
    w->txtAccountName->setText("Expense Accounts");
    // Back to the first page once more: with name, code and group filled, Finish saves from there
    // without visiting the other pages.
    while (w->STab->currentIndex() > 0)
        w->BtnBack_Click();
    w->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Added successfully");
    test::expectBooksAgree(company(), year);
}

TEST_F(AccountMaintenanceFormTest, AnAccountAddedFromTheExplorerIsListedAndCounted) {
    TARVIK_REQUIRE_DATABASE();
    // openList also sets the panel to Nominal, so the wizard opened below takes its kind from
    // there.
    forms::FList *list = openList("Nominal");
    // The company may bring accounts of its own, so the test compares with the count before and
    // not with a fixed number.
    const int before = list->controller().model().rowCount();
    ASSERT_EQ(list->lbl1_3->text(), QStringLiteral("(%1 Records Found)").arg(before));
    auto *w = form<forms::FMWizard>("FMWizard");
    w->TxtCode->setText("950");
    w->txtName->setText("Stationery");
    w->txtAccountCode->setText("12");
    w->txtAccountName->setText("Expense Accounts");
    w->BtnFinish_Click();
    ASSERT_EQ(responder.lastText(), "Added successfully");
    // The open list has to follow the wizard's save by itself; the test does not call ShowListView
    // again.
    EXPECT_EQ(list->controller().model().rowCount(), before + 1);
    EXPECT_EQ(list->lbl1_3->text(), QStringLiteral("(%1 Records Found)").arg(before + 1));
    test::expectBooksAgree(company(), year);
}

TEST_F(AccountMaintenanceFormTest, EscWithTheViewDropDownOpenClosesOnlyTheDropDown) {
    TARVIK_REQUIRE_DATABASE();
    forms::FList *list = openList("Nominal");
    list->show();
    list->lblHead->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    // The key goes to the drop-down's own view, which holds the keyboard while it is open. The
    // popup must use up the Esc, or the explorer would close with it.
    QTest::keyClick(list->lblHead->view(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(list->isVisible());
    // Without the drop-down Esc closes the explorer.
    QTest::keyClick(list->lblHead, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(AccountMaintenanceFormTest, ARefusedWizardSaveKeepsTheInput) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(701, 40, "12", "Kept");
    main.setPanelText(4, "Nominal");
    auto *w = form<forms::FMWizard>("FMWizard");
    // Nominal codes are compared as numbers, so "0012" collides with the stored "12".
    w->TxtCode->setText("0012");
    w->txtName->setText("Second");
    w->txtAccountCode->setText("40");
    w->txtAccountName->setText("Group");
    w->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Account Code Exists ,Please specify Another Code");
    EXPECT_EQ(w->txtName->text(), "Second");
    // The text stays exactly as typed, leading zeros included, so the user can correct it.
    EXPECT_EQ(w->TxtCode->text(), "0012");
}

TEST_F(AccountMaintenanceFormTest,
       AControlAccountMadeFromTheListIsListedAndClosingClearsTheSwitch) {
    TARVIK_REQUIRE_DATABASE();
    auto *c = form<forms::fCtrlAcc>("fCtrlAcc");
    c->FillControlAccounts();
    const int before = c->grdCtrl->rowCount();
    // This switch makes the wizard's next nominal account a control account; the wizard's own
    // fields hold nothing that says so.
    rt().registers<Registers>().vsNewCtrlAcc = "T";
    main.setPanelText(4, "Nominal");
    auto *w = form<forms::FMWizard>("FMWizard");
    w->TxtCode->setText("900");
    w->txtName->setText("Agents Control");
    w->txtAccountCode->setText("21");
    w->txtAccountName->setText("Debtors");
    w->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Added successfully");
    // The save has to put the switch back, or the next ordinary account would become a control
    // account too.
    EXPECT_EQ(rt().registers<Registers>().vsNewCtrlAcc, "F");
    const auto row =
        company().row("SELECT HARDCODE, CTRLACC FROM QEL0011 WHERE NACCUSRCODE = '900'");
    ASSERT_TRUE(row);
    // HARDCODE protects the account as well: a nominal account marked T is refused by the
    // deletion.
    EXPECT_EQ(row->text("HARDCODE"), "T");
    EXPECT_EQ(row->text("CTRLACC"), "T");
    c->FillControlAccounts();
    EXPECT_EQ(c->grdCtrl->rowCount(), before + 1);
    // Set again to stand for a list that is closed before any account was made; reject must clear
    // the switch in that case too.
    rt().registers<Registers>().vsNewCtrlAcc = "T";
    c->reject();
    EXPECT_EQ(rt().registers<Registers>().vsNewCtrlAcc, "F");
}

TEST_F(AccountMaintenanceFormTest, TheMultipleMasterStoresACustomerFromItsGrid) {
    TARVIK_REQUIRE_DATABASE();
    auto *m = form<forms::FMultMaster>("FMultMaster");
    m->MultyType->setText("Customer");
    // Entries begin in grid row 1, with the code in column 1, the name in 2, the amount in 3 and
    // Dr or Cr in 4. A row without a code is no entry, so saving it alone is refused.
    m->Gx.setGrd(1, 2, "Name without code");
    m->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Entry");
    // The name from the refused attempt is still in column 2, so only the other three columns are
    // filled.
    m->Gx.setGrd(1, 1, "C150");
    m->Gx.setGrd(1, 3, "150");
    m->Gx.setGrd(1, 4, "CR");
    m->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Added Successfully");
    const qint64 party =
        company().scalar("SELECT PRTYCODE FROM QEL0002 WHERE PRTYUSRCODE = 'C150'").toLongLong();
    // The opening is stored twice, on the first and on the last day of the year.
    EXPECT_EQ(count("QEL0022", "PRTYCODE = ? AND CRAMT = 150", {party}), 2);
    // A successful save empties the grid for the next entries.
    EXPECT_EQ(m->Gx.Grd(1, 1), "");
}

} // namespace
