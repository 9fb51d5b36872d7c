/*
 * Tests purchase invoices (type 56) and returns (type 57) entered straight on expense accounts.
 * Most tests fill a window or gather its record, save it, and read the headers, voucher lines,
 * open items, VAT rows and running balances back from the database. A return needs its invoice
 * saved first, and reloading goes by the TRANID the save drew, 502 for the first document. Later
 * tests take the save and delete functions past the window, on two connections at once, to check
 * the refusals made under the lock. Most of the tests that write end by checking that the books
 * still agree.
 */
#include "PurchaseFixture.h"
#include "accounts/cashbank/AgeingVoucher.h"
#include "accounts/cashbank/CashVoucher.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "accounts/masters/AccountDeletion.h"
#include "platform/SchemaUpgrade.h"
#include "reports/final/VatReturn.h"
#include "support/PercentCases.h"
#include "support/TakeBackTable.h"
#include "support/TwoClerks.h"
#include "trading/purchase/ManualPurchaseTotals.h"
#include "trading/purchase/ManualPurchaseWindow.h"

#include <QDir>
#include <functional>

using namespace tarvik;
using namespace tarvik::trading::purchase;
using platform::Money;

namespace {

// The purchase fixture with two expense accounts, VAT code 1 (5 %) beside code 2 (17.5 %) and
// the manual series at invoice 9, return 4.
class ManualPurchaseTest : public test::PurchaseFixture {
protected:
    // The checks on the skip keep the inserts from running when the base fixture has skipped the
    // test, as there may then be no company to write to.
    void SetUp() override {
        PurchaseFixture::SetUp();
        if (IsSkipped())
            return;
        addAccount(62, 13, "E62", "Stationery");
        // Account 61 is already there from the purchase fixture, so it is changed and not added.
        // The group matters to the expected voucher lines, which read
        // serial:account:group:debit/credit, as in 1:61:13:100/0.
        company().exec("UPDATE QEL0011 SET ACGRPCODE = 13, NACCUSRCODE = 'E61', NANAME = 'Repairs' "
                       "WHERE NACCODE = 61");
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE_PUR, "
                       "TAXACNAME_PUR) VALUES (1, 'Reduced', 5, 26, 'Input VAT')");
        // Invoice and return numbers start apart, so a document that drew from the wrong series
        // shows at once. Many expected values below rest on 9 and 4.
        core::SetNextNumbers(company(), year, {{"MANPURCHVRNO", 9}, {"MANPURCHRENO", 4}});
    }

    // Opens a window in the given mode, 56 for an invoice and 57 for a return. Every right is
    // granted, but its id is kept in asked, so a test can tell afterwards which right a save or a
    // delete checked. The mode is set through txtmVrType, as a caller of the window does it, and
    // the window shows its series' next number from then on.
    std::unique_ptr<ManualPurchaseWindow> manual(int mode) {
        PurchaseContext c{company(), system(), year, QDate(2026, 5, 20)};
        PurchaseWindowPorts ports;
        ports.checkRight = [this](const QString &id) {
            asked << id;
            return true;
        };
        auto w = std::make_unique<ManualPurchaseWindow>(c, ports);
        w->setText("txtmVrType", QString::number(mode));
        return w;
    }
    // A line as the account and VAT picks leave it, then the amount typed.
    static void accountLine(ManualPurchaseWindow &w, int row, qint64 account, const char *amount,
                            const char *vatCode, const char *reference = "") {
        // The cells are written directly, without the pick lists. The rate and total columns are
        // left alone: fnCalculate at the end finds the rate from the VAT code and works out the
        // total, so code 2 with 100.00 gives 17.5 and 117.50. The Account column has to be filled,
        // since a line without an account is not counted.
        core::STDGRID &g = w.base().GrdTrans;
        g.setGrd(row, mcol::Code, QStringLiteral("E%1").arg(account));
        g.setGrd(row, mcol::AccountName, QStringLiteral("Account %1").arg(account));
        g.setGrd(row, mcol::Reference, reference);
        g.setGrd(row, mcol::Amount, amount);
        g.setGrd(row, mcol::VatCode, vatCode);
        g.setGrd(row, mcol::Account, QString::number(account));
        w.fnCalculate();
    }
    // Supplier 30's invoice 'S-100': 100.00 on 61 and 50.00 on 62, both at code 2.
    std::unique_ptr<ManualPurchaseWindow> invoice(int mode = 1) {
        // Nothing is saved here; the caller saves the window or gathers its record. The net is
        // 150.00 and the VAT 17.50 + 8.75 = 26.25, which makes 176.25. Mode 1 is a credit invoice
        // and mode 0 a cash one. The document date, 20 May, and the bill date, 18 May, differ on
        // purpose, so that a test can see which of them a row carries.
        auto w = manual(56);
        w->setText("TxtINVNO", "S-100");
        w->setText("DtpDate", "20/May/2026");
        w->setText("DtpBDate", "18/May/2026");
        w->setText("txtRef", "R1");
        w->setText("txtSupp", "Paper Mill");
        w->setText("txtSuppId", "30");
        w->base().cmMode = mode;
        accountLine(*w, 1, 61, "100.00", "2", "Boiler");
        accountLine(*w, 2, 62, "50.00", "2", "Paper");
        return w;
    }
    // A return of 50.00 on 62 at code 2 against the invoice picked from the number's list.
    std::unique_ptr<ManualPurchaseWindow> giveBack(int mode = 1) {
        // Invoice S-100 must be stored before this runs, because validating its number looks it up
        // and GrdRet_Take then takes it from the list found. That order matters: the pick is what
        // ties the return to the invoice's TRANID. The line gives 50.00 net and 8.75 VAT, 58.75 in
        // all. The document is not saved yet.
        auto w = manual(57);
        w->setText("DtpDate", "25/May/2026");
        w->setText("DtpBDate", "25/May/2026");
        w->setText("txtSupp", "Paper Mill");
        w->setText("txtSuppId", "30");
        w->setText("txtRetBillNo", "S-100");
        EXPECT_TRUE(w->txtRetBillNo_Validate());
        w->GrdRet_Take();
        w->base().cmMode = mode;
        accountLine(*w, 1, 62, "50.00", "2");
        return w;
    }
    // Lists a voucher's lines as serial:account:narration. The order by serial and then account is
    // fixed, so a test can pick a line out by its position.
    QStringList narrations(int vrType, qint64 vrno) {
        QStringList list;
        for (const auto &r : company().rows(QStringLiteral("SELECT SLNO, NACCODE, NARR, PCID FROM "
                                                           "%1 WHERE VRTYPE = ? AND VRNO = ? "
                                                           "ORDER BY SLNO, NACCODE")
                                                .arg(table("QEL0013_")),
                                            {vrType, vrno}))
            list << QStringLiteral("%1:%2:%3")
                        .arg(r.integer(QStringLiteral("SLNO")))
                        .arg(r.integer(QStringLiteral("NACCODE")))
                        .arg(r.text(QStringLiteral("NARR")));
        return list;
    }
    // Reads the open item of invoice 9 as amount/balance. Both are negative while money is owed to
    // the supplier: -176.25/-117.5 means that 58.75 of the 176.25 has been settled.
    QString invoiceItem() {
        return value("SELECT AMOUNT, BALANCE FROM TACP WHERE VRTYPE = 56 AND VRNO = 9");
    }
};

