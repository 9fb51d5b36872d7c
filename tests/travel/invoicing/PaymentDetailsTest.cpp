/*
 * The tests build PaymentDetails for a payment mode, an invoice number and the card entries, and
 * read off what the payment frame is to show. Card mode goes another way: it fills and shows the
 * dialog bound to ClassCredit and leaves the frame closed. The other modes are followed into
 * FrameMode, whose save button puts the typed bank values through checkFrameMode. ClassCredit and
 * FormRegistry are single instances shared by the tests, so the fixture undoes what a test leaves
 * in them.
 */
#include "InvoicingFixture.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/ui/FormRegistry.h"
#include "travel/invoicing/PaymentDetails.h"
#include "travel/invoicing/forms/FrameMode.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <map>

namespace tarvik::test {
namespace {

using accounts::cashbank::ClassCredit;
using travel::invoicing::BankFrameValues;
using travel::invoicing::checkFrameMode;
using travel::invoicing::PaymentDetails;
using travel::invoicing::PaymentMode;

class PaymentDetailsTest : public InvoicingTest {
protected:
    // A CardDialogStandIn is a local of the test body and is gone when this runs, so the pointer
    // held by ClassCredit must be dropped before another test uses it. The card form is unloaded
    // by name, which also covers a test that stopped half way.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm(QStringLiteral("FCustCard"));
        ClassCredit::instance().bindDialog(nullptr);
        InvoicingTest::TearDown();
    }
};

TEST_F(PaymentDetailsTest, CardModeShowsTheStoredPaymentOrANewEntryNumberedFromTheSeries) {
    CardDialogStandIn dialog;
    ClassCredit &cards = ClassCredit::instance();
    cards.bindDialog(&dialog);
    setCounter("SALESVRNO", 812);
    company().exec(QStringLiteral("INSERT INTO TCUSTCARD (CARDNO, CARDNAME, AMOUNT, INVOICENO, "
                                  "VRTYPE, CREDITNO, CREDITVRTYPE, YEARID) VALUES (3, 'Visa desk', "
                                  "99, 57, 10, 4, 50, '2026')"));

    // A stored invoice: its card payment, the pending entries untouched.
    dialog.fields[QStringLiteral("txtCardName")] = QStringLiteral("pending");
    cards.addEntry(0);
    // The frame stays closed because the card dialog takes its place; dialog.shown counts that
    // instead.
    EXPECT_FALSE(
        PaymentDetails(company(), year, PaymentMode::Card, QStringLiteral("57"), cards).shown);
    EXPECT_EQ(dialog.fields[QStringLiteral("txtCardName")], QStringLiteral("Visa desk"));
    EXPECT_EQ(dialog.fields[QStringLiteral("txtInvoiceType")], QStringLiteral("10"));
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(cards.count(), 1);

    // A new invoice without an entry: the next sales number, not drawn.
    cards.RemoveItem(1);
    // Emptied so that the values read next can only come from the second call, not from the stored
    // invoice 57.
    dialog.fields.clear();
    PaymentDetails(company(), year, PaymentMode::Card, QString(), cards);
    EXPECT_EQ(dialog.fields[QStringLiteral("txtInvoiceNo")], QStringLiteral("812"));
    EXPECT_EQ(dialog.fields[QStringLiteral("txtInvoiceType")], QStringLiteral("10"));
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(counter("SALESVRNO"), 812);
    EXPECT_EQ(cards.count(), 0);
}

TEST_F(PaymentDetailsTest, CashAndBankModesDressTheFrame) {
    ClassCredit &cards = ClassCredit::instance();
    EXPECT_FALSE(PaymentDetails(company(), year, PaymentMode::Credit, {}, cards).shown);

    const auto cash = PaymentDetails(company(), year, PaymentMode::Cash, {}, cards);
    EXPECT_TRUE(cash.shown);
    EXPECT_EQ(cash.caption, QStringLiteral("Cash Details"));
    EXPECT_FALSE(cash.bankFields);
    EXPECT_EQ(cash.focus, QStringLiteral("txtModeAmount"));

    const auto bank = PaymentDetails(company(), year, PaymentMode::Bank, {}, cards);
    EXPECT_EQ(bank.caption, QStringLiteral("Bank Details"));
    EXPECT_TRUE(bank.bankFields);
    // Tag and code are equal for a real bank account. They are separate fields because only the
    // code is blanked when the account turns out not to be a bank.
    EXPECT_EQ(bank.bankTag, QStringLiteral("110"));
    EXPECT_EQ(bank.bankCode, QStringLiteral("110"));
    EXPECT_EQ(bank.bankName, QStringLiteral("City Bank"));
    EXPECT_EQ(bank.bankGroup, QStringLiteral("17"));
    EXPECT_EQ(bank.focus, QStringLiteral("cmbPAYMTH"));

    // The settings row's account is no bank: the code box stays empty, the tag keeps it.
    company().exec(QStringLiteral("UPDATE File SET OurBankNACCODE = ?"), {Grni});
    const auto notBank = PaymentDetails(company(), year, PaymentMode::Bank, {}, cards);
    EXPECT_EQ(notBank.bankTag, QStringLiteral("300"));
    EXPECT_EQ(notBank.bankCode, QString());
}

TEST(FrameModeCheck, FirstFailingFieldInOrderOnlyInBankModeWithAMethod) {
    // Both the cheque and the transfer fields are filled, so whatever a case spoils is the only
    // thing that can fail.
    BankFrameValues good;
    good.chequeNo = QStringLiteral("1");
    good.chequeDate = QStringLiteral("14/May/2026");
    good.drawnBank = QStringLiteral("Harbour");
    good.ncDate = QStringLiteral("13/May/2026");
    good.ncRef = QStringLiteral("R");
    // One row of the table: the method picked, the damage done to the good values, and the refusal
    // expected. Method 0 is the cheque, 1 to 3 are the other methods and -1 means none is picked.
    struct Case {
        int method;
        void (*spoil)(BankFrameValues &);
        const char *message; // "" passes
        const char *focus;
        bool notCheque;
    };
    // Blanks count as empty, and with number and date both missing the number is reported, as it
    // is checked first. A cheque ignores the transfer reference, method 3 ignores the cheque
    // number, and without a method even wholly empty values pass.
    const Case cases[] = {
        {0, [](BankFrameValues &v) { v.chequeNo = QStringLiteral("  "); },
         "Cheque no should not be empty", "txtChqNo", false},
        {0,
         [](BankFrameValues &v) {
             v.chequeNo.clear();
             v.chequeDate.clear();
         },
         "Cheque no should not be empty", "txtChqNo", false},
        {0, [](BankFrameValues &v) { v.chequeDate = QStringLiteral("32/May/2026"); },
         "Invalid date", "dtpChkDate", false},
        {0, [](BankFrameValues &v) { v.drawnBank.clear(); }, "Drawn Bank  should not be empty",
         "txtDrnBank", false},
        {1, [](BankFrameValues &v) { v.ncDate = QStringLiteral("__/___/____"); }, "Invalid date",
         "dtpNCDate", true},
        {2, [](BankFrameValues &v) { v.ncRef.clear(); }, "Reference should not be empty",
         "txtNCRef", true},
        {0, [](BankFrameValues &v) { v.ncRef.clear(); }, "", "", false},
        {3, [](BankFrameValues &v) { v.chequeNo.clear(); }, "", "", false},
        {-1, [](BankFrameValues &v) { v = {}; }, "", "", false},
    };
    for (const Case &c : cases) {
        BankFrameValues v = good;
        v.method = c.method;
        c.spoil(v);
        SCOPED_TRACE(c.message);
        const auto refusal = checkFrameMode(PaymentMode::Bank, v, 120);
        if (!*c.message) {
            EXPECT_FALSE(refusal);
            // A passing case has no refusal to look into, so it must leave before the dereferences
            // below.
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
        EXPECT_EQ(refusal->focus, QString::fromLatin1(c.focus));
        EXPECT_EQ(refusal->showNotCheque, c.notCheque);
        // Outside bank mode nothing is checked.
        EXPECT_FALSE(checkFrameMode(PaymentMode::Cash, v, 120));
    }
}

TEST_F(PaymentDetailsTest, FrameKeepsItselfOpenOnARefusalAndCancelEmptiesTheAmount) {
    QWidget window;
    window.resize(900, 600);
    // The window owns the frame as its parent and deletes it, so the test must not. The window is
    // also shown first, because a child of a hidden window never reports itself visible.
    auto *frame = new travel::invoicing::forms::FrameMode(&window);
    window.show();
    frame->open(PaymentMode::Bank,
                PaymentDetails(company(), year, PaymentMode::Bank, {}, ClassCredit::instance()));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), QStringLiteral("Bank Details"));
    EXPECT_TRUE(frame->txtChqNo->isVisible());
    EXPECT_FALSE(frame->txtBankUCode->isVisible());
    EXPECT_EQ(frame->bankValues().bank, Bank);

