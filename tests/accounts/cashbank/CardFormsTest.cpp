/*
 * Drives the card windows through their boxes, buttons and handlers, and checks the messages shown
 * and the rows left in the database. The forms come from the form registry and are unloaded after
 * each test. Questions a window asks are answered from a queue, which has to be filled before the
 * click that asks them. The card receipt test joins the parts: the ageing window refuses to save
 * until the card dialog has stored an entry in ClassCredit, and the save that succeeds uses that
 * entry up.
 */
#include "AgeingFixture.h"

#include "accounts/cashbank/CardMasters.h"
#include "accounts/cashbank/ClassCredit.h"
#include "accounts/cashbank/forms/FAgeIng.h"
#include "accounts/cashbank/forms/FCard.h"
#include "accounts/cashbank/forms/FCreditCard.h"
#include "accounts/cashbank/forms/FCustCard.h"
#include "core/session/MessageCatalogue.h"
#include "core/ui/FormRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using platform::Answer;

namespace {

class CardFormsTest : public test::AgeingTest {
protected:
    void TearDown() override {
        // The registry is one shared instance, so a form left loaded would meet the next test with
        // its old contents.
        for (const char *f : {"FAgeIng", "FCustCard", "FCreditCard", "FCard"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(f));
        test::AgeingTest::TearDown();
    }
    template <class F> F *form(const char *name) {
        // The cast gives null for a form of another class, so the tests assert the pointer before
        // they use it.
        return qobject_cast<F *>(core::FormRegistry::instance().form(QString::fromLatin1(name)));
    }
    // Processor 1 ("PDQ1") accepting card type 1 at `rate` percent or the fixed `fixed`.
    void processor(const char *rate, const char *fixed) {
        // Both tables are emptied first so that the new processor gets number 1 again. The tests
        // type that number into the dialog, also after a second call with other charges.
        company().exec(QStringLiteral("DELETE FROM TCPDQCARD"));
        company().exec(QStringLiteral("DELETE FROM TCPDQ"));
        CardProcessor p;
        p.pdId = QStringLiteral("PDQ1");
        p.naccodeAc = QStringLiteral("50");
        p.naccodeCom = QStringLiteral("50");
        p.cards.push_back({1,
                           QStringLiteral("Visa"),
                           {},
                           {},
                           QString::fromLatin1(rate),
                           QString::fromLatin1(fixed),
                           QStringLiteral("Y")});
        saveCardProcessor(company(), p);
    }
};

TEST_F(CardFormsTest, CardTypeWindowNumbersFromOneAndCreatesUnderTheNextFreeNumber) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form<forms::FCard>("FCard");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtCardId->text(), "1");
    // The description is still empty, so the save is refused before a row is written.
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Please Specify the Description");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    EXPECT_EQ(count(QStringLiteral("TCRED")), 0);
    f->txtCardDesp->setText(QStringLiteral("Visa"));
    f->BtnSave_Click();
    // A save that succeeds moves the window on to the next free number.
    EXPECT_EQ(f->txtCardId->text(), "2");
    // A number that does not exist loads nothing: the card type is made under the next number.
    f->txtCardId->setText(QStringLiteral("9"));
    f->txtCardId_Enter();
    f->txtCardDesp->setText(QStringLiteral("Amex"));
    f->BtnSave_Click();
    EXPECT_EQ(findCardType(company(), 2)->description, "Amex");
    EXPECT_FALSE(findCardType(company(), 9));
    // A loaded one is replaced under its own number.
    f->txtCardId->setText(QStringLiteral("1"));
    f->txtCardId_Enter();
    EXPECT_EQ(f->txtCardDesp->text(), "Visa");
    f->txtCardDesp->setText(QStringLiteral("Visa Debit"));
    f->BtnSave_Click();
    EXPECT_EQ(findCardType(company(), 1)->description, "Visa Debit");
    // Two rows in the end: neither the refused save nor the replacement of number 1 added one.
    EXPECT_EQ(count(QStringLiteral("TCRED")), 2);
}

