/*
 * Saves, changes, loads and deletes manual sales invoices and returns, and checks each posting
 * they leave behind. Most amounts follow from one credit invoice: 150.00 plus 26.25 VAT makes
 * 176.25, owed by customer 12. Returns are measured by what they take off that invoice's open
 * balance. The later tests let two clerks work at once on separate connections, where locking
 * decides who goes first and the loser must be refused without leaving anything half done. Tests
 * close with expectBooksAgree, so a posting missed by the explicit checks still has to add up.
 */
#include "ManualSalesFixture.h"
#include "accounts/masters/AccountDeletion.h"
#include "reports/final/VatReturn.h"
#include "support/TwoClerks.h"
#include "trading/common/ReturnLimits.h"

using namespace tarvik;
using namespace tarvik::trading::sales;
using platform::Money;

namespace {

class ManualSalesSaveTest : public test::ManualSalesTest {
protected:
    // "account Dr Cr SLNO NARR" of each voucher line of the type, by account then SLNO.
    QStringList voucherLines(int vrType) {
        // A line without a narration keeps the space in front of it, which is why expected texts
        // such as "2 176.25 0.00 0 " end in a blank.
        QStringList out;
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT NACCODE, DRAMT, CRAMT, SLNO, NARR FROM %1 WHERE VRTYPE = ? "
                                "ORDER BY NACCODE, SLNO")
                     .arg(year.table(QStringLiteral("QEL0013_"))),
                 {vrType}))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.integer(QStringLiteral("NACCODE")))
                       .arg(r.money(QStringLiteral("DRAMT")).toString(2),
                            r.money(QStringLiteral("CRAMT")).toString(2))
                       .arg(r.integer(QStringLiteral("SLNO")))
                       .arg(r.text(QStringLiteral("NARR")));
        return out;
    }
};

TEST_F(ManualSalesSaveTest, CreditInvoicePostsEachLineItsVatAndTheDebtorsWithItsPartyLine) {
    // The first save of a test draws the seeded numbers: TRANID 501 and invoice number 120.
    const SavedManualSales s = saveManualSales(company(), year, creditInvoice(), saver);
    EXPECT_EQ(s.tranId, 501);
    EXPECT_EQ(s.number, "120");

    const auto h = company().row("SELECT * FROM QMANSAH_2026");
    ASSERT_TRUE(h);
    // 100.00 and 50.00 at 17.5 % carry 17.50 and 8.75 VAT: LT holds the 26.25, and NETAMT the
    // total with VAT, 176.25.
    EXPECT_EQ(h->money("NETAMT").toString(2), "176.25");
    EXPECT_EQ(h->money("SRECURING").toString(2), "176.25");
    EXPECT_EQ(h->money("LT").toString(2), "26.25");
    EXPECT_EQ(h->text("DISC"), "REF1");
    EXPECT_EQ(h->text("BNO"), "120");
    EXPECT_EQ(h->text("MODE"), "1");
    EXPECT_EQ(h->text("PROJECT"), "Summer");

    QStringList lines;
    for (const auto &r : company().rows("SELECT PMCODE, RATE, AMT, TAXPER, SLNO, REFE FROM "
                                        "QMANSAD_2026 ORDER BY SLNO"))
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(r.integer("PMCODE"))
                     .arg(r.money("RATE").toString(2), r.money("AMT").toString(2),
                          r.money("TAXPER").toPlainText())
                     .arg(r.integer("SLNO"))
                     .arg(r.text("REFE"));
    // Two rows from three lines, as the blank third one is not stored. AMT includes the line's own
    // VAT, 100.00 + 17.50 = 117.50, while RATE stays without it.
    EXPECT_EQ(lines, (QStringList{"61 100.00 117.50 17.5 1 L1", "62 50.00 58.75 17.5 2 L2"}));

    // The one debit of 176.25 to debtors equals the credits 26.25 + 100.00 + 50.00. The VAT of
    // both lines is posted as a single row, and SLNO 1 occurs on the VAT row and on the first
    // income row, so SLNO alone does not identify a voucher line.
    EXPECT_EQ(voucherLines(54), (QStringList{"2 176.25 0.00 0 ", "25 0.00 26.25 1 ",
                                             "61 0.00 100.00 1 L1", "62 0.00 50.00 2 L2"}));
    const auto partyLine =
        company().row(QStringLiteral("SELECT PRTYCODE, SLNO, DRAMT, CRAMT, TRANID FROM %1")
                          .arg(year.table(QStringLiteral("QEL0023_"))));
    ASSERT_TRUE(partyLine);
    EXPECT_EQ(QStringLiteral("%1 %2 %3/%4 %5")
                  .arg(partyLine->integer("PRTYCODE"))
                  .arg(partyLine->integer("SLNO"))
                  .arg(partyLine->money("DRAMT").toString(2), partyLine->money("CRAMT").toString(2))
                  .arg(partyLine->integer("TRANID")),
              "12 0 176.25/0.00 501");
    // The party ledger gets just the customer's line; the income and VAT postings have no party.
    EXPECT_EQ(rowsOf("QEL0023_"), 1);
    EXPECT_EQ(items(), QStringList{"54/120 176.25 176.25"});
    EXPECT_EQ(count("BillDetails", "VRTYPE = 54 AND TRANID = 501 AND NETAMT = 176.25"), 1);
    QStringList register_;
    for (const auto &r : company().rows("SELECT AMOUNT, TAX, NACCODE1, TAXTYPE FROM TAXTAB_2026 "
                                        "WHERE VRTYPE = 54 ORDER BY SLNO"))
        register_ << r.money("AMOUNT").toString(2) + u'/' + r.money("TAX").toString(2) + u' ' +
                         QString::number(r.integer("NACCODE1"));
    // The tax register, unlike the voucher, keeps the VAT line by line, with the debtors account
    // as the other side.
    EXPECT_EQ(register_, (QStringList{"100.00/17.50 2", "50.00/8.75 2"}));
    EXPECT_EQ(account(2), "176.25/0");
    EXPECT_EQ(account(25), "0/26.25");

    // The return covers only 15 May, the invoice's date, while the saver's date is 20 May: the
    // document's own date decides the period.
    const auto vat =
        reports::final::computeVatReturn(company(), year, QDate(2026, 5, 15), QDate(2026, 5, 15));
    const auto &b2 = vat.boxes[size_t(reports::final::VatBox::B2)];
    EXPECT_EQ(b2.amount, "150.00");
    EXPECT_EQ(b2.vat, "26.25");
    test::expectBooksAgree(company(), year);
}