// Follows one credit invoice through each table it writes: header, lines, VAT row, voucher, party
// line, open item, bill details, VAT register and running balances. The window's figures are
// checked first, so a wrong total shows up before the stored rows are compared.
TEST_F(ManualPurchaseTest, CreditInvoicePostsEachLineOnItsAccountWithVatRowsAndAPartyLine) {
    TARVIK_REQUIRE_DATABASE();
    auto w = invoice();
    EXPECT_EQ(w->text("txtSlNo"), QStringLiteral("9"));
    EXPECT_EQ(w->base().GrdTrans.Grd(1, mcol::Vat), QStringLiteral("17.5"));
    EXPECT_EQ(w->base().GrdTrans.Grd(1, mcol::Total), QStringLiteral("117.50"));
    EXPECT_EQ(w->text("txtInvAmt"), QStringLiteral("176.25"));
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(asked.first(), QStringLiteral("08.05.02"));

    EXPECT_EQ(value(QStringLiteral("SELECT TRANID, BNO, BSLNO, MODE, NETAMT, INVAMTPUR, "
                                   "PRECURING, NETTAXPUR FROM %1")
                        .arg(table("QMANPUH_"))),
              QStringLiteral("502/S-100/9/1/150/176.25/176.25/26.25"));
    QStringList lines;
    for (const auto &r : company().rows(
             QStringLiteral("SELECT SLNO, PMCODE, AMT, RATE, TAXNO, TAXPER, REFE FROM %1 ORDER BY "
                            "SLNO")
                 .arg(table("QMANPUD_"))))
        lines << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                     .arg(r.integer(QStringLiteral("SLNO")))
                     .arg(r.integer(QStringLiteral("PMCODE")))
                     .arg(r.money(QStringLiteral("AMT")).toPlainText(),
                          r.money(QStringLiteral("RATE")).toPlainText())
                     .arg(r.integer(QStringLiteral("TAXNO")))
                     .arg(r.money(QStringLiteral("TAXPER")).toPlainText(),
                          r.text(QStringLiteral("REFE")));
    // PMCODE holds the expense account here, and RATE stays 0 because the line has an amount and
    // no price per piece. The line's reference is kept in REFE.
    EXPECT_EQ(lines, QStringList({"1:61:100:0:2:17.5:Boiler", "2:62:50:0:2:17.5:Paper"}));
    // Both lines use code 2, so they share one VAT row: 17.50 + 8.75 is debited to account 26 as a
    // single 26.25.
    EXPECT_EQ(value(QStringLiteral("SELECT NACCODE, DRAMT, CRAMT FROM %1").arg(table("QMANPUO_"))),
              QStringLiteral("26/26.25/0"));

    // The debits 100 + 50 + 26.25 equal the 176.25 credited to account 3, the creditors' control
    // account. Lines come out by serial and then account, which is why the VAT on 26 stands before
    // the expense on 61.
    EXPECT_EQ(voucher(56, 9),
              QStringList({"1:26:15:26.25/0", "1:61:13:100/0", "2:3:16:0/176.25", "2:62:13:50/0"}));
    // The second line in that order is the one on account 61, and the reference typed on the
    // invoice line has become its narration.
    EXPECT_EQ(narrations(56, 9).mid(1, 1), QStringList({"1:61:Boiler"}));
    // The supplier's line beside creditors, numbered 1 as the other purchase windows number it.
    EXPECT_EQ(partyLines(), QStringList({"1:56:30:0/176.25"}));
    // An item reads type:number:amount:balance:against number:against type:supplier's invoice
    // number. A new credit invoice stands against itself and is open in full, so amount and
    // balance are equal.
    EXPECT_EQ(items(), QStringList({"56:9:-176.25:-176.25:9:56:S-100"}));
    EXPECT_EQ(value("SELECT ORDNO, SLNO FROM TACP"), QStringLiteral("0/1"));
    EXPECT_EQ(value("SELECT VRTYPE, BNO, NETAMT, SRECURING FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("56/S-100/176.25/176.25"));
    QStringList vat;
    for (const auto &r : company().rows(
             QStringLiteral("SELECT VRNO, NACCODE1, NACCODE2, AMOUNT, TAX, TDATE FROM %1 ORDER BY "
                            "SLNO")
                 .arg(table("TAXTAB_"))))
        vat << QStringLiteral("%1:%2:%3:%4/%5:%6")
                   .arg(r.text(QStringLiteral("VRNO")))
                   .arg(r.integer(QStringLiteral("NACCODE1")))
                   .arg(r.integer(QStringLiteral("NACCODE2")))
                   .arg(r.money(QStringLiteral("AMOUNT")).toPlainText(),
                        r.money(QStringLiteral("TAX")).toPlainText())
                   .arg(r.date(QStringLiteral("TDATE")).toString(Qt::ISODate));
    // The VAT register gets a row for each expense line, although the voucher has one VAT line.
    // The rows carry the bill's date, 18 May, and not the document's date of 20 May.
    EXPECT_EQ(vat, QStringList({"9:3:61:100/17.5:2026-05-18", "9:3:62:50/8.75:2026-05-18"}));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/176.25"));
    EXPECT_EQ(running("QEL0014", "NACCODE", 3), QStringLiteral("0/176.25"));
    // The VAT return counts the registered net amounts on the bill's date.
    const auto vatReturn =
        reports::final::computeVatReturn(company(), year, QDate(2026, 5, 18), QDate(2026, 5, 18));
    const auto &c2 = vatReturn.boxes[size_t(reports::final::VatBox::C2)];
    EXPECT_EQ(c2.amount + u'/' + c2.vat, QStringLiteral("150.00/26.25"));
    // The save drew 9, so the series now stands at 10. The cleared window below must show that
    // same 10.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("MANPURCHVRNO")), 10);
    // The window is ready for the next invoice, showing the next number.
    EXPECT_EQ(w->text("TranFind"), QStringLiteral("F"));
    EXPECT_EQ(w->text("txtSlNo"), QStringLiteral("10"));
    EXPECT_EQ(w->base().GrdTrans.Grd(1, mcol::Account), QString());
    test::expectBooksAgree(company(), year);
}

// A supplier whose only document is a credit invoice of 176.25 is not deleted: its row, its
// running row and its open item stay, and its control account still adds up to its parties.
TEST_F(ManualPurchaseTest, ASupplierWhoseOnlyDocumentIsACreditInvoiceIsNotDeleted) {
    TARVIK_REQUIRE_DATABASE();
    // With mode 1 the whole amount stays owed. The check on the running balance that follows makes
    // sure there really is something to protect before the delete is tried.
    ASSERT_TRUE(invoice()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    ASSERT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/176.25"));

    // Its invoice's party line is this year's: the delete's own first refusal.
    EXPECT_EQ(accounts::masters::deleteAccount(company(), year, "Supplier", 30, false),
              accounts::masters::DeletionNotPossible);
    // The refusal must leave things as they were, so the supplier, its running balance, its item
    // and the control account are each read again. Losing only the supplier's row would leave
    // account 3 owing 176.25 to nobody.
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 30"), 1);
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/176.25"));
    EXPECT_EQ(items(), QStringList({"56:9:-176.25:-176.25:9:56:S-100"}));
    EXPECT_EQ(running("QEL0014", "NACCODE", 3), QStringLiteral("0/176.25"));
    test::expectBooksAgree(company(), year);
}

// At each rate, an invoice of three lines of each amount's cent figure registers the VAT it posts
// per code, the code's last line taking what the four-place figures leave.
TEST_F(ManualPurchaseTest, EachInvoiceRegistersTheVatItPostsAtEveryRate) {
    TARVIK_REQUIRE_DATABASE();
    // Counts the invoices through both loops, so that each one gets a supplier's invoice number of
    // its own.
    int n = 0;
    for (const char *rate : test::vatPartingRates) {
        // The rate is changed in the table before the windows of this round are opened, as a
        // window works out its lines from the stored code and not from a rate given by the test.
        company().exec("UPDATE QEL0012 SET TAXRATE = ? WHERE TAXNO = 2", {m(rate).toVariant()});
        for (const char *amount : test::vatPartingAmounts) {
            // The amount is cut to two decimals, as it would be typed. The byte array is kept in a
            // variable because accountLine is handed a bare pointer into it, which must stay valid
            // through the three calls.
            const QByteArray cent = m(amount).toString(2).toLatin1();
            auto w = manual(56);
            w->setText("TxtINVNO", QStringLiteral("VP-%1").arg(++n));
            w->setText("DtpDate", "20/May/2026");
            w->setText("DtpBDate", "18/May/2026");
            w->setText("txtSupp", "Paper Mill");
            w->setText("txtSuppId", "30");
            w->base().cmMode = 1;
            for (int row = 1; row <= 3; ++row)
                accountLine(*w, row, 61, cent.constData(), "2");
            // The number has to be read before the save: afterwards the window is cleared and
            // shows the next invoice's number, and the queries below would look for a document
            // that is not there.
            const qint64 number = w->text("txtSlNo").toLongLong();
            ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
            // The VAT that reached the ledger is the balance of this voucher on account 26. It is
            // rounded to the cent once for the code, not once a line.
            const Money posted = Money::fromVariant(company().scalar(
                QStringLiteral("SELECT COALESCE(SUM(DRAMT - CRAMT), 0) FROM %1 WHERE VRTYPE = 56 "
                               "AND VRNO = ? AND NACCODE = 26")
                    .arg(table("QEL0013_")),
                {number}));
            const Money registered = Money::fromVariant(company().scalar(
                QStringLiteral(
                    "SELECT COALESCE(SUM(TAX), 0) FROM %1 WHERE VRTYPE = 56 AND VRNO = ?")
                    .arg(table("TAXTAB_")),
                {QString::number(number)}));
            // Both sums must be equal to the last place. Three lines of 0.30 at 17.5 %, for
            // instance, carry 0.1575 of VAT, which posts as 0.16, so the registered rows have to
            // add up to 0.16 too and not to 0.1575.
            EXPECT_EQ(registered, posted)
                << amount << " at " << rate << " %: posted " << posted.toPlainText().toStdString();
        }
    }
    test::expectBooksAgree(company(), year);
}

// A cash invoice posts its expenses and VAT like a credit one, but the 176.25 is credited to cash
// account 1 in place of the creditors' account. No party line is written, and the supplier ends up
// owed nothing.
TEST_F(ManualPurchaseTest, CashInvoiceIsPaidAtOnce) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice(0)->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(voucher(56, 9),
              QStringList({"1:26:15:26.25/0", "1:61:13:100/0", "2:1:19:0/176.25", "2:62:13:50/0"}));
    // Two items are written that settle each other: the invoice for -176.25 and a payment of type
    // 2 for 176.25, both with a balance of 0. The payment item takes the invoice's own number 9,
    // which is what the next test turns on.
    EXPECT_EQ(items(), QStringList({"2:9:176.25:0:9:56:S-100", "56:9:-176.25:0:9:56:S-100"}));
    EXPECT_EQ(value("SELECT SLNO FROM TACP WHERE VRTYPE = 2"), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT MODE, PRECURING FROM %1").arg(table("QMANPUH_"))),
              QStringLiteral("0/0"));
    EXPECT_EQ(value("SELECT NETAMT, SRECURING FROM BillDetails"), QStringLiteral("176.25/0"));
    EXPECT_EQ(partyLines(), QStringList());
    test::expectBooksAgree(company(), year);
}

// Cash invoice 9 and cash payment 9 of supplier 30, the payment paying 50 of credit invoice 10:
// the invoice's payment item is keyed as the payment's own, and its mark alone tells them apart.
// Saving the payment again, deleting the invoice and Delete Transaction of the payment each take
// back their own rows.
TEST_F(ManualPurchaseTest, ACashPaymentOfACashInvoicesNumberAndSupplierTakesBackOnlyItsOwnRows) {
    TARVIK_REQUIRE_DATABASE();
    using namespace accounts::cashbank;
    // The cash invoice takes number 9 and TRANID 502, and the credit invoice after it number 10.
    // The later steps rely on that order.
    ASSERT_TRUE(invoice(0)->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    auto credit = invoice();
    credit->setText("TxtINVNO", "S-101");
    ASSERT_TRUE(credit->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // The payment series is set to 9 so that the payment gets the same type, number and supplier
    // as the item the cash invoice wrote for itself.
    core::SetNextNumbers(company(), year, {{"NPYMTNO", 9}});
    AgeingVoucher payment;
    payment.vrtype = CashPayment;
    payment.method = PayMethod::Cash;
    payment.kind = PartyKind::Supplier;
    payment.date = QDate(2026, 6, 1);
    payment.name = QStringLiteral("Paper Mill");
    payment.prtycode = QStringLiteral("30");
    payment.amount = QStringLiteral("50");
    payment.rows = openItems(company(), AgeingSide::Payment, PartyKind::Supplier, 30);
    // Only the credit invoice is on offer. The cash invoice has a balance of 0, so it is not an
    // open item and cannot be paid again.
    ASSERT_EQ(payment.rows.size(), 1u);
    payment.rows[0].alloc = QStringLiteral("50");
    payment.billsTotal = QStringLiteral("50");
    ASSERT_EQ(saveAgeingVoucher(company(), year, payment, {}).vrno, 9);
    const QStringList cashInvoice{"2:9:176.25:0:9:56:S-100", "56:9:-176.25:0:9:56:S-100"};
    // Items that share type and number have no dependable order between them, so both sides are
    // sorted before they are compared.
    const auto sorted = [](QStringList rows) {
        rows.sort();
        return rows.join(u' ').toStdString();
    };
    const auto creditItem = [](const char *open) {
        return QStringLiteral("56:10:-176.25:%1:10:56:S-101").arg(QLatin1String(open));
    };
    // The payment of 50 brings invoice 10 from -176.25 to -126.25, and its own item stands against
    // 10. The cash invoice's two items are the same as before.
    EXPECT_EQ(sorted(items()),
              sorted(cashInvoice + QStringList{"2:9:50:0:10:56:", creditItem("-126.25")}));
    // The mark SETTLING is set on the item the cash invoice wrote, 2/9 against 9. The payment's
    // own item has the same type and number but stands against 10 and does not carry it.
    EXPECT_EQ(value("SELECT VRTYPE, VRNO, AGAINST, SETTLING FROM TACP WHERE SETTLING = 1"),
              QStringLiteral("2/9/9/1"));
    test::expectBooksAgree(company(), year);

    // The payment saved again for 80, 30 of it unallocated: the invoice's item stays.
    payment.recalled = true;
    // Setting recalled and giving the number makes this a change of payment 9 and not a new
    // payment. Its old items are taken back before the new ones are written, and that step must
    // leave the marked item alone.
    payment.number = QStringLiteral("9");
    payment.amount = QStringLiteral("80");
    saveAgeingVoucher(company(), year, payment, {});
    // Of the 80, 50 still goes to invoice 10. The other 30 becomes an item of its own that is open
    // in full and stands against the payment itself, with type 0.
    const QStringList paymentItems{"2:9:30:30:9:0:", "2:9:50:0:10:56:"};
    EXPECT_EQ(sorted(items()),
              sorted(cashInvoice + paymentItems + QStringList{creditItem("-126.25")}));
    test::expectBooksAgree(company(), year);

    // The cash invoice deleted: the payment keeps its items.
    auto shown = manual(56);
    // Loading by TRANID 502 brings back the cash invoice. The answer has to be queued before the
    // click, as the delete asks for confirmation.
    shown->setText("TranID", "502");
    responder.queue(platform::Answer::Yes);
    ASSERT_TRUE(shown->CmdDelete_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(sorted(items()), sorted(paymentItems + QStringList{creditItem("-126.25")}));
    test::expectBooksAgree(company(), year);

    // The payment deleted through Delete Transaction: invoice 10 is open in full again.
    const DeletionOutcome deleted =
        TransactionDeletion::run(company(), {CashPayment, 9, QStringLiteral("2026"), "9"}, 5,
                                 QDateTime(QDate(2026, 7, 1), QTime(9, 30)), {});
    EXPECT_TRUE(deleted.deleted) << deleted.message.toStdString();
    EXPECT_EQ(sorted(items()), sorted({creditItem("-176.25")}));
    EXPECT_EQ(party(30), QStringLiteral("0/176.25"));
    test::expectBooksAgree(company(), year);
}

// A credit return settles part of its invoice. The test saves it, saves it again unchanged and
// then deletes it, and after each step reads the invoice's balance, which has to go to -117.5,
// stay there and come back to -176.25.
TEST_F(ManualPurchaseTest, CreditReturnRaisesItsInvoiceOnceAndGivesTheRaiseBackWhenDeleted) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click());
    auto r = giveBack();
    // Picking the invoice leaves two keys in the window: its TRANID, 502, and its invoice number,
    // 9, in the tag. The return's header stores the first, and its open item stands against the
    // second.
    EXPECT_EQ(r->text("txtPBillNo_Return"), QStringLiteral("502"));
    EXPECT_EQ(r->base().txtPBillNoReturnTag, QStringLiteral("9"));
    ASSERT_TRUE(r->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("08.06.04.02")));
    EXPECT_EQ(value(QStringLiteral("SELECT TRANID, BNO, TRANID_RETURN, NETAMT, INVAMTPUR FROM %1")
                        .arg(table("QMANPRH_"))),
              QStringLiteral("503/4/502/50/58.75"));
    // The return's voucher is the invoice's turned round. The expense and VAT are credited with 50
    // and 8.75, and the creditors' account is debited with 58.75.
    EXPECT_EQ(voucher(57, 4), QStringList({"1:26:15:0/8.75", "1:62:13:0/50", "2:3:16:58.75/0"}));
    // The return's 58.75 is added to the invoice's negative balance: -176.25 + 58.75 = -117.50.
    // The return's own item is left with a balance of 0, having been used up.
    EXPECT_EQ(invoiceItem(), QStringLiteral("-176.25/-117.5"));
    EXPECT_EQ(value("SELECT AMOUNT, BALANCE, AGAINST, AVRTYPE FROM TACP WHERE VRTYPE = 57"),
              QStringLiteral("58.75/0/9/56"));
    EXPECT_EQ(value("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("58.75"));
    test::expectBooksAgree(company(), year);

    // Brought back and saved unchanged: the invoice is raised once, not twice.
    auto again = manual(57);
    again->setText("TranID", "503");
    EXPECT_EQ(again->text("TranFind"), QStringLiteral("T"));
    EXPECT_EQ(again->text("txtRetBillNo"), QStringLiteral("S-100"));
    EXPECT_EQ(again->text("txtSlNo"), QStringLiteral("4"));
    ASSERT_TRUE(again->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(asked.last(), QStringLiteral("08.06.04.02")); // the clearing after the save
    EXPECT_TRUE(asked.contains(QStringLiteral("08.06.04.03")));
    // A changed return must first give back what it settled and then settle again. Without the
    // first half the balance would be -58.75, with 58.75 counted twice.
    EXPECT_EQ(invoiceItem(), QStringLiteral("-176.25/-117.5"));
    EXPECT_EQ(voucher(57, 4), QStringList({"1:26:15:0/8.75", "1:62:13:0/50", "2:3:16:58.75/0"}));
    test::expectBooksAgree(company(), year);

    auto shown = manual(57);
    shown->setText("TranID", "503");
    responder.queue(platform::Answer::Yes);
    ASSERT_TRUE(shown->CmdDelete_Click()) << responder.texts().join(u'|').toStdString();
    // The right to delete is the last but one asked, because clearing the window after the delete
    // asks for one more, just as it does after a save.
    EXPECT_EQ(asked.at(asked.size() - 2), QStringLiteral("08.06.04.01"));
    EXPECT_EQ(invoiceItem(), QStringLiteral("-176.25/-176.25"));
    EXPECT_EQ(value("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 502"), QStringLiteral("0"));
    EXPECT_EQ(rowsOf("QMANPRH_") + rowsOf("QMANPRD_") + rowsOf("QMANPRO_"), 0);
    EXPECT_EQ(voucher(57, 4), QStringList());
    test::expectBooksAgree(company(), year);
}

// A cash return is paid back on the spot, so cash account 1 is debited with 58.75 and the
// creditors' account is not touched. The refund item of type 1 has a balance of 0 and stands
// against the return, type 57. The invoice therefore stays open for its full 176.25.
TEST_F(ManualPurchaseTest, CashReturnIsRefundedAtOnceAndLeavesTheInvoiceOpen) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click());
    ASSERT_TRUE(giveBack(0)->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(voucher(57, 4), QStringList({"1:1:19:58.75/0", "1:26:15:0/8.75", "1:62:13:0/50"}));
    EXPECT_EQ(value("SELECT AMOUNT, BALANCE, AVRTYPE, SLNO FROM TACP WHERE VRTYPE = 1"),
              QStringLiteral("-58.75/0/57/1"));
    EXPECT_EQ(invoiceItem(), QStringLiteral("-176.25/-176.25"));
    test::expectBooksAgree(company(), year);
}

// Loads a stored invoice, raises one amount and saves. The document keeps its number and TRANID,
// and the rows of the first save must be replaced, not added to.
TEST_F(ManualPurchaseTest, StoredInvoiceLoadsAndAChangeReplacesEverythingItWrote) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click());
    auto w = manual(56);
    w->setText("TranID", "502");
    EXPECT_EQ(w->text("TranFind"), QStringLiteral("T"));
    EXPECT_EQ(w->text("TxtINVNO"), QStringLiteral("S-100"));
    EXPECT_EQ(w->text("txtSlNo"), QStringLiteral("9"));
    EXPECT_EQ(w->text("DtpBDate"), QStringLiteral("18/May/2026"));
    EXPECT_EQ(w->text("txtSuppUCode"), QStringLiteral("S30"));
    const core::STDGRID &g = w->base().GrdTrans;
    QStringList row;
    for (int c = 0; c < mcol::Count; ++c)
        row << g.Grd(1, c);
    // The code and name come from the account itself: the invoice was typed with the name Account
    // 61, and it comes back as Repairs. The total and the rate are shown again along with the
    // stored amount.
    EXPECT_EQ(row, QStringList({"E61", "Repairs", "Boiler", "100.00", "2", "117.50", "17.5", "", "",
                                "61"}));
    EXPECT_EQ(w->text("txtInvAmt"), QStringLiteral("176.25"));

    w->base().GrdTrans.setGrd(1, mcol::Amount, "120.00");
    w->fnCalculate();
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("08.05.03")));
    // With 120.00 on the first line the VAT is 21.00 + 8.75 = 29.75, and the total is 170.00 +
    // 29.75 = 199.75.
    EXPECT_EQ(voucher(56, 9),
              QStringList({"1:26:15:29.75/0", "1:61:13:120/0", "2:3:16:0/199.75", "2:62:13:50/0"}));
    EXPECT_EQ(invoiceItem(), QStringLiteral("-199.75/-199.75"));
    EXPECT_EQ(value("SELECT COUNT(*), MAX(NETAMT), MAX(SRECURING) FROM BillDetails"),
              QStringLiteral("1/199.75/199.75"));
    // Still one header, and two VAT rows for two lines. A save that left its old rows behind would
    // show two and four.
    EXPECT_EQ(rowsOf("QMANPUH_"), 1);
    EXPECT_EQ(rowsOf("TAXTAB_"), 2);
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/199.75"));
    test::expectBooksAgree(company(), year);
}