TEST_F(CardFormsTest, ProcessorWindowRefusesATakenIdAndKeepsOnlyPickedCardTypes) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form<forms::FCreditCard>("FCreditCard");
    ASSERT_TRUE(f);
    f->txtPdId->setText(QStringLiteral("PDQ1"));
    core::STDGRID &g = f->grid();
    g.setGrd(1, 0, QStringLiteral("Visa"));
    g.setGrd(1, forms::FCreditCard::CardIdCol, QStringLiteral("1"));
    g.setGrd(1, 3, QStringLiteral("2.5"));
    // Row 2 has a name but no card id, as when a name is typed and not picked. The save drops it,
    // which is why a single card row is counted below.
    g.setGrd(2, 0, QStringLiteral("Typed"));
    f->BtnSave_Click();
    EXPECT_EQ(count(QStringLiteral("TCPDQ"), QStringLiteral("CARDNO = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("TCPDQCARD")), 1);
    EXPECT_EQ(f->txtPdId->text(), "");

    // A new processor under a taken id is refused; Enter on the id loads the processor instead.
    f->txtPdId->setText(QStringLiteral("PDQ1"));
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Please Specify Another Credit Card ID");
    EXPECT_EQ(count(QStringLiteral("TCPDQ")), 1);

    f->txtPdId_Enter();
    EXPECT_EQ(g.Grd(1, 0), "Visa");
    EXPECT_EQ(g.Grd(1, 3), "2.5");
    // A date cell that holds no date: "Invalid Date" and the working date.
    g.StartEdit(1, 1);
    g.editorTextChanged(QStringLiteral("31/Feb/2007"));
    // The cell is checked when it is left, not while typing, so the test has to call leaveCell to
    // get the message.
    g.leaveCell();
    EXPECT_EQ(responder.lastText(), "Invalid Date");
    EXPECT_EQ(g.Grd(1, 1), "01/Jun/2026");
    // A date typed loosely is brought into the grid's form: 5/mar/2027 becomes 05/Mar/2027.
    g.StartEdit(1, 2);
    g.editorTextChanged(QStringLiteral("5/mar/2027"));
    g.leaveCell();
    EXPECT_EQ(g.Grd(1, 2), "05/Mar/2027");
    // Posting ticks on a row with a card type only.
    g.StartEdit(2, forms::FCreditCard::PostingCol);
    g.checkClicked(true);
    g.leaveCell();
    EXPECT_EQ(g.Grd(2, forms::FCreditCard::PostingCol), "");

    // The delete asks first, so the answer must be waiting before the click. On Yes the processor
    // goes together with its card types.
    responder.queue(Answer::Yes);
    f->BtnDelete_Click();
    EXPECT_EQ(responder.lastText(), "Do you want to Delete this?");
    EXPECT_EQ(count(QStringLiteral("TCPDQ")), 0);
    EXPECT_EQ(count(QStringLiteral("TCPDQCARD")), 0);
}

TEST_F(CardFormsTest, DialogComputesCommissionTotalAndValidDates) {
    TARVIK_REQUIRE_DATABASE();
    auto *d = form<forms::FCustCard>("FCustCard");
    ASSERT_TRUE(d);
    struct Case {
        const char *rate, *fixed, *commission, *total;
    };
    // With a rate, 2.5 percent of 200 gives 5.00; with a rate of 0 the fixed 1.50 is used. The
    // total is amount plus commission, 205.00 and 201.50.
    for (const Case &c : {Case{"2.5", "0", "5.00", "205.00"}, Case{"0", "1.5", "1.50", "201.50"}}) {
        processor(c.rate, c.fixed);
        d->txtCardNo->setText(QStringLiteral("1"));
        d->txtCardId->setText(QStringLiteral("1"));
        // In the second round the box already holds 200, and a QLineEdit reports no change when it
        // is set to the text it has. Clearing it first makes the amount count as changed, so the
        // new charge is computed.
        d->txtAmount->clear();
        d->txtAmount->setText(QStringLiteral("200"));
        EXPECT_EQ(d->txtCommission->text(), c.commission) << c.rate;
        EXPECT_EQ(d->txtTotal->text(), c.total) << c.rate;
    }
    d->cmbMonth->setEditText(QStringLiteral("3"));
    d->cmbYear->setEditText(QStringLiteral("2007"));
    EXPECT_EQ(d->txtValidFrom->text(), "01/Mar/2007");
    // The year list begins ten years before the current date, so it is compared with the system
    // clock and not with the fixed working date.
    EXPECT_EQ(d->cmbYear->itemText(0).toInt(), QDate::currentDate().year() - 10);
    // 2147483648 is one more than a signed 32-bit integer holds, so the number is not kept and the
    // box ends at 0.
    QTest::keyClicks(d->txtIssueNo, QStringLiteral("2147483648"));
    EXPECT_EQ(d->txtIssueNo->text(), "0");
    d->txtDate->setText(QStringLiteral("31/Feb/2007"));
    // The date is checked when the box loses focus. Sending the event by hand spares the test from
    // needing a window that really has the focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(d->txtDate, &out);
    EXPECT_EQ(responder.lastText(), core::GetMessageText(7));
    EXPECT_EQ(d->txtDate->text(), "01/Jun/2026");
}

TEST_F(CardFormsTest, CardReceiptOfTheWindowNeedsItsEntryAndTheSameAmount) {
    TARVIK_REQUIRE_DATABASE();
    processor("2.5", "0");
    main.setPanelText(4, QStringLiteral("Customer"));
    auto *f = form<forms::FAgeIng>("FAgeIng");
    ASSERT_TRUE(f);
    forms::AgeingWindow &w = f->window();
    w.Form_Load(QStringLiteral("Customer"));
    w.openFromExplorer();
    w.OptCredit_Click();
    w.partyCodeChanged(AgeingSide::Receipt, QStringLiteral("100"));
    w.txtAmount = QStringLiteral("100.00");
    // The amount is put into the window object and into the form's line edit of the same name, so
    // that the two hold the same figure.
    f->findChild<QLineEdit *>(QStringLiteral("txtAmount"))->setText(QStringLiteral("100.00"));
    ASSERT_EQ(w.txtVrType, "50");

    // No entry pending: the message, and the dialog opens prepared for the voucher.
    responder.queue(Answer::Yes); // Do you want to save?
    responder.queue(Answer::Yes); // unallocated receipts
    w.CmdSave_Click();
    EXPECT_EQ(responder.lastText(), "Please Enter the Credit Card Details");
    // loadedForm looks for a form that is already loaded, so a result here shows that the refused
    // save itself brought up the dialog.
    auto *d = qobject_cast<forms::FCustCard *>(
        core::FormRegistry::instance().loadedForm(QStringLiteral("FCustCard")));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtInvoiceType->text(), "50");
    EXPECT_EQ(d->txtDate->text(), "01/Jun/2026");
    EXPECT_EQ(d->windowTitle(), "Customer Card Details");
    EXPECT_EQ(count(QStringLiteral("TCUSTCARD")), 0);

    d->txtCardName->setText(QStringLiteral("PDQ1"));
    d->txtCardNo->setText(QStringLiteral("1"));
    d->txtCustomer->setText(QStringLiteral("Alba Tours"));
    d->txtPRTYCODE->setText(QString::number(Customer));
    d->txtCardType->setText(QStringLiteral("Visa"));
    d->txtCardId->setText(QStringLiteral("1"));
    d->txtPosting->setText(QStringLiteral("Y"));
    d->txtCardNumber->setText(QStringLiteral("4111111111111234"));
    d->txtSecurityCode->setText(QStringLiteral("737"));
    // 99.00 against a receipt of 100.00 is refused with message 90 and no entry is stored. With
    // the amounts equal the entry is kept and the dialog hides.
    d->txtAmount->setText(QStringLiteral("99.00"));
    d->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), core::GetMessageText(90));
    EXPECT_EQ(ClassCredit::instance().count(), 0);
    d->txtAmount->setText(QStringLiteral("100.00"));
    d->BtnSave_Click();
    EXPECT_EQ(ClassCredit::instance().count(), 1);
    EXPECT_FALSE(d->isVisible());

    // The second save asks the same two questions as the first, so two more answers are queued.
    responder.queue(Answer::Yes);
    responder.queue(Answer::Yes);
    w.CmdSave_Click();
    EXPECT_EQ(responder.lastText(), "Added sucessfully!");
    // Posting uses the entry up; one left behind would still be pending at the next card receipt.
    EXPECT_EQ(ClassCredit::instance().count(), 0);
    const auto card = company().row(QStringLiteral("SELECT * FROM TCUSTCARD"));
    ASSERT_TRUE(card);
    // 2.5 percent of the 100.00 received.
    EXPECT_EQ(card->money("COMMISSION"), m("2.50"));
    // The security code column stays empty, and of the sixteen digits only the last four can be
    // read in the table.
    EXPECT_EQ(card->text("SECUCODE"), "");
    EXPECT_EQ(card->text("CARDNUMBER"), "************1234");
    // One line each for the card account, the commission and the customer.
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026"), QStringLiteral("VRTYPE = 50")), 3);
}

