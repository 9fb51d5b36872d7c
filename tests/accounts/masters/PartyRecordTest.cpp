/*
 * Runs the one form that serves customers, suppliers and banks, from opening to the stored rows.
 * The kind comes from a panel of the main window and the record from the shared runtime state, so
 * open() sets both before the form is created. New parties draw key 500 and new accounts key 300
 * from counters set for each test. Besides saving, the tests cover rights, key rules, refusals,
 * the stacked phone and mail boxes, the link to an open folder window and the values returned by
 * pick lists.
 */
#include "LedgerFixture.h"
#include "accounts/masters/forms/AccountActivityPanel.h"
#include "accounts/masters/forms/FRecord.h"
#include "core/ui/PickListRows.h"
#include "support/BooksAgree.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class PartyRecordTest : public test::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // Without this the counters would be set on a database that a skipped set-up may not have
        // opened.
        if (IsSkipped())
            return;
        setCounter("PRTYCODENO", 500);
        setCounter("NACCODENO", 300);
    }
    void TearDown() override {
        for (const char *f : {"FRecord", "FFolder"})
            core::FormRegistry::instance().unloadForm(f);
        LedgerTest::TearDown();
    }
    // Code 0 gives an empty form for a new record, any higher code loads that record for editing.
    // The old form is unloaded first so that the new one reads the kind and the code set here.
    forms::FRecord *open(const char *kind, qint64 code = 0) {
        core::FormRegistry::instance().unloadForm("FRecord");
        main.setPanelText(4, kind);
        rt().vnRecordCode = code;
        rt().vbEditRecord = code > 0;
        return qobject_cast<forms::FRecord *>(core::FormRegistry::instance().form("FRecord"));
    }
    // Offscreen windows are not activated, so the box is told it has the focus.
    static void focus(QWidget *box) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
    }
    // A new party typed into the form, its group taken as the box gets the focus.
    void type(forms::FRecord *f, const char *name, const char *code, const char *debit = "") {
        // The form is shown before the boxes are filled, and the group box gets its focus event
        // after name and code. The debit comes last.
        f->show();
        f->txtName->setText(name);
        f->TxtCode->setText(code);
        focus(f->txtAccountName);
        f->txtDebit->setText(debit);
    }
};

TEST_F(PartyRecordTest, ANewCustomerIsAddedAndTheFormClearsForTheNext) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = open("Customer");
    EXPECT_EQ(f->windowTitle(), "Customer");
    // The window is not shown yet, so isVisible() would be false for both frames. Asking relative
    // to the tab page tells which of them the kind has switched on.
    EXPECT_TRUE(f->FrmCustomer->isVisibleTo(f->STab->widget(1)));
    EXPECT_FALSE(f->FrmSupplier->isVisibleTo(f->STab->widget(1)));
    type(f, "Ann Smith", "C1", "150");
    // Nobody typed the group: 21 and its name came with the focus event sent by type().
    EXPECT_EQ(f->txtAccountCode->text(), "21");
    EXPECT_EQ(f->txtAccountName->text(), "Sundry Debtors");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Added successfully");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 500 AND PRTYUSRCODE = 'C1'"), 1);
    // Two rows, as the opening of 150 is also the running balance while nothing is posted.
    EXPECT_EQ(count("QEL0022", "PRTYCODE = 500 AND DRAMT = 150"), 2);
    EXPECT_TRUE(f->formEmpty());
    EXPECT_EQ(f->txtName->text(), "");

    // Opened again, it shows its rows; Cancel clears it and a second Cancel asks to leave.
    f = open("Customer", 500);
    EXPECT_EQ(f->txtName->text(), "Ann Smith");
    EXPECT_EQ(f->txtDebit->text(), "150.00");
    EXPECT_EQ(f->lab15->text(), "Last Modified : ");
    EXPECT_EQ(f->labUserName->text(), "User Name    :        Clerk");
    f->BtnCancel_Click();
    EXPECT_EQ(f->txtName->text(), "");
    EXPECT_EQ(rt().vnRecordCode, 0);
    responder.queue(platform::Answer::No);
    f->BtnCancel_Click();
    EXPECT_EQ(responder.lastText(), "Are you sure you want to Exit this Form");
}

