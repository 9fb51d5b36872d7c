/*
 * Runs cash, journal, bank, sales, purchase and travel vouchers through their save, change and
 * delete routines against one test year, and checks the stored CONTRACODE of the year's lines
 * after each step. The steps form one sequence on shared variables: a save leaves the number or id
 * that a later change or deletion uses. A fault found after one step can therefore also show up in
 * the steps that follow it. The run ends with a check of the books as a whole.
 */
#include "YearOfDocumentsFixture.h"

#include "accounts/cashbank/JournalVoucher.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "core/posting/NumberSeries.h"
#include "support/BooksAgree.h"
#include "support/CashRows.h"
#include "trading/purchase/PurchaseDocumentStore.h"
#include "trading/sales/SalesDocumentStore.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;

namespace {

// Every line keeps its voucher's other side, whichever window saved, changed or deleted the
// voucher: after each step the stored other side of every line of the year is the one the
// voucher's lines give (the ledgers' rule, see BooksAgree.h).
class LedgerOtherSidesTest : public test::YearOfDocumentsTest {
protected:
    // Exactly one of debit and credit is meant to hold an amount; callers pass an empty string for
    // the other. The account number doubles as code, naccode and own, so a line's expected side
    // can be read straight from the number given here.
    static accounts::cashbank::JournalRow journalRow(qint64 account, const char *debit,
                                                     const char *credit) {
        accounts::cashbank::JournalRow r;
        r.code = QString::number(account);
        r.debit = QString::fromLatin1(debit);
        r.credit = QString::fromLatin1(credit);
        r.naccode = r.own = QString::number(account);
        r.kind = QStringLiteral("0011");
        return r;
    }
    // The number "1" is just a starting value: the step that changes the journal replaces it with
    // the number the save returned.
    accounts::cashbank::JournalEntry
    journal(std::vector<accounts::cashbank::JournalRow> rows) const {
        return {.number = QStringLiteral("1"),
                .date = QDate(2026, 6, 4),
                .ref = QStringLiteral("J-1"),
                .rows = std::move(rows)};
    }
    // (SLNO, account, other side) of each line of the voucher, in SLNO order.
    QStringList sides(int vrtype, qint64 vrno) {
        QStringList out;
        // A null CONTRACODE prints as "none", so a line without another side cannot be mistaken
        // for one that points to account 0. A typical entry is "1:41>61".
        for (const platform::Row &r :
             company().rows("SELECT SLNO, NACCODE, CONTRACODE FROM QEL0013_2026 WHERE VRTYPE = ? "
                            "AND VRNO = ? ORDER BY SLNO",
                            {vrtype, vrno}))
            out << QStringLiteral("%1:%2>%3")
                       .arg(r.integer("SLNO"))
                       .arg(r.integer("NACCODE"))
                       .arg(r.value("CONTRACODE").isNull()
                                ? QStringLiteral("none")
                                : QString::number(r.integer("CONTRACODE")));
        return out;
    }
};

TEST_F(LedgerOtherSidesTest, EverySaveChangeAndDeletionLeavesEachLineItsVouchersOtherSide) {
    TARVIK_REQUIRE_DATABASE();
    using namespace tarvik::accounts::cashbank;
    // The journal counter is set before any journal is saved. The test still takes the number from
    // the save's return value and does not count on 40.
    core::SetNextNumbers(company(), year, {{"NJRNLNO", 40}});
    const tarvik::travel::invoicing::TravelInvoiceSave travelSaver(travelContext());
    const tarvik::trading::sales::SalesSaver stockSaver{1, QDate(2026, 6, 5),
                                                        QDateTime(QDate(2026, 6, 5), QTime(9, 0))};
    const tarvik::trading::purchase::PurchaseSaver buyer{
        1, QDate(2026, 5, 20), QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    // The receipt starts at 130.00, the customer's 100.00 and the fee's 30.00. The same object is
    // saved, changed and finally deleted, so it has to outlive all the steps.
    CashVoucherEntry cashIn = cashVoucher(
        CashReceipt, {test::partyCashRow(15, 2, "100.00"), test::accountCashRow(61, "30.00")});
    qint64 journalNo = 0;
    tarvik::trading::sales::SavedSales sold;

    // The lambdas capture by reference and run in array order. Moving a change or deletion ahead
    // of its save would hand it an unset number.
    const struct {
        const char *step;
        std::function<void()> run;
    } steps[] = {
        {"cash receipt of a customer and a fee",
         [&] { cashIn.number = QString::number(SaveReceiptTransaction(company(), year, cashIn)); }},
        {"cash receipt changed, the fee first",
         [&] {
             cashIn.recalled = true;
             cashIn.rows = {test::accountCashRow(61, "20.00"), test::partyCashRow(15, 2, "90.00")};
             UpdateTransaction(company(), year, cashIn);
         }},
        // Two debits before two credits: the debits' other side is the first credit line's.
        {"journal of two debits and two credits",
         [&] {
             journalNo = SaveJournalTransaction(
                 company(), year,
                 journal({journalRow(70, "30.00", ""), journalRow(61, "20.00", ""),
                          journalRow(44, "", "15.00"), journalRow(41, "", "35.00")}));
         }},
        {"journal changed, a credit first",
         [&] {
             // These are the same four amounts, 50.00 on each side, in a new order. The first
             // credit is now 41 and the first debit 61, which moves the other side of the lines.
             JournalEntry e = journal({journalRow(41, "", "35.00"), journalRow(61, "20.00", ""),
                                       journalRow(44, "", "15.00"), journalRow(70, "30.00", "")});
             e.number = QString::number(journalNo);
             e.recalled = true;
             UpdateJournalTransaction(company(), year, e);
         }},
        {"bank payment with VAT", [&] { payHotelCostsByBank(); }},
        {"sales invoice",
         [&] { sold = saveSalesInvoice(company(), year, stockSale(10, "2"), stockSaver); }},
        {"sales invoice changed",
         [&] {
             // The changed invoice is built afresh with 3 in place of 2 and tied to the saved one
             // through its transaction id and number.
             auto resold = stockSale(10, "3");
             resold.editing = true;
             resold.tranId = sold.tranId;
             resold.loadedNo = resold.number = sold.number;
             resold.loadedParty = 12;
             saveSalesInvoice(company(), year, resold, stockSaver);
         }},
        {"purchase invoice",
         [&] {
             savePurchaseDocument(company(), year, stockPurchase(12, "10")->gatherRecord(), buyer);
         }},
        {"travel invoice with the agent's commission",
         [&] {
             travelSaver.save(travelInvoice("F1", "15/May/2026",
                                            hotelLine(1, "96.00", "100.00", "20.00", "2"), "10.00",
                                            "2.00"));
         }},
        {"cash receipt deleted",
         [&] {
             // The voucher is found by type, number and year. The callback answers true to
             // whatever text it gets, so no question holds up the deletion.
             const auto outcome = TransactionDeletion::run(
                 company(),
                 {.vrtype = CashReceipt, .vrno = cashIn.number.toLongLong(), .year = year.yearId},
                 1, QDateTime(QDate(2026, 6, 6), QTime(9, 0)),
                 [](const QString &) { return true; });
             // A failed ASSERT here leaves just this lambda; the loop below still goes on to its
             // checks.
             ASSERT_TRUE(outcome.deleted) << outcome.message.toStdString();
         }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.run();
        // The list starts empty for each step, so a fault is reported under the step after which
        // it was found.
        QStringList faults;
        test::books::contraAccounts(company(), year, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        // The comparison is by the step's text, so renaming that step without changing this line
        // would silently skip the check. In the expected list, debits 61 and 70 name the first
        // credit, 41, while credits 41 and 44 name the first debit, 61.
        if (QLatin1String(s.step) == QLatin1String("journal changed, a credit first"))
            EXPECT_EQ(sides(Journal, journalNo),
                      (QStringList{"1:41>61", "2:61>41", "3:44>61", "4:70>41"}));
    }
    // Every kind of voucher left lines that name another account.
    EXPECT_GE(count("QEL0013_2026", "CONTRACODE IS NOT NULL"), 20);
    // The run saved a single cash receipt, so after its deletion no line of that voucher type may
    // remain.
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = ?", {CashReceipt}), 0);
    test::expectBooksAgree(company(), year);
}

} // namespace