// What stands against invoice S-100 of 176.25: a credit return of 58.75, or a payment of 50
// allocated to it; with the supplier's items it leaves.
struct ManualStandingAgainst {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores but
    // no spaces.
    const char *name;
    bool returned;
    // The supplier's items joined with spaces, in the order items() gives them. They are checked
    // before the change is tried, so the case is known to be set up as meant.
    const char *items;
};

// Takes over the manual purchase fixture whole and adds the case as a parameter, so the helpers
// for invoices and returns serve here too.
class ManualStoodAgainstTest : public ManualPurchaseTest,
                               public testing::WithParamInterface<ManualStandingAgainst> {};

// Loaded and saved again at 23.50 (100.00 on 61 cut to 20.00, 50.00 on 62 taken out), the invoice
// is refused under its lock with the sales side's message and everything it wrote stays.
TEST_P(ManualStoodAgainstTest, TheInvoiceIsNotSavedAgain) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    if (GetParam().returned)
        ASSERT_TRUE(giveBack()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    else
        payAllocated("50");
    EXPECT_EQ(items().join(u' '), QString::fromLatin1(GetParam().items));
    // Taken after the return or payment is in place, so it holds the books that the refused save
    // must leave behind.
    const QStringList before = moved();

    auto w = manual(56);
    w->setText("TranID", "502");
    ASSERT_EQ(w->text("TranFind"), QStringLiteral("T"));
    core::STDGRID &g = w->base().GrdTrans;
    g.setGrd(1, mcol::Amount, "20.00");
    // Blanking each cell of row 2 is how a line is removed. The account goes with it, so the row
    // no longer counts towards the total.
    for (int c = 0; c < mcol::Count; ++c)
        g.setGrd(2, c, QString());
    w->fnCalculate();
    // 20.00 and its VAT of 3.50. This is less than the 58.75 returned or the 50 paid, so a save
    // would leave more settled than the invoice is worth.
    EXPECT_EQ(w->text("txtInvAmt"), QStringLiteral("23.50"));
    EXPECT_FALSE(w->CmdSave_Click());
    EXPECT_EQ(responder.texts().last(),
              QStringLiteral("You Cann't Edit this Invoice,Related transaction Found!"));
    // The refusal has to come before the old rows are taken back, or undo that completely: the
    // books, the voucher and both stored lines are as the first save left them.
    EXPECT_EQ(moved(), before);
    EXPECT_EQ(voucher(56, 9),
              QStringList({"1:26:15:26.25/0", "1:61:13:100/0", "2:3:16:0/176.25", "2:62:13:50/0"}));
    EXPECT_EQ(rowsOf("QMANPUD_"), 2);
    test::expectBooksAgree(company(), year);
}