// The phone and mail boxes lie stacked on one place: what a person clicks there and types goes
// into the business box under the caption it shows, on a stored record as on a new one, whichever
// box the record before had chosen.
TEST_F(PartyRecordTest, TheBoxAPersonTypesIntoUnderBPhSavesTheBusinessPhoneAndMail) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = open("Customer");
    type(f, "Ann Smith", "C1");
    f->BtnFinish_Click();
    ASSERT_EQ(responder.lastText(), "Added successfully");
    const struct {
        const char *place, *caption; // the business box whose place is clicked, its caption
        // The last field is an SQL expression that joins the sibling columns, which must all stay
        // empty.
        const char *shown, *typed, *column, *others;
    } cases[] = {
        {"txtPhone", "lblPhone", "B.Ph.", "0207-555", "PRTYPHONE",
         "COALESCE(PRTYPHONEH, '') || COALESCE(PRTYPHONEM, '') || COALESCE(PRTYPHONEP, '')"},
        {"txtEmail", "lblEmail", "B.Email", "ann@smith.example", "PRTYEMAIL",
         "COALESCE(PRTYEMAILP, '') || COALESCE(PRTYEMAILO, '')"},
    };
    for (const auto &c : cases) {
        // The new record comes first and is not saved; the stored one is taken through to the
        // database.
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(std::string(c.column) + (stored ? " stored" : " new"));
            // Emptied so that a value saved by an earlier pass cannot pass for this one.
            company().exec("UPDATE QEL0002 SET PRTYPHONE = NULL, PRTYEMAIL = NULL");
            f = open("Customer", stored ? 500 : 0);
            f->show();
            f->fuPhones("P"); // a box the record before chose stays no longer on top
            f->fuEmails("O");
            // This second opening is the point of the test: the boxes chosen just before belong to
            // a form that is gone, and the new one must start with the business boxes on top.
            f = stored ? open("Customer", 500) : open("Customer");
            f->show();
            if (!stored)
                type(f, "Ann Smith", "C1");
            auto *place = f->findChild<QLineEdit *>(c.place);
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(f->findChild<QLabel *>(c.caption)->text().toStdString(), c.shown);
            // childAt() returns the topmost visible widget at that point, the one a mouse would
            // hit. If another box lay over the business box, the keys would go there and the text
            // of place would stay empty.
            auto *top = qobject_cast<QLineEdit *>(
                place->parentWidget()->childAt(place->geometry().center()));
            ASSERT_NE(top, nullptr);
            QTest::mouseClick(top, Qt::LeftButton);
            QTest::keyClicks(top, c.typed);
            EXPECT_EQ(place->text().toStdString(), c.typed);
            // A new record ends here. Code C1 already belongs to the stored customer, so saving it
            // would be refused as a duplicate.
            if (!stored)
                continue;
            f->BtnFinish_Click();
            EXPECT_EQ(responder.lastText(), "Updated successfully");
            EXPECT_EQ(
                company()
                    .scalar(QString("SELECT %1 FROM QEL0002 WHERE PRTYCODE = 500").arg(c.column))
                    .toString()
                    .toStdString(),
                c.typed);
            // Joining NULL with text gives NULL in SQL, hence the COALESCE around each column. One
            // comparison with an empty text then covers them all.
            EXPECT_EQ(
                company()
                    .scalar(QString("SELECT %1 FROM QEL0002 WHERE PRTYCODE = 500").arg(c.others))
                    .toString()
                    .toStdString(),
                "");
        }
    }
    test::expectBooksAgree(company(), year);
}