TEST_F(ManualSalesSaveTest, VatIsPostedPerCodeOnSummedAmountsAndTheGrandTotalFollowsIt) {
    // Each line's own VAT rounds to 0.01 twice; the code's sum to 0.01 once.
    ManualSalesRecord r = creditInvoice();
    // Two lines of 0.03 at 17.5 % give 0.00525 VAT each, which rounds to 0.01 and makes 0.02 by
    // line. Summed first, 0.06 gives 0.0105 and so 0.01. The third line, 10 at 5 %, adds 0.50
    // under the other code.
    r.lines = {line(1, 61, "0.03"), line(2, 62, "0.03"), line(3, 61, "10", 1)};
    const ManualSalesTotals totals =
        manualSalesTotals(r, trading::common::DocumentReferences(company()));
    ASSERT_EQ(totals.vat.size(), 2u);
    // The totals come in order of VAT code, not of the lines: code 1 is first although its line is
    // the last one.
    EXPECT_EQ(totals.vat[0].taxNo, 1);
    EXPECT_EQ(totals.vat[0].vat.toString(2), "0.50");
    EXPECT_EQ(totals.vat[1].vat.toString(2), "0.01");
    // 10.06 net plus 0.50 and 0.01 VAT; line by line rounding would have made it 10.58.
    EXPECT_EQ(totals.grand.toString(2), "10.57");
    saveManualSales(company(), year, r, saver);
    EXPECT_EQ(company().row("SELECT NETAMT FROM QMANSAH_2026")->money("NETAMT").toString(2),
              "10.57");
    EXPECT_EQ(count("QMANSAO_2026"), 2); // one row per VAT code
    test::expectBooksAgree(company(), year);

    // The line totals round by line, so the same two amounts show 0.02 VAT here. Lines of zero or
    // a negative amount get no total and add nothing to the sums.
    const trading::common::LineTotals lineTotals =
        trading::common::lineTotals({{m("0.03"), 2, m("17.5")},
                                     {m("0.03"), 2, m("17.5")},
                                     {m("0"), 2, m("17.5")},
                                     {m("-5"), 2, m("17.5")}});
    EXPECT_EQ(lineTotals.vat.toString(2), "0.02");
    EXPECT_EQ(lineTotals.net.toString(2), "0.06");
    EXPECT_FALSE(lineTotals.totals[2]);
    EXPECT_FALSE(lineTotals.totals[3]);
}