INSTANTIATE_TEST_SUITE_P(
    Standing, ManualStoodAgainstTest,
    testing::Values(
        ManualStandingAgainst{"Returned", true, "56:9:-176.25:-117.5:9:56:S-100 57:4:58.75:0:9:56:4"},
        ManualStandingAgainst{"PaidInPart", false,
                              "2:9:50:0:9:56: 56:9:-176.25:-126.25:9:56:S-100"}),
    [](const testing::TestParamInfo<ManualStandingAgainst> &info) { return info.param.name; });

// A row in QEL0024 that names the invoice's TRANID and type stands for an allocated payment. While
// it is there the delete is refused, even though the clerk has answered Yes.
TEST_F(ManualPurchaseTest, DeleteIsRefusedWhileAPaymentIsAllocatedElseTakesBackWhatWasStored) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click());
    company().exec("INSERT INTO QEL0024 (TRANID, VRTYPE, YEARID) VALUES (502, 56, ?)",
                   {year.yearId});
    auto w = manual(56);
    w->setText("TranID", "502");
    responder.queue(platform::Answer::Yes);
    EXPECT_FALSE(w->CmdDelete_Click());
    EXPECT_EQ(responder.texts().last(), QStringLiteral("!Related transaction found"));
    EXPECT_EQ(rowsOf("QMANPUH_"), 1);

    // The window still shows the invoice after the refusal, so the second delete works on it
    // without loading it again. A fresh answer has to be queued, as the delete asks once more.
    company().exec("DELETE FROM QEL0024");
    responder.queue(platform::Answer::Yes);
    ASSERT_TRUE(w->CmdDelete_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("08.05.01")));
    EXPECT_EQ(rowsOf("QMANPUH_") + rowsOf("QMANPUD_") + rowsOf("QMANPUO_") + rowsOf("TAXTAB_"), 0);
    EXPECT_EQ(count("TACP") + count("BillDetails"), 0);
    EXPECT_EQ(voucher(56, 9), QStringList());
    // With its only document gone, each account the invoice touched is back at nothing, so the
    // delete took back the running balances along with the rows.
    for (qint64 account : {3, 26, 61, 62})
        EXPECT_EQ(running("QEL0014", "NACCODE", account), QStringLiteral("0/0")) << account;
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/0"));
    EXPECT_EQ(w->text("TranFind"), QStringLiteral("F"));
    test::expectBooksAgree(company(), year);
}