TEST_F(CardFormsTest, ClosingTheDialogOnlyHidesItWhileItsEntryMayBePending) {
    TARVIK_REQUIRE_DATABASE();
    auto *d = form<forms::FCustCard>("FCustCard");
    ASSERT_TRUE(d);
    d->show();
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(core::FormRegistry::instance().loadedForm(QStringLiteral("FCustCard")), d);
    EXPECT_EQ(ClassCredit::instance().dialog(), d);
    int cancel = 0;
    // Form_Unload answers through its argument: 1 stops the unload. Once FrmI is 0 the same call
    // leaves the argument at 0 and the form may go.
    d->Form_Unload(cancel);
    EXPECT_EQ(cancel, 1);
    d->FrmI = 0;
    cancel = 0;
    d->Form_Unload(cancel);
    EXPECT_EQ(cancel, 0);
}

TEST_F(CardFormsTest, CardRightsAndMessagesAreSeeded) {
    TARVIK_REQUIRE_DATABASE();
    // Exactly one row per module number is wanted, so a number seeded twice fails as much as a
    // missing one.
    for (const char *mid : {"05.07.01", "05.07.01.01", "05.07.01.02", "05.07.02", "05.07.02.01"})
        EXPECT_EQ(platform::toInteger(
                      system().scalar(QStringLiteral("SELECT COUNT(*) FROM MODULES WHERE MID = ?"),
                                      {QString::fromLatin1(mid)})),
                  1)
            << mid;
    // 86 to 90 are the refusals of the card dialog and 7 is its message for a date it cannot read.
    // The code knows them by number only, so each needs an English text behind it.
    for (int id : {7, 86, 87, 88, 89, 90})
        EXPECT_FALSE(system()
                         .scalar(QStringLiteral("SELECT DISPLAY FROM QMES100 WHERE ID = ? AND "
                                                "LID = 'EN'"),
                                 {id})
                         .toString()
                         .isEmpty())
            << id;
}

} // namespace