// The right to save a new customer is one a role can be given: its holder saves, a user whose
// role lacks it is refused and nothing is written.
TEST_F(PartyRecordTest, ARoleGrantedTheNewCustomerRightSavesANewCustomer) {
    TARVIK_REQUIRE_DATABASE();
    // Role 5 holds 02.02.01 alone, while role 6 holds 02.02 and 02.02.02. The refusal of role 6
    // thus shows that neither the level above nor the entry beside it includes the right to save a
    // new customer.
    system().exec("INSERT INTO ROLES (RID, Role) VALUES (5, 'Counter'), (6, 'Viewer')");
    system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (5, '02.02.01', 'All'), (6, "
                  "'02.02', 'All'), (6, '02.02.02', 'All')");
    system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (8, 'Bea', 'x'), (9, 'Cy', 'x')");
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (8, 5), (9, 6)");
    const struct {
        qint64 uid;
        const char *name, *code, *answer;
        qint64 rows;
    } cases[] = {{9, "Cy Customer", "C9", "Permission Denied!", 0},
                 {8, "Bea Customer", "C8", "Added successfully", 1}};
    for (const auto &c : cases) {
        // The user is switched before the form opens, so both opening and saving happen under that
        // user.
        rt().viUID = c.uid;
        auto *f = open("Customer");
        type(f, c.name, c.code, "40");
        f->BtnFinish_Click();
        EXPECT_EQ(responder.lastText(), c.answer) << c.uid;
        // Counted by the typed code, so the refused and the saved customer cannot be mixed up.
        EXPECT_EQ(count("QEL0002", "PRTYUSRCODE = ?", {QString::fromLatin1(c.code)}), c.rows)
            << c.uid;
    }
    test::expectBooksAgree(company(), year);
}

TEST_F(PartyRecordTest, FinishRefusesWithTheFirstCheckAndBringsTheBoxForward) {
    TARVIK_REQUIRE_DATABASE();
    // A customer holds C9, and the supplier typed in later is refused for it: codes are shared
    // across the kinds of party.
    addParty(400, "C9", "Cust Nine", 0, 2);
    auto *f = open("Supplier");
    f->show();
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Please specify the Account Name");
    // The title depends on the check: a missing name is reported under Tarvik, the two later
    // refusals are not tied to it.
    EXPECT_EQ(responder.lastTitle(), "Tarvik");

    type(f, "Sky Air", "S1");
    f->txtEmail->setText("a@b");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Business E-mail Id");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    // The boxes are stacked, so the refused one has to be on top with its own caption, or the
    // person could not see what to correct.
    EXPECT_TRUE(f->txtEmail->isVisible());
    EXPECT_EQ(f->lblEmail->text(), "B.Email");

    f->txtEmail->setText("a@b.c");
    f->TxtCode->setText("C9");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "'Cust Nine' has the Same Code ,Please specify Another Code ");
    // The one row is the customer added at the start.
    EXPECT_EQ(count("QEL0002"), 1);
}

TEST_F(PartyRecordTest, TheKeyRulesOfTheBoxes) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = open("Customer");
    f->show();
    // Typing the name fills the alias with its first ten characters: 14 are typed and "Fourteen L"
    // is kept.
    QTest::keyClicks(f->txtName, "Fourteen Lette");
    EXPECT_EQ(f->txtAlias->text(), "Fourteen L");
    f->txtAlias->setText("Own alias");
    EXPECT_EQ(f->txtAlias->text(), "Own alias");

    // The box holds a single letter. A typed y replaces the N as a capital, q and 7 leave it as it
    // is, and Backspace empties it.
    f->txtCCOnly->setText("N");
    QTest::keyClicks(f->txtCCOnly, "y");
    EXPECT_EQ(f->txtCCOnly->text(), "Y");
    QTest::keyClicks(f->txtCCOnly, "q7");
    EXPECT_EQ(f->txtCCOnly->text(), "Y");
    QTest::keyClick(f->txtCCOnly, Qt::Key_Backspace);
    EXPECT_EQ(f->txtCCOnly->text(), "");

    // While the debit holds 25, the credit box takes no keys at all. Once the debit is cleared it
    // accepts 12.5.
    QTest::keyClicks(f->txtDebit, "25");
    QTest::keyClicks(f->txtCredit, "12a");
    EXPECT_EQ(f->txtCredit->text(), "");
    f->txtDebit->clear();
    QTest::keyClicks(f->txtCredit, "12.5");
    EXPECT_EQ(f->txtCredit->text(), "12.5");
    // Set by code this time and not typed, yet the credit is emptied, so the rule also follows a
    // change of text and not just key presses.
    f->txtDebit->setText("3");
    EXPECT_EQ(f->txtCredit->text(), "");

    QTest::keyClicks(f->txtDays, "3x0");
    EXPECT_EQ(f->txtDays->text(), "30");
}