// Checks what leaving the number boxes does. A number the supplier has already used brings a
// warning and loads nothing, and the check goes by supplier and number together.
TEST_F(ManualPurchaseTest, NumbersAlreadySavedWarnAndAReturnsUnknownInvoiceKeepsTheFocus) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click());
    ASSERT_TRUE(giveBack()->CmdSave_Click());

    auto w = manual(56);
    w->setText("txtSuppId", "30");
    w->setText("TxtINVNO", "S-100");
    w->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.texts().last(), QStringLiteral("Supplier invoice already exist!"));
    EXPECT_EQ(w->text("TranFind"), QStringLiteral("F")); // nothing is loaded
    // Another supplier's invoice of the same number is no warning.
    const qsizetype shown = responder.texts().size();
    w->setText("txtSuppId", "31");
    w->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.texts().size(), shown);

    // A return's number is its own, drawn from the return series, so 4 is the one saved above. No
    // supplier is set in this window, and the warning still comes.
    auto r = manual(57);
    r->setText("TxtINVNO", "4");
    r->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.texts().last(), QStringLiteral("Purchase return bill already exists!"));

    r->setText("txtRetBillNo", "S-999");
    // A false result marks the number as not accepted. The focus is sent back to the box, and no
    // list opens, as there is nothing to choose from.
    EXPECT_FALSE(r->txtRetBillNo_Validate());
    EXPECT_EQ(responder.texts().last(), QStringLiteral("Purchase bill not found!"));
    EXPECT_EQ(r->takeFocus(), QStringLiteral("txtRetBillNo"));
    EXPECT_FALSE(r->base().returnBillListVisible);
}

struct Refusal {
    const char *name;
    // Spoils one thing in a copy of a good record. The cases give generic lambdas, which fit this
    // one signature.
    std::function<void(ManualPurchaseRecord &)> change;
    const char *message;
    // Name of the box or grid the window should go to, so that the clerk lands where the mistake
    // is.
    const char *focus;
};

// Starts from a record that passes the check and spoils one thing at a time, so each refusal can
// have only one cause. The record comes from a window that is never saved, and the counters at the
// end show that no refused save drew a number.
TEST_F(ManualPurchaseTest, SaveChecksRefuseInOrderBeforeAnyNumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    const Refusal cases[] = {
        {"no invoice number", [](auto &r) { r.number = " "; }, "Invoice No should not be empty!",
         "TxtINVNO"},
        {"no document date", [](auto &r) { r.date.reset(); }, "Doc date should not be empty!",
         "DtpDate"},
        {"date out of the year", [](auto &r) { r.date = QDate(2027, 5, 1); },
         "Date should be within the Financial Year.", "DtpDate"},
        {"bill date no date", [](auto &r) { r.billDate = QDate(); },
         "Invoice date should not be empty!", "DtpBDate"},
        {"no total computed", [](auto &r) { r.amountShown = false; },
         "Invoice amount should not be empty!", "txtInvAmt"},
        {"credit without supplier", [](auto &r) { r.supplierName.clear(); },
         "Supplier should not be empty!", "txtSuppUCode"},
        {"supplier not picked", [](auto &r) { r.supplier = 0; }, "Invalid Supplier!",
         "txtSuppUCode"},
        {"no line with an amount",
         [](auto &r) {
             // The lines keep their accounts and lose their amounts. The message is the one for a
             // missing total, but the focus goes to the grid, where the amounts are typed.
             for (auto &l : r.lines)
                 l.amount = Money();
         },
         "Invoice amount should not be empty!", "GrdTrans"},
    };
    const ManualPurchaseRecord good = invoice()->gatherRecord();
    EXPECT_FALSE(checkManualPurchase(year, good));
    for (const Refusal &c : cases) {
        ManualPurchaseRecord r = good;
        c.change(r);
        const auto refusal = checkManualPurchase(year, r);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(refusal->focus, QString::fromLatin1(c.focus)) << c.name;
        // The same record is handed to the save itself. It makes the check again, so a caller that
        // skips the window's check is refused as well.
        EXPECT_THROW(saveManualPurchase(company(), year, r, {}), PurchaseRefused) << c.name;
    }
    // Every text is held to its column before a number is drawn, naming its field.
    const struct {
        // Each text is one character longer than its column takes, such as 31 where 30 fit. The
        // text is refused, not cut short. The narration is set on lines[1], and the message calls
        // it row 2, as rows are counted from one there.
        std::function<void(ManualPurchaseRecord &)> change;
        const char *message;
    } texts[] = {
        {[](auto &r) { r.number = QString(31, u'b'); },
         "Bill No is too long: 31 characters where at most 30 are kept. Nothing was saved."},
        {[](auto &r) { r.reference = QString(51, u'r'); },
         "Reference is too long: 51 characters where at most 50 are kept. Nothing was saved."},
        {[](auto &r) { r.supplierName = QString(101, u's'); },
         "Supplier is too long: 101 characters where at most 100 are kept. Nothing was saved."},
        {[](auto &r) { r.lines[1].narration = QString(256, u'n'); },
         "Row 2, Narration is too long: 256 characters where at most 255 are kept. Nothing was "
         "saved."},
    };
    for (const auto &t : texts) {
        ManualPurchaseRecord r = good;
        t.change(r);
        try {
            saveManualPurchase(company(), year, r, {});
            // Reached only if the save went through. Without this line a missing refusal would
            // pass unnoticed, since nothing would be caught.
            ADD_FAILURE() << t.message << ": saved";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(t.message));
        }
    }
    // A cash document needs no supplier.
    ManualPurchaseRecord cash = good;
    // All three fields go together: with mode 0 the same empty supplier that was refused above for
    // a credit invoice is accepted.
    cash.mode = 0;
    cash.supplier = 0;
    cash.supplierName.clear();
    EXPECT_FALSE(checkManualPurchase(year, cash));
    // TRANID still stands at 502 and the invoice series at 9. Refusals come before the numbers are
    // drawn, so they leave no gaps in either series.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("TRANID")), 502);
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("MANPURCHVRNO")), 9);
    EXPECT_EQ(rowsOf("QMANPUH_"), 0);
}

// An installed company and system of the version before: the look-up indexes and the window's
// rights come with the upgrade.
TEST_F(ManualPurchaseTest, UpgradeBringsTheIndexesAndTheRights) {
    TARVIK_REQUIRE_DATABASE();
    namespace schema = platform::schema;
    schema::stamp(company(), schema::Family::Company, 54);
    // The stamp sets only the version back, and the test drops nothing in the company, so the
    // upgrade has to get past whatever is already in place without failing.
    EXPECT_NO_THROW(schema::upgrade(company(), schema::Family::Company));
    // The window's rights are removed first, so the eight counted below can only have come from
    // the upgrade.
    system().exec(QStringLiteral("DELETE FROM MODULES WHERE OForm = 'FPurch2'"));
    schema::stamp(system(), schema::Family::System, 39);
    schema::upgrade(system(), schema::Family::System);
    EXPECT_EQ(system()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM MODULES WHERE OForm = 'FPurch2' "
                                         "AND (MID LIKE '08.05%' OR MID LIKE '08.06.04%')"))
                  .toInt(),
              8);
}