TEST_F(ManualSalesSaveTest, ReturnsLowerTheNamedInvoiceAndGiveItBackWhenChangedOrDeleted) {
    saveManualSales(company(), year, creditInvoice(), saver);
    ManualSalesRecord ret = creditInvoice();
    ret.vrType = ManualReturnType;
    ret.number = QStringLiteral("7");
    ret.salesBillNo = QStringLiteral("120");
    // One line of 50.00 with 8.75 VAT, so the return is worth 58.75.
    ret.lines = {line(1, 62, "50")};
    const SavedManualSales s = saveManualSales(company(), year, ret, saver);
    EXPECT_EQ(s.number, "7");
    // 176.25 less 58.75 leaves 117.50 open on the invoice.
    EXPECT_EQ(invoiceBalance(), "117.50");
    // The invoice's sides swapped: debtors are credited, VAT and income debited.
    EXPECT_EQ(voucherLines(55),
              (QStringList{"2 0.00 58.75 0 ", "25 8.75 0.00 1 ", "62 50.00 0.00 1 L1"}));
    const auto h = company().row("SELECT ORDNO, NETAMT FROM QMANSRH_2026");
    EXPECT_EQ(h->text("ORDNO"), "120");
    EXPECT_EQ(count("QMANSRO_2026", "DRAMT = 8.75 AND CRAMT = 0"), 1);
    EXPECT_EQ(count("BillDetails", "VRTYPE = 55"), 1);
    test::expectBooksAgree(company(), year);

    // Changed to 40.00: the earlier 58.75 goes back first.
    ret.lines = {line(1, 62, "40")};
    saveManualSales(company(), year, loaded(ret, s.tranId, "7", 12), saver);
    // The 58.75 is restored and 47.00 (40.00 plus 7.00 VAT) taken off: 176.25 - 47.00 = 129.25.
    // Taking off the new amount without the restoring step would leave 70.50.
    EXPECT_EQ(invoiceBalance(), "129.25");
    EXPECT_EQ(count("QMANSRH_2026"), 1);
    test::expectBooksAgree(company(), year);

    // Deleting gives back the amount as last saved, 47.00, and not the 58.75 first returned.
    deleteManualSales(company(), year, ManualReturnType, s.tranId, QStringLiteral("7"));
    EXPECT_EQ(invoiceBalance(), "176.25");
    EXPECT_EQ(rowsOf("QMANSRH_") + rowsOf("QMANSRD_") + rowsOf("QMANSRO_"), 0);
    EXPECT_EQ(count("BillDetails", "VRTYPE = 55"), 0);
    EXPECT_TRUE(voucherLines(55).isEmpty());
    test::expectBooksAgree(company(), year);

    // A cash return pays out at once and leaves the invoice's item alone.
    ret.mode = 0;
    saveManualSales(company(), year, ret, saver);
    EXPECT_EQ(invoiceBalance(), "176.25");
    // Saved as a new document, the return draws the next number, 8. Its own item of -47.00 is
    // settled by a type 2 item of 47.00 under the same number, so both balances are zero and the
    // invoice stays fully open.
    EXPECT_EQ(items(), (QStringList{"2/8 47.00 0.00", "54/120 176.25 176.25", "55/8 -47.00 0.00"}));
    EXPECT_EQ(account(1), "0/47");
    test::expectBooksAgree(company(), year);
}