TEST_F(CardFormsTest, TypingIntoAZeroCommissionReplacesIt) {
    TARVIK_REQUIRE_DATABASE();
    auto *d = form<forms::FCustCard>("FCustCard");
    ASSERT_TRUE(d);
    d->show();
    EXPECT_EQ(d->txtCommission->text(), "");
    // A card type that charges nothing computes a zero commission.
    processor("0", "0");
    d->txtCardNo->setText(QStringLiteral("1"));
    d->txtCardId->setText(QStringLiteral("1"));
    QTest::keyClicks(d->txtAmount, QStringLiteral("150"));
    // The zero has to be in the box before the click, or the test would only show typing into an
    // empty box.
    ASSERT_EQ(d->txtCommission->text(), "0.00");
    // Clicked at its empty left side, the right-aligned box takes the digit in place of its zero.
    QTest::mouseClick(d->txtCommission, Qt::LeftButton, {}, QPoint(3, d->txtCommission->height() / 2));
    // Put in front of the old text, the digit would give 30.00. Here it replaces the zero, and the
    // total follows as 150 + 3.
    QTest::keyClicks(d->txtCommission, QStringLiteral("3"));
    EXPECT_EQ(d->txtCommission->text(), "3");
    EXPECT_EQ(d->txtTotal->text(), "153.00");
    // A commission that is not zero is edited where clicked.
    QTest::mouseClick(d->txtCommission, Qt::LeftButton, {}, QPoint(3, d->txtCommission->height() / 2));
    // With 3 in the box the same click selects nothing, so a commission typed by hand is not wiped
    // by the next key.
    EXPECT_FALSE(d->txtCommission->hasSelectedText());
    d->hide();
}