// A number series set back hands out a voucher number an invoice holds: the save is refused under
// the lock with nothing written, and the next save takes the next number.
TEST_F(ManualPurchaseTest, AnInvoiceNumberAnotherInvoiceHoldsIsRefusedAndTheNextSaveTakesTheNext) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // Sets the series back to 9 while invoice 9 is stored, so the next window draws a number that
    // is already taken.
    core::SetNextNumbers(company(), year, {{"MANPURCHVRNO", 9}});
    auto second = invoice();
    second->setText("TxtINVNO", "S-101");
    EXPECT_FALSE(second->CmdSave_Click());
    EXPECT_TRUE(responder.texts().join(u'|').contains(
        QStringLiteral("Invoice number 9 is already held by another invoice; nothing was saved.")))
        << responder.texts().join(u'|').toStdString();
    // One header and one open item are still there, both from the first invoice, so the refused
    // save has left no part of itself behind.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table("QMANPUH_"))),
              QStringLiteral("1"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM TACP"), QStringLiteral("1"));
    // The series is not set again before this save. That the invoice gets 10 shows the refused
    // attempt did not leave the series stuck on 9, where each further save would be refused too.
    auto third = invoice();
    third->setText("TxtINVNO", "S-101");
    ASSERT_TRUE(third->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT BSLNO FROM %1 WHERE BNO = 'S-101'").arg(table("QMANPUH_"))),
        QStringLiteral("10"));
    test::expectBooksAgree(company(), year);
}

// An installed company whose invoices share voucher numbers: the later of each pair takes a number
// above its kind's with its voucher lines and items, and from then on the schema refuses a second.
TEST_F(ManualPurchaseTest, UpgradeGivesALaterInvoiceSharingANumberANewOne) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(invoice()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    auto second = invoice();
    second->setText("TxtINVNO", "S-101");
    ASSERT_TRUE(second->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    const QString header = table("QMANPUH_");
    namespace schema = platform::schema;
    // The older company had no unique voucher number (a year table copied on PostgreSQL names
    // its copy of the index itself).
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    // The unique index has to go first, or the update that gives two invoices number 9 would
    // itself be refused. SQLite keeps the index's statement as it was written, so the pattern
    // looks for BSLNO. PostgreSQL folds unquoted names to lower case, hence LOWER on the table
    // name and bslno in its pattern.
    for (const auto &r : company().rows(
             sqlite ? QStringLiteral("SELECT name AS N FROM sqlite_master WHERE type = 'index' AND "
                                     "tbl_name = ? AND sql LIKE '%UNIQUE%BSLNO%'")
                    : QStringLiteral("SELECT indexname AS N FROM pg_indexes WHERE schemaname = "
                                     "current_schema() AND tablename = LOWER(?) AND indexdef "
                                     "LIKE '%UNIQUE%bslno%'"),
             {header}))
        company().exec(QStringLiteral("DROP INDEX ") + r.text(QStringLiteral("N")));
    // As a set-back series left them: the second invoice under the first one's number.
    const QString second10 = QStringLiteral(" SET VRNO = 9 WHERE VRNO = 10 AND VRTYPE = 56");
    // The header, the voucher lines, the party lines and the open item all move to number 9
    // together, so the two invoices now share a number everywhere and can no longer be told apart
    // by it.
    company().exec(QStringLiteral("UPDATE %1 SET BSLNO = 9 WHERE BSLNO = 10").arg(header));
    for (const char *t : {"QEL0013_", "QEL0023_"})
        company().exec(QStringLiteral("UPDATE ") + table(t) + second10);
    company().exec(QStringLiteral("UPDATE TACP") + second10);
    // The script is found by its name, and its first four characters are its version number.
    // Stamping the company one below that makes the upgrade begin with this script, whatever
    // number it has.
    const QStringList files =
        QDir(schema::upgradeFolder(schema::Family::Company))
            .entryList({QStringLiteral("*-unique-purchase-invoice-numbers.sql")});
    ASSERT_EQ(files.size(), 1);
    schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
    schema::upgrade(company(), schema::Family::Company);

    EXPECT_EQ(value(QStringLiteral("SELECT BSLNO FROM %1 WHERE BNO = 'S-101'").arg(header)),
              QStringLiteral("10"));
    // Both invoices were saved with the same lines, so equal counts under 9 and 10 mean that the
    // mixed voucher lines were divided evenly. If the later invoice had left its lines behind, or
    // taken the first one's too, the counts would differ.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VRNO = 10 AND VRTYPE = 56")
                        .arg(table("QEL0013_"))),
              value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VRNO = 9 AND VRTYPE = 56")
                        .arg(table("QEL0013_"))));
    // The open item has to move with its own invoice. The supplier's number on it tells whose item
    // it is.
    EXPECT_EQ(value("SELECT SUPINVNO FROM TACP WHERE VRNO = 10 AND VRTYPE = 56"),
              QStringLiteral("S-101"));
    // Two headers are stored, so giving both the number 9 breaks the unique index again. The error
    // shows that the upgrade put the index back.
    EXPECT_THROW(company().exec(QStringLiteral("UPDATE %1 SET BSLNO = 9").arg(header)),
                 platform::DbError);
    test::expectBooksAgree(company(), year);
}

// Totals without a database: which lines count, each code's VAT rounded once, and the amount
// owed as the net plus the VAT rows.
TEST(ManualPurchaseTotalsTest, LinesCountWithAnAccountAndAnAmountAndVatIsRoundedPerCode) {
    const auto m = [](const char *t) { return Money::parse(QString::fromLatin1(t)); };
    // Code 1 has a rate of 0, and codes 2 and 3 post to different VAT accounts, 26 and 27. That
    // way the rows for the two rates can be told apart.
    const std::vector<trading::common::TaxCode> codes = {
        {1, m("0"), {}, {}, {}, {}, {}, {26, "Input VAT"}},
        {2, m("17.5"), {}, {}, {}, {}, {}, {26, "Input VAT"}},
        {3, m("5"), {}, {}, {}, {}, {}, {27, "Reduced VAT"}}};
    const std::vector<ManualLineCells> lines = {
        {true, m("0.30"), m("17.5"), 2}, {true, m("0.30"), m("17.5"), 2},
        {true, m("0"), m("17.5"), 2},   // no amount: not counted
        {false, m("80"), m("17.5"), 2}, // no account: not counted
        {true, m("40"), m("0"), 1},     // no VAT row for a rate of 0
        {true, m("10"), m("5"), 3}};
    const ManualTotals t = fnCalculate(lines);
    // 0.30 with 17.5 % is 0.3525 and rounds to 0.35. The two lines that do not count give no total
    // at all.
    EXPECT_EQ(t.totals[0], m("0.35"));
    EXPECT_FALSE(t.totals[2]);
    EXPECT_FALSE(t.totals[3]);
    EXPECT_EQ(t.totals[4], m("40"));
    // The net adds 0.30 + 0.30 + 40 + 10. The grand total adds the rounded line totals, 0.35 +
    // 0.35 + 40 + 10.50 = 51.20, which is a cent less than the amount owed further down.
    EXPECT_EQ(t.net, m("50.60"));
    EXPECT_EQ(t.grand, m("51.20"));
    const ManualVatRows v = CalculatePurchaseVAT(lines, codes, false);
    ASSERT_EQ(v.rows.size(), 2u);
    EXPECT_EQ(v.rows[0].code, 26);
    EXPECT_EQ(v.rows[0].debit, m("0.11")); // 0.60 at 17.5 % once, not 0.05 twice
    EXPECT_EQ(v.rows[1].debit, m("0.50"));
    EXPECT_FALSE(v.rows[1].credit);
    // The net 50.60 plus the VAT rows 0.11 and 0.50 gives 51.21. This is what has to be owed,
    // because the voucher posts those same rows; taking the 51.20 of the line totals would leave
    // it a cent out of balance.
    EXPECT_EQ(manualPurchaseAmount(t, v), m("51.21"));
    // The last argument turns the rows round for a return, so the same 0.11 stands as a credit.
    EXPECT_EQ(CalculatePurchaseVAT(lines, codes, true).rows[0].credit, m("0.11"));
    // Without tax codes there is no VAT account to post to, and netVat is left unset.
    EXPECT_FALSE(CalculatePurchaseVAT(lines, {}, false).netVat);
}

} // namespace