TEST_F(ManualSalesSaveTest, ChangedInvoiceIsWrittenAgainUnderItsNumbersAndMayTurnToCash) {
    const SavedManualSales s = saveManualSales(company(), year, creditInvoice(), saver);
    // With the stored TRANID and number on the record, the save replaces that document instead of
    // drawing new numbers.
    ManualSalesRecord r = loaded(creditInvoice(), s.tranId, "120", 12);
    r.mode = 0;
    r.lines = {line(1, 61, "200")};
    saveManualSales(company(), year, r, saver);
    EXPECT_EQ(count("QMANSAH_2026", "TRANID = 501 AND BNO = '120' AND NETAMT = 235"), 1);
    EXPECT_EQ(rowsOf("QMANSAD_"), 1);
    // 200.00 plus 35.00 VAT is 235.00. The type 1 receipt takes the invoice's number, and the two
    // items cancel each other out.
    EXPECT_EQ(items(), (QStringList{"1/120 -235.00 0.00", "54/120 235.00 0.00"}));
    EXPECT_EQ(count("BillDetails"), 0); // a cash document has no bill record
    EXPECT_EQ(account(1), "235/0");
    // The first version's postings must be gone: debtors were debited by it and account 62
    // credited, and the cash version uses neither.
    EXPECT_EQ(account(2), "0/0");
    EXPECT_EQ(account(62), "0/0");
    EXPECT_EQ(voucherLines(54),
              (QStringList{"1 235.00 0.00 0 ", "25 0.00 35.00 1 ", "61 0.00 200.00 1 L1"}));
    test::expectBooksAgree(company(), year);

    // Now its own receipt stands against it, and the receipt may be banked: a cash invoice is
    // not changed again, and nothing of it moves.
    const QStringList before = items();
    r.lines = {line(1, 61, "100")};
    // The check can be asked ahead of a save, and the save makes it again by itself, so a caller
    // who leaves it out is refused all the same.
    const auto refusal = checkStoredManualSales(company(), year, r);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "You Cann't Edit this Invoice,Related transaction Found!");
    EXPECT_THROW(saveManualSales(company(), year, r, saver), SalesRefused);
    // The refused save must leave the items, the header and the cash account as they were, so the
    // new 100.00 appears nowhere.
    EXPECT_EQ(items(), before);
    EXPECT_EQ(count("QMANSAH_2026", "NETAMT = 235"), 1);
    EXPECT_EQ(account(1), "235/0");
    test::expectBooksAgree(company(), year);
}

TEST_F(ManualSalesSaveTest, ACreditInvoiceIsRefusedOnlyForAnotherDocumentsItem) {
    const SavedManualSales s = saveManualSales(company(), year, creditInvoice(), saver);
    ManualSalesRecord r = loaded(creditInvoice(), s.tranId, "120", 12);
    // The invoice has an open item of its own from the start; if that counted as a related
    // transaction, no credit invoice could ever be changed.
    EXPECT_FALSE(checkStoredManualSales(company(), year, r)); // its own item alone
    // A receipt of another number, and one that happens to carry the invoice's number.
    for (const char *vrno : {"9", "120"}) {
        // The inserted row is a type 1 item set against invoice 120. With number 120 it looks just
        // like the receipt of a cash invoice, but this invoice is on credit, so the matching
        // number must not pass it off as the invoice's own.
        company().exec(QStringLiteral("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, "
                                      "AMOUNT, AGAINST, BALANCE, YEARID, AVRTYPE) VALUES "
                                      "('2026-05-25', 1, %1, 1, 12, -10, 120, 0, '2026', 54)")
                           .arg(QString::fromLatin1(vrno)));
        EXPECT_TRUE(checkStoredManualSales(company(), year, r)) << vrno;
        // Removed before the next pass so that each number is tested alone, and so that the books
        // agree at the end.
        company().exec("DELETE FROM TACR WHERE VRTYPE = 1");
    }
    test::expectBooksAgree(company(), year);
}

TEST_F(ManualSalesSaveTest, DeleteRemovesTheDocumentWithItsPostingsUnlessAllocated) {
    const SavedManualSales s = saveManualSales(company(), year, creditInvoice(), saver);
    // A row with the invoice's TRANID, type and year marks it as allocated; this alone has to stop
    // the deletion, with the header still in place afterwards.
    company().exec("INSERT INTO QEL0024 (TRANID, VRTYPE, YEARID) VALUES (501, 54, '2026')");
    EXPECT_THROW(deleteManualSales(company(), year, ManualInvoiceType, s.tranId, s.number),
                 SalesRefused);
    EXPECT_EQ(rowsOf("QMANSAH_"), 1);
    company().exec("DELETE FROM QEL0024");

    deleteManualSales(company(), year, ManualInvoiceType, s.tranId, s.number);
    EXPECT_EQ(rowsOf("QMANSAH_") + rowsOf("QMANSAD_") + rowsOf("QMANSAO_"), 0);
    // The voucher rows and the tax register go with the document, and both running balances return
    // to zero.
    EXPECT_EQ(rowsOf("QEL0013_") + rowsOf("TAXTAB_"), 0);
    EXPECT_EQ(count("TACR") + count("BillDetails"), 0);
    EXPECT_EQ(account(2), "0/0");
    EXPECT_EQ(account(25), "0/0");
    test::expectBooksAgree(company(), year);
}

