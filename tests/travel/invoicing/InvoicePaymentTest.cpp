/*
 * Saves cash and bank payments for an invoice into a test company and reads back what was stored:
 * ledger lines, the customer's ledger row, the TACR item, the cheque row, the paid total and the
 * log entry. A payment takes two steps in a fixed order: drawReceiptNumbers tests the amount and
 * takes the numbers, then a save writes the rows inside a transaction. A refusal can therefore
 * come before a number is used up or after it, and the tests cover both.
 */
#include "InvoicingFixture.h"

#include "platform/Errors.h"
#include "travel/invoicing/PaymentDetails.h"

namespace tarvik::test {
namespace {

using travel::invoicing::BankFrameValues;
using travel::invoicing::InvoicePayment;
using travel::invoicing::InvoiceReceipt;
using travel::invoicing::PaymentMode;

// Both helpers hand back the receipt after the commit, so a test can compare its numbers with the
// stored rows.
class InvoicePaymentTest : public InvoicingTest {
protected:
    // Shared by the draws of one test; gtest builds a new fixture object for the next one.
    core::DrawnNumbers drawn;
    // Draws the numbers, then saves inside one transaction as the invoice save does.
    InvoiceReceipt cash(const char *amount) {
        InvoiceReceipt r = receipt(amount);
        travel::invoicing::drawReceiptNumbers(company(), year, PaymentMode::Cash, r, drawn);
        platform::Transaction t(company());
        InvoicePayment::SaveCashDetails(company(), year, r);
        t.commit();
        return r;
    }
    // Same order as cash(). The draw never sees the frame, so a frame that the save refuses has
    // already cost a receipt number.
    InvoiceReceipt bank(const char *amount, const BankFrameValues &frame) {
        InvoiceReceipt r = receipt(amount);
        travel::invoicing::drawReceiptNumbers(company(), year, PaymentMode::Bank, r, drawn);
        platform::Transaction t(company());
        InvoicePayment::SaveBankDetails(company(), year, r, frame);
        t.commit();
        return r;
    }
    // Fills the cheque fields and the nc fields together, with different references and dates. The
    // stored row then shows which group the method picked: 004711 and 14 May, or BACS-9 and 13
    // May.
    static BankFrameValues frame(int method, qint64 bankCode = Bank) {
        BankFrameValues v;
        v.method = method;
        v.chequeNo = QStringLiteral("004711");
        v.chequeDate = QStringLiteral("14/May/2026");
        v.drawnBank = QStringLiteral("Harbour Bank");
        v.ncDate = QStringLiteral("13/May/2026");
        v.ncRef = QStringLiteral("BACS-9");
        v.bank = bankCode;
        return v;
    }
};

TEST_F(InvoicePaymentTest, CashPaymentIsAReceiptSettledAgainstTheInvoice) {
    // The counter holds the next number to give out: 41 goes to this receipt and 42 is left.
    setCounter("NRECTNO", 41);
    const InvoiceReceipt r = cash("150");
    EXPECT_EQ(r.receiptNo, 41);
    EXPECT_EQ(counter("NRECTNO"), 42);

    EXPECT_EQ(lines(1, 41), (QStringList{"1 1 150.00 0.00", "2 2 0.00 150.00"}));
    // The customer's ledger shows the payment beside the debtors line.
    const auto party = company().row(QStringLiteral("SELECT * FROM QEL0023_2026 WHERE VRTYPE = 1"));
    ASSERT_TRUE(party);
    EXPECT_EQ(party->integer(QStringLiteral("SLNO")), 2);
    EXPECT_EQ(party->integer(QStringLiteral("PRTYCODE")), Customer);
    EXPECT_EQ(party->money(QStringLiteral("CRAMT")), m("150"));
    const auto line = company().row(QStringLiteral(
        "SELECT VRREF, TRANID, NARR, CRNCYCODE, BAID FROM QEL0013_2026 WHERE VRTYPE = 1 AND "
        "SLNO = 2"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(QStringLiteral("VRREF")), QStringLiteral("F1"));
    EXPECT_EQ(line->integer(QStringLiteral("TRANID")), 0);
    EXPECT_EQ(line->text(QStringLiteral("NARR")).trimmed(), QString());
    EXPECT_EQ(line->integer(QStringLiteral("CRNCYCODE")), 1);
    EXPECT_EQ(line->text(QStringLiteral("BAID")), QStringLiteral("BA3"));

    const auto item = company().row(QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->integer(QStringLiteral("VRNO")), 41);
    // A receipt lowers what the customer owes, so its item is negative; the balance is 0 because
    // it is settled against the invoice at once.
    EXPECT_EQ(item->money(QStringLiteral("AMOUNT")), m("-150"));
    EXPECT_EQ(item->text(QStringLiteral("AGAINST")).trimmed(), QStringLiteral("57"));
    EXPECT_EQ(item->money(QStringLiteral("BALANCE")), m("0"));
    EXPECT_EQ(item->integer(QStringLiteral("AVRTYPE")), 10);
    EXPECT_EQ(item->text(QStringLiteral("ASSIGN")), QStringLiteral("F1"));
    EXPECT_EQ(item->text(QStringLiteral("BRID")), QStringLiteral("BR1"));
    // Bank receipts store their method plus 1. Cash stores 0, which is also what a bank receipt
    // gets when no method was chosen (-1 + 1).
    EXPECT_EQ(item->integer(QStringLiteral("PAYMTH")), 0);

    EXPECT_EQ(paid(), m("150"));
    const auto log = company().row(QStringLiteral("SELECT * FROM Message WHERE FOLDERNO = 'F1'"));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->text(QStringLiteral("DETAILS")),
              QStringLiteral("Rec. No.:41   Net Amt:150   Mode : Cash Receipts"));
    EXPECT_EQ(log->integer(QStringLiteral("ACTIONID")), 5);
    EXPECT_EQ(log->text(QStringLiteral("STATUS")), QStringLiteral("System"));
    EXPECT_EQ(log->integer(QStringLiteral("USERID")), 5);
    expectBooksAgree(company(), year);
}

TEST_F(InvoicePaymentTest, TheLogKeepsTheAmountAsTypedAndAnOverpaymentStillSettles) {
    // The decimals matter here: the log must repeat 900.00 as typed, where the test above typed
    // 150 and found 150.
    cash("900.00");
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT DETAILS FROM Message")).toString(),
              QStringLiteral("Rec. No.:1   Net Amt:900.00   Mode : Cash Receipts"));
    EXPECT_EQ(platform::Money::fromVariant(
                  company().scalar(QStringLiteral("SELECT BALANCE FROM TACR WHERE VRTYPE = 1"))),
              m("0"));
    // The whole amount counts as paid; it is not cut down to what the invoice was worth.
    EXPECT_EQ(paid(), m("900"));
    expectBooksAgree(company(), year);
}

TEST_F(InvoicePaymentTest, AnAmountThatIsNoPaymentIsRefusedBeforeANumberIsDrawn) {
    // In turn: empty, zero, not a number, negative, and an amount with a third decimal.
    for (const char *amount : {"", "0", "abc", "-5", "10.005"}) {
        SCOPED_TRACE(amount);
        for (PaymentMode mode : {PaymentMode::Cash, PaymentMode::Bank}) {
            InvoiceReceipt r = receipt(amount);
            EXPECT_THROW(travel::invoicing::drawReceiptNumbers(company(), year, mode, r, drawn),
                         platform::UserError);
        }
    }
    // Both counters still stand at their first number, so a refused amount leaves no gap in either
    // series.
    EXPECT_EQ(counter("NRECTNO"), 1);
    EXPECT_EQ(counter("NBNKRECTNO"), 1);
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026")), 0);
}

TEST_F(InvoicePaymentTest, BankReceiptDebitsTheAccountOfItsMethod) {
    struct Case {
        int method;
        qint64 debited;
        const char *chequeNo;
        const char *bankName;
        const char *chequeDate;
    };
    // Method 0 debits the cheques received account and the others debit the bank itself. Methods 1
    // and 3 store no cheque number and put the nc reference and date in the bank name and cheque
    // date columns; -1 keeps the cheque's values although it debits the bank.
    const Case cases[] = {
        {0, ChequesReceived, "004711", "Harbour Bank", "2026-05-14"}, // cheque
        {1, Bank, "", "BACS-9", "2026-05-13"},                        // Bacs
        {3, Bank, "", "BACS-9", "2026-05-13"},                        // others
        {-1, Bank, "004711", "Harbour Bank", "2026-05-14"},           // none chosen
    };
    qint64 n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        // Each round draws one receipt number and one document number from counters that start at
        // 1, so n predicts both.
        ++n;
        const InvoiceReceipt r = bank("80", frame(c.method));
        EXPECT_EQ(r.receiptNo, n);
        EXPECT_EQ(r.bdocno, n);
        EXPECT_EQ(lines(3, n), (QStringList{QStringLiteral("1 %1 80.00 0.00").arg(c.debited),
                                            QStringLiteral("2 2 0.00 80.00")}));
        const auto chq =
            company().row(QStringLiteral("SELECT * FROM QEL0019 WHERE BDOCNO = ?"), {n});
        ASSERT_TRUE(chq);
        EXPECT_EQ(chq->integer(QStringLiteral("NBNKVRNO")), n);
        EXPECT_EQ(chq->integer(QStringLiteral("VRTYPE")), 3);
        EXPECT_EQ(chq->text(QStringLiteral("CHQNO")), QString::fromLatin1(c.chequeNo));
        EXPECT_EQ(chq->text(QStringLiteral("BANKNAME")), QString::fromLatin1(c.bankName));
        EXPECT_EQ(chq->date(QStringLiteral("CHQDATE")),
                  QDate::fromString(QString::fromLatin1(c.chequeDate), Qt::ISODate));
        EXPECT_EQ(chq->integer(QStringLiteral("PAYMTH")), c.method + 1);
        // The cheque row names the chosen bank and its cheques received account whatever the
        // method, even where the ledger debited just one of them.
        EXPECT_EQ(chq->integer(QStringLiteral("BNKCODE")), Bank);
        EXPECT_EQ(chq->integer(QStringLiteral("BNKCTRLCODE")), ChequesReceived);
        EXPECT_EQ(chq->integer(QStringLiteral("NACCODE")), 0);
        EXPECT_EQ(chq->money(QStringLiteral("CHQAMT")), m("80"));
        EXPECT_EQ(chq->text(QStringLiteral("STATUS")), QStringLiteral("R"));
        const auto item =
            company().row(QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 3 AND VRNO = ?"), {n});
        ASSERT_TRUE(item);
        EXPECT_EQ(item->integer(QStringLiteral("PAYMTH")), c.method + 1);
        EXPECT_EQ(item->integer(QStringLiteral("PAYDOC")), n);
        EXPECT_EQ(item->money(QStringLiteral("AMOUNT")), m("-80"));
        EXPECT_EQ(item->money(QStringLiteral("BALANCE")), m("0"));
    }
    // Four receipts of 80 add up to 320.
    EXPECT_EQ(paid(), m("320"));
    EXPECT_EQ(
        company().scalar(QStringLiteral("SELECT DETAILS FROM Message ORDER BY ID DESC")).toString(),
        QStringLiteral("Rec. No.:4   Net Amt:80   Mode : Bank Receipts"));
    expectBooksAgree(company(), year);
}

TEST_F(InvoicePaymentTest, AChequeOnABankWithoutChequesReceivedAccountWritesNothing) {
    // checkFrameMode returns the problem as a message and does not throw; the save below refuses
    // the same frame on its own, by exception.
    EXPECT_EQ(travel::invoicing::checkFrameMode(PaymentMode::Bank, frame(0, PlainBank), 0)->message,
              QStringLiteral("Cheque Received A/c not set for this bank"));
    InvoiceReceipt r = receipt("80");
    // The amount is valid, so this draw succeeds and uses up number 1.
    travel::invoicing::drawReceiptNumbers(company(), year, PaymentMode::Bank, r, drawn);
    {
        // The inner scope ends the transaction without a commit before the tables are counted.
        platform::Transaction t(company());
        EXPECT_THROW(InvoicePayment::SaveBankDetails(company(), year, r, frame(0, PlainBank)),
                     platform::UserError);
    }
    EXPECT_EQ(count(QStringLiteral("QEL0019")), 0);
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026")), 0);
    EXPECT_EQ(count(QStringLiteral("TACR")), 0);
    EXPECT_EQ(paid(), m("0"));
    // Any other method goes to the bank itself.
    bank("80", frame(2, PlainBank));
    // The voucher is number 2, since the refused cheque took 1 and did not give it back.
    EXPECT_EQ(lines(3, 2), (QStringList{"1 115 80.00 0.00", "2 2 0.00 80.00"}));
    expectBooksAgree(company(), year);
}

} // namespace
} // namespace tarvik::test