    frame->txtModeAmount->setText(QStringLiteral("80"));
    frame->cmbPAYMTH->setCurrentIndex(0);
    frame->txtChqNo->setText(QStringLiteral("004711"));
    frame->dtpChkDate->setText(QStringLiteral("14/May/2026"));
    // Cheque number and date are filled but the drawn bank is not, so the check gets as far as its
    // third field and stops there.
    frame->BtnModeSave_Click();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Drawn Bank  should not be empty"));
    EXPECT_FALSE(frame->vbBankConfirmed);
    EXPECT_TRUE(frame->isVisible());

    frame->txtDrnBank->setText(QStringLiteral("Harbour"));
    frame->BtnModeSave_Click();
    EXPECT_TRUE(frame->vbBankConfirmed);
    EXPECT_FALSE(frame->isVisible());

    // The transfer fields come forward for every method but the cheque.
    frame->cmbPAYMTH->setCurrentIndex(2);
    frame->cmbPAYMTH_Click();
    // isHidden is asked rather than isVisible: the frame closed on the save above, and inside a
    // closed frame isVisible would be false for either method.
    EXPECT_FALSE(frame->fraNotCheque->isHidden());
    frame->cmbPAYMTH->setCurrentIndex(0);
    frame->cmbPAYMTH_Click();
    EXPECT_TRUE(frame->fraNotCheque->isHidden());