// A cash invoice is settled by its customer's receipt, which keeps it from being changed; without
// a customer it is refused before anything is drawn or written.
TEST_F(ManualSalesSaveTest, ACashInvoiceNeedsItsCustomer) {
    ManualSalesRecord r = creditInvoice();
    r.mode = 0;
    r.customer = 0;
    r.customerName.clear();
    // The header check works on the record alone and names the control that should get the focus,
    // so the form can point the user to the customer button.
    const auto refusal = checkManualSalesHeader(r);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Please Specify the Customer Name");
    EXPECT_EQ(refusal->focus, "BtnHCust");
    r.customer = 12;
    r.customerName = QStringLiteral("Alba");
    EXPECT_FALSE(checkManualSalesHeader(r));
    saveManualSales(company(), year, r, saver);
    // The receipt cancels the invoice's item at once: -176.25 against 176.25, nothing left open on
    // either.
    EXPECT_EQ(items(), (QStringList{"1/120 -176.25 0.00", "54/120 176.25 0.00"}));
    test::expectBooksAgree(company(), year);
}

TEST_F(ManualSalesSaveTest, LoaderShowsTheStoredDocumentAndALineWhoseAccountWasRemoved) {
    saveManualSales(company(), year, creditInvoice(), saver);
    // The account is removed behind the document's back, leaving a stored line that points to
    // nothing.
    company().exec("DELETE FROM QEL0011 WHERE NACCODE = 62");
    // The spaces around the number are there on purpose: the loader must find the document despite
    // them.
    const auto d = loadManualSales(company(), year, ManualInvoiceType, QStringLiteral(" 120 "));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tranId, 501);
    EXPECT_EQ(d->netAmount.toString(2), "176.25");
    EXPECT_EQ(d->disc, "REF1");
    ASSERT_EQ(d->lines.size(), 2u);
    EXPECT_EQ(d->lines[0].code, "A61");
    EXPECT_EQ(d->lines[0].total.toString(2), "117.50");
    // The line is kept with its account number and an empty name. Dropping it would show fewer
    // lines than the stored total of 176.25 is made of.
    EXPECT_TRUE(d->lines[1].name.isEmpty());
    EXPECT_EQ(d->lines[1].account, 62);
    // Only the VAT posting is listed here, one entry for both lines as they share a code.
    ASSERT_EQ(d->accounts.size(), 1u);
    EXPECT_EQ(d->accounts[0].credit->toString(2), "26.25");
    // Invoices and returns are numbered apart, so number 120 asked for as a return finds nothing.
    EXPECT_FALSE(loadManualSales(company(), year, ManualReturnType, QStringLiteral("120")));
}

} // namespace

// A customer whose only document is a credit invoice of 176.25 is not deleted: its row, its
// running row and its open item stay, and its control account still adds up to its parties.
TEST_F(ManualSalesSaveTest, ACustomerWhoseOnlyDocumentIsACreditInvoiceIsNotDeleted) {
    saveManualSales(company(), year, creditInvoice(), saver);
    // Shows first that the invoice reached the customer's running balance; without it the refusal
    // below would prove little.
    ASSERT_EQ(party(12), "176.25/0");

    // Its invoice's party line is this year's: the delete's own first refusal.
    EXPECT_EQ(accounts::masters::deleteAccount(company(), year, "Customer", 12, false),
              accounts::masters::DeletionNotPossible);
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 12"), 1);
    EXPECT_EQ(party(12), "176.25/0");
    EXPECT_EQ(items(), QStringList{"54/120 176.25 176.25"});
    EXPECT_EQ(account(2), "176.25/0");
    test::expectBooksAgree(company(), year);
}