TEST_F(PartyRecordTest, ASupplierKeepsItsGridRowsAndTheRowCountStays) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = open("Supplier");
    type(f, "Sky Air", "S1");
    // Kept for comparison: moving an entry out of the grid must leave its number of rows
    // unchanged.
    const int rows = f->GrdType->rowCount();
    for (auto [name, comm, code] :
         {std::tuple{"Flights", "5", "31"}, std::tuple{"Hotels", "7", "32"}}) {
        f->txtType->setText(name);
        f->txtDefultComm->setText(comm);
        f->txtPmCode->setText(code);
        // Index 2 is the entry shown as Gross, which the check after the double click confirms.
        f->CmbCommOn->setCurrentIndex(2);
        f->cmdAdd_Click();
    }
    // The next free row is counted from 1, the grid's items from 0. After two entries it is 3, and
    // entry number 2 is found at item row 1.
    EXPECT_EQ(f->nextTypeRow(), 3);
    f->GrdType->setCurrentCell(0, 0);
    // A double click moves the entry back into the boxes for editing and out of the grid. Hotels
    // moves up, the next free row falls from 3 to 2, and adding Flights again puts it after
    // Hotels.
    f->GrdType_DblClick();
    EXPECT_EQ(f->txtType->text(), "Flights");
    EXPECT_EQ(f->CmbCommOn->currentText(), "Gross");
    EXPECT_EQ(f->GrdType->rowCount(), rows);
    EXPECT_EQ(f->nextTypeRow(), 2);
    f->cmdAdd_Click();
    EXPECT_EQ(f->GrdType->item(1, 0)->text(), "Flights");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Added successfully");
    EXPECT_EQ(count("QEL0002TYPE", "PRTYCODE = 500"), 2);

    f = open("Supplier", 500);
    EXPECT_EQ(f->nextTypeRow(), 3);
    EXPECT_EQ(f->txtSelfBilling->currentText(), "No");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Updated successfully");
    // Saving without a change replaces the type rows. If they were only added, there would be 4.
    EXPECT_EQ(count("QEL0002TYPE", "PRTYCODE = 500"), 2);
}

TEST_F(PartyRecordTest, ABankSkipsTheTermsTabAndSavesItsDetails) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(60, 20, "60", "Cheques In");
    addAccount(61, 20, "61", "Cheques Out");
    auto *f = open("Bank");
    f->show();
    EXPECT_FALSE(f->STab->isTabVisible(1));
    EXPECT_FALSE(f->txtAlias->isEnabled());
    EXPECT_TRUE(f->FmeBankDetails->isVisible());
    EXPECT_FALSE(f->fmeOpening->isVisible());
    // With tab 1 hidden, Next has to go from 0 straight to 2, and Back from 2 to 0.
    f->BtnNext_Click();
    EXPECT_EQ(f->STab->currentIndex(), 2);
    f->BtnBack_Click();
    EXPECT_EQ(f->STab->currentIndex(), 0);

    QTest::keyClicks(f->TxtCode, "7a1");
    EXPECT_EQ(f->TxtCode->text(), "71");
    f->txtName->setText("High Street Bank");
    // The group is written directly, since this test does not go through type() and its focus
    // event.
    f->txtAccountCode->setText("20");
    f->txtAccountName->setText("Bank Accounts");
    f->txtReconcilAccName->setText("Cheques In");
    f->txtReconcilAccId->setText("60");
    f->txtBNKREPAIDCCODE->setText("Cheques Out");
    // The box shows the account's name, while its key travels in the Tag property. It is this 61
    // that must reach the BNKREPAIDCCODE column.
    f->txtBNKREPAIDCCODE->setProperty("Tag", "61");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Bank A/c No should not be empty");
    f->txtBankAcNo->setText("123");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Added successfully");
    EXPECT_EQ(count("QEL0020", "NACCODE = 300 AND BNKACCNO = '123' AND BNKREPAIDCCODE = 61"), 1);
    // A bank gets its two balance rows as well, at zero, although its opening frame is not shown.
    EXPECT_EQ(count("QEL0014", "NACCODE = 300 AND DRAMT = 0 AND CRAMT = 0"), 2);

    f = open("Bank", 300);
    EXPECT_EQ(f->txtBNKREPAIDCCODE->text(), "Cheques Out");
    EXPECT_EQ(f->txtReconcilAccName->text(), "Cheques In");
    // Delete has to reset the key behind the name too. If 60 stayed there, Finish would accept an
    // account that the form no longer shows.
    QTest::keyClick(f->txtReconcilAccName, Qt::Key_Delete);
    EXPECT_EQ(f->txtReconcilAccId->text(), "0");
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Please specify the Cheque Received A/c");
}