    frame->open(PaymentMode::Cash,
                PaymentDetails(company(), year, PaymentMode::Cash, {}, ClassCredit::instance()));
    EXPECT_EQ(frame->title(), QStringLiteral("Cash Details"));
    EXPECT_FALSE(frame->cmbPAYMTH->isVisible());
    EXPECT_TRUE(frame->txtModeAmount->isVisible());
    frame->BtnModeCancel_Click();
    EXPECT_EQ(frame->txtModeAmount->text(), QString());
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(PaymentDetailsTest, PaymentButtonLoadsTheCardDialogForACardPayment) {
    setCounter("SALESVRNO", 57);
    QWidget window;
    auto *frame = new travel::invoicing::forms::FrameMode(&window);
    // Invoice number 0 is treated like an empty one, as an invoice not saved yet, so the dialog
    // shows the 57 waiting in the series and leaves it there.
    frame->cmdCreditCard_Click(PaymentMode::Card, QStringLiteral("0"));
    QWidget *card = core::FormRegistry::instance().loadedForm(QStringLiteral("FCustCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->findChild<QLineEdit *>(QStringLiteral("txtInvoiceNo"))->text(),
              QStringLiteral("57"));
    EXPECT_EQ(card->findChild<QLineEdit *>(QStringLiteral("txtInvoiceType"))->text(),
              QStringLiteral("10"));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(counter("SALESVRNO"), 57);
}

} // namespace
} // namespace tarvik::test