namespace {

// ---- Two clerks at once, each on a connection and thread of its own ----

// Clerk B saves a credit invoice of 176.25 for customer 15, who has nothing yet, while clerk A
// deletes the customer: A's deletion waits for B's lock on the customer, then finds the invoice
// and refuses.
TEST_F(ManualSalesSaveTest, ADeletionWaitingForAClerkSavingAnInvoiceForTheCustomerIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    ManualSalesRecord r = creditInvoice();
    r.customer = 15;
    r.customerName = QStringLiteral("Beta Tours");
    QString clerkError;
    // The first function runs on clerk B's own connection, the second on this test's connection
    // while B's write is still under way. The deletion must therefore look for documents after it
    // has got the lock; a look taken before would find the customer unused.
    const auto refusal = test::whileAnotherClerkWrites(
        db(), [&](const platform::Db &b) { saveManualSales(b, year, r, saver); }, clerkError,
        [&] { return accounts::masters::deleteAccount(company(), year, "Customer", 15, false); });

    // B's save has to succeed as well: a refusal to delete means nothing if the invoice it waited
    // for was never written.
    EXPECT_EQ(clerkError, QString());
    EXPECT_EQ(refusal, accounts::masters::DeletionNotPossible);
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 15"), 1);
    EXPECT_EQ(party(15), "176.25/0");
    EXPECT_EQ(account(2), "176.25/0");
    test::expectBooksAgree(company(), year);
}

TEST_F(ManualSalesSaveTest,
       TwoClerksReturningChangingAndDeletingAtOnceTakeBackNoMoreThanTheInvoice) {
    saveManualSales(company(), year, creditInvoice(), saver);
    ManualSalesRecord ret = creditInvoice();
    ret.vrType = ManualReturnType;
    ret.number = QStringLiteral("7");
    ret.salesBillNo = QStringLiteral("120");
    ret.lines = {line(1, 61, "100")};
    // Both return 117.50 of the 176.25 open: one stands.
    const test::ClerkTally returned = test::twoClerks(
        db(), 1, [&](const platform::Db &on, int, int) { saveManualSales(on, year, ret, saver); });
    // The first return leaves 176.25 - 117.50 = 58.75, so the second, again 117.50, no longer
    // fits. Its refusal must quote the balance left by the first clerk's save and not the 176.25
    // that was open when both began.
    EXPECT_EQ(returned.saved, 1);
    EXPECT_TRUE(returned.faults.empty());
    EXPECT_EQ(returned.refused.count("The return of 117.50 is more than invoice 120 has left to "
                                     "return (58.75); nothing was saved."),
              1u);
    EXPECT_EQ(invoiceBalance(), "58.75");

    // The standing return changed by both clerks again and again, then deleted by one while the
    // other changes it.
    const auto stored = company().row("SELECT TRANID, BNO FROM QMANSRH_2026");
    // The clerks' versions differ in amount, 117.50 and 47.00, so the final balance tells whose
    // save came last.
    ManualSalesRecord smaller = ret;
    smaller.lines = {line(1, 62, "40")};
    const ManualSalesRecord changes[] = {loaded(ret, stored->integer("TRANID"), "7", 12),
                                         loaded(smaller, stored->integer("TRANID"), "7", 12)};
    const test::ClerkTally changed =
        test::twoClerks(db(), 10, [&](const platform::Db &on, int clerk, int) {
            saveManualSales(on, year, changes[clerk], saver);
        });
    // Two clerks with ten rounds each. None may be refused: a change first gives back what the
    // return took, so either version fits within the invoice however they alternate.
    EXPECT_EQ(changed.saved, 20);
    EXPECT_TRUE(changed.faults.empty()) << changed.faults.front();
    // Depending on the last save, 176.25 - 117.50 = 58.75 or 176.25 - 47.00 = 129.25. Another
    // figure would mean that a restored or deducted amount was lost or counted twice.
    EXPECT_TRUE(invoiceBalance() == "58.75" || invoiceBalance() == "129.25")
        << invoiceBalance().toStdString();
    EXPECT_EQ(rowsOf("QMANSRH_"), 1);
    test::expectBooksAgree(company(), year);

    // Clerk 0 deletes the return while clerk 1 changes it.
    const test::ClerkTally raced =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
            if (clerk == 0)
                deleteManualSales(on, year, ManualReturnType, stored->integer("TRANID"), "7");
            else
                saveManualSales(on, year, changes[0], saver);
        });
    EXPECT_TRUE(raced.faults.empty());
    // If the change comes first both succeed, as the deletion then removes the changed return; if
    // the deletion comes first the change is refused. A change must not bring the deleted return
    // back, so the end state is the same in both orders.
    EXPECT_TRUE(raced.saved == 2 || raced.refused.size() == 1);
    EXPECT_EQ(rowsOf("QMANSRH_") + rowsOf("QMANSRD_") + rowsOf("QMANSRO_"), 0);
    EXPECT_EQ(invoiceBalance(), "176.25");
    test::expectBooksAgree(company(), year);
}