namespace {

// ---- Two clerks at once, each on a connection and thread of its own ----

TEST_F(ManualPurchaseTest, TwoClerksChangingAndDeletingOneInvoiceAtOnceLeaveItWholeOrGone) {
    TARVIK_REQUIRE_DATABASE();
    // The saver is written out here since no window takes part in the saves below.
    const PurchaseSaver saver{3, QDate(2026, 5, 20), QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    ManualPurchaseRecord first = invoice()->gatherRecord();
    const SavedPurchase s = saveManualPurchase(company(), year, first, saver);
    // Marks the record as one already stored and gives it the TRANID to replace. Without these two
    // each save would add another invoice.
    first.loaded = true;
    first.tranId = s.tranId;
    ManualPurchaseRecord cash = first;
    cash.mode = 0;
    // Clerk 0 saves the credit form and clerk 1 the cash form. The two write different voucher
    // lines and items, so a mixture of both saves would show up as books that do not agree.
    const ManualPurchaseRecord changes[] = {first, cash};
    const test::ClerkTally changed =
        test::twoClerks(db(), 8, [&](const platform::Db &on, int clerk, int) {
            // The save must go through the connection handed in and not through company(), as each
            // clerk works on a thread of its own.
            saveManualPurchase(on, year, changes[clerk], saver);
        });
    // Two clerks with eight rounds each: 16 saves, none refused. They wait for one another and do
    // not fail.
    EXPECT_EQ(changed.saved, 16);
    // The message is built only when the check fails, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(changed.faults.empty()) << changed.faults.front();
    EXPECT_EQ(count(year.table("QMANPUH_")), 1);
    test::expectBooksAgree(company(), year);

    const test::ClerkTally raced =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
            if (clerk == 0)
                deleteManualPurchase(on, year, ManualInvoiceType, s.tranId);
            else
                saveManualPurchase(on, year, first, saver);
        });
    EXPECT_TRUE(raced.faults.empty());
    // Either order may win. If the change comes first, both go through and the delete takes the
    // changed invoice away; if the delete comes first, the change finds no invoice and is refused.
    EXPECT_TRUE(raced.saved == 2 || raced.refused.size() == 1);
    // In both orders nothing may be left. Rows found here would mean that the change had brought
    // back part of a deleted invoice.
    EXPECT_EQ(count(year.table("QMANPUH_")) + count(year.table("QMANPUD_")) + count("TACP") +
                  count("BillDetails") + count(year.table("QEL0013_")),
              0);
    test::expectBooksAgree(company(), year);
}

// Both purchase returns: two clerks giving back the whole of one credit invoice at once, then
// a third after them. One return stands; the others are refused under the lock on the invoice's
// header, so its open item ends at 0.00 and its goods go back once.
TEST_F(ManualPurchaseTest, TheWholeOfAnInvoiceIsReturnedOnceByClerksAtOnceOrInTurn) {
    TARVIK_REQUIRE_DATABASE();
    const PurchaseSaver saver{3, QDate(2026, 5, 20), QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    using Save = std::function<void(const platform::Db &)>;
    // Puts both sorts of purchase through the same steps. Each entry gives its own way to save an
    // invoice and gather a return of it, and the numbers and texts that go with it.
    const struct Kind {
        const char *name;
        std::function<Save()> invoiceThenWholeReturn; // saves the invoice, gathers the return
        int invoiceType;
        qint64 invoiceNo;
        const char *returns;
        const char *refusal;
    } kinds[] = {
        {"purchase",
         [&]() -> Save {
             EXPECT_TRUE(bill()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
             // The fixture's own giveBack is named in full, because the one in this class hides it
             // and would open a manual return. The lines then cover the whole invoice: 60.00 +
             // 300.00 and 63.00 of VAT make the 423.00 in the refusal.
             auto w = PurchaseFixture::giveBack();
             line(*w, 1, 7, "NOS", "10.00", "6.00");
             line(*w, 2, 8, "Packet", "2.00", "150.00");
             w->CalCulateTotalPurchase();
             const PurchaseRecord r = w->gatherRecord();
             // The record is captured by value because the window it came from is gone once this
             // function returns. The saver can be captured by reference, as it lives to the end of
             // the test.
             return [r, &saver, this](const platform::Db &on) {
                 savePurchaseDocument(on, year, r, saver);
             };
         },
         12, 55, "QEL0008PR_",
         "The return of 423.00 is more than invoice INV-9981 has left to return (0.00); nothing "
         "was saved."},
        {"manual purchase",
         [&]() -> Save {
             EXPECT_TRUE(invoice()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
             // Here the class's own giveBack is wanted. Its single line on row 1 is overwritten
             // with 61 and 100.00, and 62 goes on row 2, so the return matches the invoice's
             // 176.25.
             auto w = giveBack();
             accountLine(*w, 1, 61, "100.00", "2");
             accountLine(*w, 2, 62, "50.00", "2");
             const ManualPurchaseRecord r = w->gatherRecord();
             return [r, &saver, this](const platform::Db &on) {
                 saveManualPurchase(on, year, r, saver);
             };
         },
         56, 9, "QMANPRH_",
         "The return of 176.25 is more than invoice S-100 has left to return (0.00); nothing was "
         "saved."},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        // Called once for each kind, so both clerks and the later third try hand in the very same
        // return, made while the invoice was still open.
        const Save wholeReturn = k.invoiceThenWholeReturn();
        const auto balance = [&] {
            return Money::fromVariant(
                company().scalar("SELECT BALANCE FROM TACP WHERE VRTYPE = ? AND VRNO = ?",
                                 {k.invoiceType, k.invoiceNo}));
        };
        // The invoice must be open to begin with; otherwise a balance of 0.00 at the end would
        // show nothing.
        ASSERT_NE(balance(), Money());

        const test::TwoClerksOutcome atOnce =
            test::twoClerks(db(), [&](const platform::Db &on, int) { wholeReturn(on); });
        test::expectOneStood(atOnce, QString::fromLatin1(k.refusal));
        // One return has used up the whole balance. Had both stood, it would have gone past 0.00
        // by the invoice's amount and there would be two headers.
        EXPECT_EQ(balance(), Money());
        EXPECT_EQ(count(table(k.returns)), 1);
        test::expectBooksAgree(company(), year);

        try {
            wholeReturn(company());
            ADD_FAILURE() << "a third return of the whole invoice stood";
        } catch (const PurchaseRefused &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(k.refusal));
        }
        EXPECT_EQ(balance(), Money());
        EXPECT_EQ(count(table(k.returns)), 1);
        test::expectBooksAgree(company(), year);
    }
    // The goods of the purchase went back once.
    EXPECT_EQ(stockIn(7), QStringLiteral("100"));
    EXPECT_EQ(stockIn(8), QStringLiteral("100"));
}

// Both purchase invoices returned whole. A window that showed the invoice before its return
// (another clerk's connection) cannot delete it from under the return: the delete is refused and
// nothing changes. A clerk deleting an invoice while another returns it never both stand, round
// after round: a return saved first refuses the delete under the lock on the invoice's header, a
// delete committed first leaves the return no invoice to give back.
TEST_F(ManualPurchaseTest, AnInvoiceIsNeverDeletedFromUnderItsReturn) {
    TARVIK_REQUIRE_DATABASE();
    const PurchaseSaver saver{3, QDate(2026, 5, 20), QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    // A second connection to the same company that stays open for the whole test, so it can hold a
    // window while this clerk changes the books on the first one.
    platform::Db other = db().openCompanyAgain(QStringLiteral("clerk2"));
    const PurchaseContext onOther{other, system(), year, QDate(2026, 5, 20)};
    // The windows below are built without the fixture's ports, so they need a check of their own
    // that lets each request through.
    const auto anyRight = [](const QString &) { return true; };
    using OnInvoice = std::function<void(const platform::Db &, qint64 invoiceTranId)>;
    const struct Kind {
        const char *name;
        const char *invoices, *returns; // header tables
        std::function<qint64(const platform::Db &)> saveInvoice;
        std::function<OnInvoice()> wholeReturn; // gathered once an invoice is stored
        OnInvoice deleteInvoice;
        // A window on the other connection showing the invoice, as it loads it.
        std::function<std::function<bool()>(qint64 invoiceTranId)> shownInvoice;
    } kinds[] = {
        {"purchase", "QEL0008PU_", "QEL0008PR_",
         [&, bought = bill()->gatherRecord()](const platform::Db &on) {
             return savePurchaseDocument(on, year, bought, saver).tranId;
         },
         [&]() -> OnInvoice {
             auto w = PurchaseFixture::giveBack();
             line(*w, 1, 7, "NOS", "10.00", "6.00");
             line(*w, 2, 8, "Packet", "2.00", "150.00");
             w->CalCulateTotalPurchase();
             return [r = w->gatherRecord(), &saver, this](const platform::Db &on, qint64 invoice) {
                 PurchaseRecord mine = r;
                 // The return was gathered against the first invoice. A copy is pointed at the
                 // invoice of the round before it is saved, so one record serves for all rounds.
                 mine.returnedTranId = invoice;
                 savePurchaseDocument(on, year, mine, saver);
             };
         },
         [&](const platform::Db &on, qint64 invoice) {
             deletePurchaseDocument(on, year, 12, invoice, false);
         },
         [&](qint64 invoice) -> std::function<bool()> {
             // A shared pointer is used because std::function needs a callable that can be copied.
             // The returned function keeps the window alive, still showing the invoice as it was
             // when loaded.
             std::shared_ptr<PurchaseWindow> w = test::purchaseWindow(onOther, 12, anyRight);
             w->setText("TranID", QString::number(invoice));
             EXPECT_EQ(w->text("TranFind"), QStringLiteral("T"));
             return [w] { return w->CmdDelete_Click(); };
         }},
        {"manual purchase", "QMANPUH_", "QMANPRH_",
         [&, bought = invoice()->gatherRecord()](const platform::Db &on) {
             return saveManualPurchase(on, year, bought, saver).tranId;
         },
         [&]() -> OnInvoice {
             // Filled to the whole invoice as in the test above, since the default line would give
             // back only 58.75.
             auto w = giveBack();
             accountLine(*w, 1, 61, "100.00", "2");
             accountLine(*w, 2, 62, "50.00", "2");
             return [r = w->gatherRecord(), &saver, this](const platform::Db &on, qint64 invoice) {
                 ManualPurchaseRecord mine = r;
                 mine.returnedTranId = invoice;
                 saveManualPurchase(on, year, mine, saver);
             };
         },
         [&](const platform::Db &on, qint64 invoice) {
             deleteManualPurchase(on, year, ManualInvoiceType, invoice);
         },
         [&](qint64 invoice) -> std::function<bool()> {
             PurchaseWindowPorts ports;
             ports.checkRight = anyRight;
             auto w = std::make_shared<ManualPurchaseWindow>(onOther, ports);
             w->setText("txtmVrType", QString::number(ManualInvoiceType));
             w->setText("TranID", QString::number(invoice));
             EXPECT_EQ(w->text("TranFind"), QStringLiteral("T"));
             return [w] { return w->CmdDelete_Click(); };
         }},
    };
    const QString gone = QStringLiteral("The invoice this return gives back is no longer stored "
                                        "(another user deleted it); nothing was saved.");
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        // Returns naming an invoice that is no longer stored.
        const auto orphans = [&] {
            return count(table(k.returns), QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 i WHERE "
                                                          "i.TRANID = TRANID_RETURN)")
                                               .arg(table(k.invoices)));
        };
        // Puts the books, the stock and the header counts into one text, so a refused delete can
        // be checked for having changed nothing with a single comparison.
        const auto books = [&] {
            return (test::takeBackBooks(company(), year).join(u"; ") +
                    QStringLiteral("; stock %1/%2; invoices %3, returns %4")
                        .arg(stockIn(7), stockIn(8))
                        .arg(count(table(k.invoices)))
                        .arg(count(table(k.returns))))
                .toStdString();
        };

        // Shown in a window on the other connection, then returned whole by this clerk.
        const qint64 first = k.saveInvoice(company());
        // The order of these steps is the point. The window loads the invoice before the return
        // exists, so what it shows is out of date when its delete is clicked. The return can only
        // be gathered once the invoice is stored, as it looks the invoice up by number.
        const std::function<bool()> deleteShown = k.shownInvoice(first);
        const OnInvoice wholeReturn = k.wholeReturn();
        wholeReturn(company(), first);
        const std::string returned = books();
        responder.queue(platform::Answer::Yes);
        EXPECT_FALSE(deleteShown());
        EXPECT_EQ(responder.texts().last(), QStringLiteral("!Related transaction found"));
        EXPECT_EQ(books(), returned);
        // Refused under the lock as well, past the window's own check.
        try {
            k.deleteInvoice(other, first);
            ADD_FAILURE() << "the invoice was deleted from under its return";
        } catch (const PurchaseRefused &e) {
            EXPECT_EQ(e.message(), QStringLiteral("!Related transaction found"));
        }
        EXPECT_EQ(books(), returned);
        EXPECT_EQ(orphans(), 0);
        test::expectBooksAgree(company(), year);

        // A fresh invoice each round, deleted by one clerk while the other returns it whole.
        int deleted = 0;
        for (int round = 0; round < 6; ++round) {
            const qint64 invoice = k.saveInvoice(company());
            const test::TwoClerksOutcome raced =
                test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
                    // Clerk 0 deletes and clerk 1 returns. The expected refusal below depends on
                    // which of the two went through.
                    if (clerk == 0)
                        k.deleteInvoice(on, invoice);
                    else
                        wholeReturn(on, invoice);
                });
            // Exactly one may succeed. Two would mean a return without an invoice, and none would
            // mean that the clerks had blocked each other.
            EXPECT_EQ(raced.saved(), 1) << round << raced.refusal().toStdString();
            // The message belongs to the one who lost: if the delete stood, the return finds its
            // invoice gone; if the return stood, the delete finds a related transaction.
            const QString expected =
                raced.clerks[0].saved ? gone : QStringLiteral("!Related transaction found");
            EXPECT_EQ(raced.refusal(), expected) << round;
            deleted += raced.clerks[0].saved ? 1 : 0;
            EXPECT_EQ(orphans(), 0) << round;
            test::expectBooksAgree(company(), year);
        }
        // One invoice from the first part and six from the rounds, less those deleted. Each that
        // is left has its one return, so both counts are equal: with 2 deleted, 5 invoices and 5
        // returns.
        EXPECT_EQ(count(table(k.invoices)), 1 + 6 - deleted);
        EXPECT_EQ(count(table(k.returns)), 1 + 6 - deleted);
    }
    other.close();
}