// A stand-in for the folder window: its party code and address boxes.
class FolderStandIn : public QWidget {
public:
    // The boxes are looked up by object name, so the names must match exactly. Code 500 is the key
    // the first new customer draws, which makes this the folder of the customer edited below.
    FolderStandIn() {
        setObjectName("FFolder");
        auto *code = new QLineEdit(this);
        code->setObjectName("txtPartyCode");
        code->setText("500");
        auto *address = new QLineEdit(this);
        address->setObjectName("txtAddress");
    }
};

TEST_F(PartyRecordTest, SavingTheOpenFoldersCustomerRewritesItsAddressAndCloses) {
    TARVIK_REQUIRE_DATABASE();
    auto &forms = core::FormRegistry::instance();
    forms.registerForm("FFolder", [] { return new FolderStandIn; });
    QWidget *folder = forms.form("FFolder");
    rt().vbFolderOpen = true;
    auto *f = open("Customer");
    type(f, "Ann Smith", "C1");
    f->BtnFinish_Click();
    ASSERT_EQ(responder.lastText(), "Added successfully");

    // The form closes after this save and may be deleted with it. A QPointer turns null in that
    // case, so the last check holds for a hidden form and for a deleted one.
    QPointer<forms::FRecord> record = open("Customer", 500);
    record->show();
    record->txtAddress1->setText("1 High St");
    record->txtAddress4->setText("Leeds");
    record->txtPhone->setText("0113");
    record->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Updated successfully");
    EXPECT_EQ(folder->findChild<QLineEdit *>("txtAddress")->text(), "1 High St\r\nLeeds\r\n0113");
    EXPECT_FALSE(record && record->isVisible());
}

TEST_F(PartyRecordTest, ThePickListsWriteTheAreaAndTheCountryOfTheSetOnShow) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = open("Customer");
    f->show();
    // Plays the part of a pick list that has just closed. It names the form and the return step
    // and hands over the chosen row, so no list window is needed.
    const auto pick = [&](const char *key, const QStringList &cells) {
        core::ReturnContext ctx = core::makeReturnContext("FRecord", key, nullptr);
        ctx.cells = cells;
        core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    };
    // The code is repeated in the later cells, so the test does not depend on which of them the
    // return step reads.
    pick("SelectArea", {"North", "12", "12", "12"});
    EXPECT_EQ(f->txtArea->text(), "North");
    EXPECT_EQ(f->txtAreaCode->text(), "12");
    // Index 1 puts the other address set on show. The country must then land in that set's box and
    // leave the first set's box empty.
    f->cmbType->setCurrentIndex(1);
    pick("SelectCountry", {"France", "FR", "FR", "FR", "FR"});
    EXPECT_EQ(f->txtPRTYCOUNTRYP->text(), "France");
    EXPECT_EQ(f->txtPRTYCOUNTRYB->text(), "");
}

} // namespace