// A return names its invoice by number: the invoice is not deleted while a cash or credit return
// of it stands, and a return taken over from an invoice another clerk deleted is not saved.
TEST_F(ManualSalesSaveTest, AnInvoiceAndAReturnOfItAreNeverDeletedAndSavedBothAtOnce) {
    const SavedManualSales invoice = saveManualSales(company(), year, creditInvoice(), saver);
    ManualSalesRecord ret = creditInvoice();
    ret.vrType = ManualReturnType;
    ret.salesBillNo = invoice.number;
    // Besides the bill number, the return carries the TRANID of the invoice it was taken over
    // from; this is what the last part of the test relies on once that invoice is gone.
    ret.returnedTranId = invoice.tranId;
    ret.lines = {line(1, 62, "40")};
    // Both modes are needed: a cash return leaves the invoice's open balance untouched, so the
    // balance alone would not reveal that a return exists.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ret.mode = mode;
        const SavedManualSales r = saveManualSales(company(), year, ret, saver);
        // Caught by hand, since the message matters as well as the type; reaching the line after
        // the call is itself the failure.
        try {
            deleteManualSales(company(), year, ManualInvoiceType, invoice.tranId, invoice.number);
            ADD_FAILURE() << "the invoice was deleted under its return";
        } catch (const SalesRefused &e) {
            EXPECT_EQ(e.message(), "Deletion is not possible, Related transaction found!");
        }
        EXPECT_EQ(rowsOf("QMANSAH_"), 1);
        test::expectBooksAgree(company(), year);
        // The return is deleted so that the next mode starts again from the invoice alone.
        deleteManualSales(company(), year, ManualReturnType, r.tranId, r.number);
    }

    // One clerk deletes the invoice while the other saves a return of it: exactly one stands.
    ret.mode = 1;
    // Clerk 0 deletes the invoice and clerk 1 saves the credit return. Either order is allowed,
    // but not both successes, which would leave a return of an invoice that does not exist.
    const test::TwoClerksOutcome raced =
        test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
            if (clerk == 0)
                deleteManualSales(on, year, ManualInvoiceType, invoice.tranId, invoice.number);
            else
                saveManualSales(on, year, ret, saver);
        });
    EXPECT_EQ(raced.saved(), 1) << raced.refusal().toStdString();
    const QString refusal = raced.refusal();
    // The expected refusal depends on who won: with the invoice gone the return is refused and no
    // document or open item is left.
    if (raced.clerks[0].saved) {
        EXPECT_EQ(refusal, trading::common::returnedInvoiceGoneText());
        EXPECT_EQ(rowsOf("QMANSAH_") + rowsOf("QMANSRH_") + count("TACR"), 0);
    } else {
        EXPECT_EQ(refusal, "Deletion is not possible, Related transaction found!");
        // Otherwise both documents stand, and the return of 47.00 has lowered the invoice to
        // 129.25.
        EXPECT_EQ(rowsOf("QMANSAH_") + rowsOf("QMANSRH_"), 2);
        EXPECT_EQ(invoiceBalance(), "129.25");
    }
    test::expectBooksAgree(company(), year);

    // Once the invoice is gone, a return taken over from it before is refused.
    if (!raced.clerks[0].saved) {
        // When the return won the race, it is removed first, as the invoice cannot be deleted
        // under it. Its number is read from the table because the save drew it from the series.
        const auto stood = company().row("SELECT TRANID, BNO FROM QMANSRH_2026");
        deleteManualSales(company(), year, ManualReturnType, stood->integer("TRANID"),
                          stood->text("BNO"));
        deleteManualSales(company(), year, ManualInvoiceType, invoice.tranId, invoice.number);
    }
    // The same record as before, still naming the deleted invoice's number and TRANID. This time
    // there is no race: the refusal must come from the invoice being absent, even with nobody else
    // at work.
    try {
        saveManualSales(company(), year, ret, saver);
        ADD_FAILURE() << "a return of a deleted invoice was saved";
    } catch (const SalesRefused &e) {
        EXPECT_EQ(e.message(), trading::common::returnedInvoiceGoneText());
    }
    // Neither a return header nor an open item may remain from the refused save.
    EXPECT_EQ(rowsOf("QMANSRH_") + count("TACR"), 0);
    test::expectBooksAgree(company(), year);
}

} // namespace