// A return takes back no more of a product than the invoice bought less its other returns, and
// a stored return changed counts only the others.
TEST_F(ManualPurchaseTest, APurchaseReturnTakesBackNoMoreOfAProductThanTheInvoiceBought) {
    TARVIK_REQUIRE_DATABASE();
    const PurchaseSaver saver{3, QDate(2026, 5, 20), QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    ASSERT_TRUE(bill()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // 1 of the 2 Packets given back, then the same once more: both fit.
    PurchaseRecord packet = PurchaseFixture::giveBack()->gatherRecord();
    // The TRANID of this first return is kept, because the last step changes this one and not the
    // second.
    const SavedPurchase first = savePurchaseDocument(company(), year, packet, saver);
    savePurchaseDocument(company(), year, packet, saver);
    // A third Packet, however cheap, is more than was bought.
    PurchaseRecord third = packet;
    // The value is cut to 1.00 so that the amount is not what stops the return. Only the quantity
    // is left to refuse it: 2 Packets bought, 2 already returned and 1 more asked for.
    third.lines[0].rate = third.lines[0].amount = third.lines[0].total =
        Money::parse(QStringLiteral("1.00"));
    // The amounts by account have to follow the line, so the purchases account is given the same
    // 1.00.
    third.accounts = {{51, "Purchases", {}, std::nullopt, Money::parse(QStringLiteral("1.00"))}};
    try {
        savePurchaseDocument(company(), year, third, saver);
        ADD_FAILURE() << "a third Packet was returned";
    } catch (const PurchaseRefused &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Item 8: the quantity returned is more than invoice "
                                              "INV-9981 bought less its returns; nothing was "
                                              "saved."));
        // The refusal also names the row, so the window can point to the line with too much on it.
        EXPECT_EQ(e.refusal().row, 1);
    }
    // The first return changed in place still fits: it counts the second only.
    packet.loaded = true;
    // With the record marked as loaded, this TRANID makes the save replace the first return. If it
    // counted its own earlier Packet, the sum would be 3 of 2 and a change that alters nothing
    // would be refused.
    packet.tranId = first.tranId;
    EXPECT_NO_THROW(savePurchaseDocument(company(), year, packet, saver));
    // Two returns, as before: the change replaced one and the refused third left no header. The 2
    // Packets bought have both gone back, so the stock is 100 again.
    EXPECT_EQ(count(table("QEL0008PR_")), 2);
    EXPECT_EQ(stockIn(8), QStringLiteral("100"));
    test::expectBooksAgree(company(), year);
}

} // namespace
