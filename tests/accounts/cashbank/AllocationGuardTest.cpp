/*
 * Checks that no path can take more from an invoice than is open, and that a refused save writes
 * nothing and uses no voucher number. The paths are the receipt save, the allocation of an
 * advance, the price write-off and the ordinary receipt transaction, some of them run against a
 * second connection that changes the data in between. Most tests take the text from written() and
 * a counter before the attempt and compare both afterwards. openFigures() shows the places where
 * an invoice's balance is kept, which have to move together.
 */
#include "AgeingFixture.h"

#include "accounts/cashbank/AdvanceAllocation.h"
#include "accounts/cashbank/PriceWriteOff.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "reports/books/Ledgers.h"
#include "support/RefusedSeries.h"

#include <gmock/gmock.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using platform::Money;
using ::testing::HasSubstr;

namespace {

// The ageing company (invoice 501 open at 200, 502 at 150, both of folder F1) and a second
// clerk's connection to the same database.
class AllocationGuardTest : public test::AgeingTest {
protected:
    void SetUp() override {
        AgeingTest::SetUp();
        // A skip in the base SetUp ends that function but not this one, so it has to be asked for
        // before a second connection is opened.
        if (IsSkipped())
            return;
        clerk2 = db().openCompanyAgain(QStringLiteral("clerk2"));
        // A known start for the receipt series: the first saved receipt takes 7 and leaves 8, a
        // refused one leaves 7.
        setCounter("NRECTNO", 7);
    }
    void TearDown() override {
        // The second connection is closed before the base tears down. This also runs after a
        // skipped SetUp, when clerk2 was not opened.
        clerk2.close();
        AgeingTest::TearDown();
    }
    AgeingSaveResult save(const platform::Db &on, const AgeingVoucher &v) {
        // The connection passed in decides which clerk is saving; everything else is the same for
        // both.
        return saveAgeingVoucher(on, year, v, {5});
    }
    // The invoice's open item, its Invoice.BALANCE and its BillDetails.SRECURING.
    std::string openFigures(qint64 invoice, qint64 tranId) {
        // The same balance is kept in three tables, and a path that updates just some of them
        // shows up as unequal figures. After 120 is paid on invoice 501 the text is
        // "80.00/80.00/80.00".
        return (balanceOf("TACR", invoice, 10).toString(2) + u'/' +
                moneyOf("SELECT BALANCE FROM Invoice WHERE INVOICENO = ?",
                        {QString::number(invoice)})
                    .toString(2) +
                u'/' +
                moneyOf("SELECT SRECURING FROM BillDetails WHERE TRANID = ?", {tranId}).toString(2))
            .toStdString();
    }
    std::string written() {
        // Each statement is ordered, so two dumps are equal exactly when the selected columns are.
        // Counters are not part of the text and are checked separately.
        return dump({"SELECT VRNO, VRTYPE, AMOUNT, BALANCE FROM TACR ORDER BY VRTYPE, VRNO",
                     "SELECT AGEBNO, AGEAMT FROM QEL0024 ORDER BY AGEBNO",
                     "SELECT VRNO, DRAMT, CRAMT FROM QEL0013_2026 ORDER BY VRNO, SLNO",
                     "SELECT FOLDERNO, ALREADYPAID FROM FolderMaster ORDER BY FOLDERNO",
                     "SELECT DETAILS FROM Message"});
    }
    // The customer's advances and bills as the allocation screen reads them.
    AllocationEntry advanceEntry() {
        // A snapshot of the moment it is called: later changes in the database don't reach it,
        // which the test with the deleted advance relies on. The caller fills in the amounts to
        // allocate.
        AllocationEntry entry;
        entry.party = AllocationParty::Customer;
        entry.date = QDate(2026, 6, 2);
        entry.prtycode = Customer;
        entry.advances =
            AdvanceAllocation::advances(company(), AllocationParty::Customer, Customer);
        entry.bills = AdvanceAllocation::bills(company(), AllocationParty::Customer, Customer);
        return entry;
    }
    QString refusalOf(const std::function<void()> &save) {
        // Just a UserError counts as a refusal; any other exception escapes and fails the test.
        // "<saved>" contains none of the expected messages, so a save that went through fails the
        // match and is named in the output.
        try {
            save();
        } catch (const platform::UserError &e) {
            return e.message();
        }
        return QStringLiteral("<saved>");
    }

    platform::Db clerk2;
};

TEST_F(AllocationGuardTest, TwoClerksPayingOneInvoiceFromTwoConnectionsOnlyOneSaves) {
    TARVIK_REQUIRE_DATABASE();
    // Both screens show invoice 501 open at 200.
    const AgeingVoucher first = cashReceipt("200", {"200"});
    // Copied before the first save, so it still carries the 200 that was open when both clerks
    // looked.
    const AgeingVoucher second = first;
    ASSERT_TRUE(save(company(), first).posted);
    const std::string afterFirst = written();

    EXPECT_THAT(refusalOf([&] { save(clerk2, second); }).toStdString(),
                HasSubstr("Invoice 501 has only 0.00 open; nothing was saved."));
    // Compared with the state after the first save, not with the start, since that payment has to
    // stay.
    EXPECT_EQ(written(), afterFirst);
    EXPECT_EQ(counter("NRECTNO"), 8); // the refused save drew no number
    EXPECT_EQ(openFigures(501, 9001), "0.00/0.00/0.00");
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::NominalLedger, 1);
}

TEST_F(AllocationGuardTest, WhatTheLogicRefusesWritesNothingAndUsesNoNumber) {
    TARVIK_REQUIRE_DATABASE();
    // Each case breaks one rule and keeps the others. The first receipt of 250, for example,
    // covers its allocation of 250 in full, so the open balance of 200 is the one thing in its
    // way. Refusals about an allocation name the row, those about the receipt's own amount don't.
    const struct {
        const char *name;
        AgeingVoucher voucher;
        const char *refusal;
    } cases[] = {
        {"above the open balance", cashReceipt("250", {"250"}),
         "Invoice 501 has only 200.00 open; nothing was saved."},
        {"two rows of one invoice",
         [&] {
             // Neither row is above the 200 open, and 150 + 100 stays within the receipt of 300.
             // The refusal comes only if the rows of one invoice are added up: 250 against 200.
             AgeingVoucher v = cashReceipt("300", {"150"});
             v.rows.push_back(v.rows[0]);
             v.rows.back().alloc = QStringLiteral("100");
             return v;
         }(),
         "Invoice 501 has only 200.00 open; nothing was saved."},
        {"a negative allocation", cashReceipt("50", {"-5"}),
         "Row 1: the amount -5.00 is not valid"},
        {"a fraction of a penny", cashReceipt("50", {"0.001"}),
         "Row 1: the amount 0.001 is not valid"},
        {"a negative receipt", cashReceipt("-5"), "the amount -5.00 is not valid"},
        {"allocated above the receipt", cashReceipt("100", {"150"}),
         "You cannot allocate more than receipt"},
    };
    // Taken once for all cases, because no case may change it.
    const std::string before = written();
    for (const auto &c : cases) {
        EXPECT_THAT(refusalOf([&] { save(company(), c.voucher); }).toStdString(),
                    HasSubstr(c.refusal))
            << c.name;
        EXPECT_EQ(written(), before) << c.name;
        EXPECT_EQ(counter("NRECTNO"), 7) << c.name;
    }
    EXPECT_EQ(openFigures(501, 9001), "200.00/200.00/200.00");
}

TEST_F(AllocationGuardTest, EveryPathThatPaysAnInvoiceMovesItsDocumentsWithIt) {
    TARVIK_REQUIRE_DATABASE();
    // A receipt allocation.
    ASSERT_TRUE(save(company(), cashReceipt("120", {"120"})).posted);
    EXPECT_EQ(openFigures(501, 9001), "80.00/80.00/80.00");

    // An advance (an unallocated receipt) allocated afterwards.
    ASSERT_TRUE(save(company(), cashReceipt("50")).posted);
    AllocationEntry entry = advanceEntry();
    // One advance, not two: the receipt of 120 was allocated in full and has nothing left to give.
    ASSERT_EQ(entry.advances.size(), 1u);
    ASSERT_FALSE(entry.bills.empty());
    ASSERT_EQ(entry.bills[0].vrno, 501);
    // An allocation moves money from an advance to a bill, so both sides carry the same 50. The
    // invoice goes from 80 to 30.
    entry.advances[0].allocate = m("50");
    entry.bills[0].allocate = m("50");
    AdvanceAllocation::save(company(), year, entry);
    EXPECT_EQ(openFigures(501, 9001), "30.00/30.00/30.00");

    // The rest written off.
    const WriteOffRange range{.codeFrom = QString::number(Customer),
                              .codeTo = QString::number(Customer),
                              .amountFrom = QStringLiteral("1"),
                              .amountTo = QStringLiteral("40")};
    const auto items = PriceWriteOff::items(company(), range);
    // The range of 1 to 40 takes in invoice 501 at 30 and leaves out 502 at 150.
    ASSERT_EQ(items.size(), 1u);
    PriceWriteOff::writeOff(company(), year, items[0], Sales, QDate(2026, 6, 3));
    EXPECT_EQ(openFigures(501, 9001), "0.00/0.00/0.00");

    // A write-off listed before another clerk moved the item is refused.
    WriteOffItem stale = items[0];
    // The item was listed with 30 open, but the write-off above has brought it to 0. The second
    // clerk's attempt is refused because the row no longer matches what was listed.
    EXPECT_THAT(refusalOf([&] {
                    PriceWriteOff::writeOff(clerk2, year, stale, Sales, QDate(2026, 6, 3));
                }).toStdString(),
                HasSubstr("was changed or deleted by another user"));
    expectRunningRow(core::PartyLedger, Customer);
}

TEST_F(AllocationGuardTest, AnAdvanceDeletedWhileTheAllocationIsOpenIsNotSpent) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(save(company(), cashReceipt("50")).posted);
    // The allocation screen reads the advance ...
    AllocationEntry entry = advanceEntry();
    ASSERT_EQ(entry.advances.size(), 1u);
    entry.advances[0].allocate = m("50");
    entry.bills[0].allocate = m("50");
    // ... while another clerk deletes the receipt.
    const DeletionOutcome deleted =
        TransactionDeletion::run(clerk2, {CashReceipt, entry.advances[0].vrno, "2026", "7"}, 5,
                                 QDateTime(QDate(2026, 6, 2), QTime(9, 0)), {});
    // If the receipt were still there, the refusal below would prove nothing.
    ASSERT_TRUE(deleted.deleted) << deleted.message.toStdString();
    setCounter("CUSTALLOC", 6);
    // Taken after the deletion, so the other clerk's change is not mistaken for something the
    // refused allocation wrote.
    const std::string before = written();

    EXPECT_THAT(refusalOf([&] { AdvanceAllocation::save(company(), year, entry); }).toStdString(),
                HasSubstr("was changed or deleted by another user"));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(counter("CUSTALLOC"), 6);
    EXPECT_EQ(openFigures(501, 9001), "200.00/200.00/200.00");
}

// The allocation's series runs apart from the receipts': an allocation may take the number of
// the very receipt it spends, and its rows still stand on their own voucher.
TEST_F(AllocationGuardTest, AnAllocationNumberedAsTheReceiptItSpendsKeepsTheBooksAgreeing) {
    TARVIK_REQUIRE_DATABASE();
    const AgeingSaveResult receipt = save(company(), cashReceipt("50")); // an advance
    ASSERT_TRUE(receipt.posted);
    // CUSTALLOC holds the last number used, while NRECTNO holds the next one. The receipt took 7,
    // so 6 here makes the allocation take 7 as well.
    setCounter("CUSTALLOC", receipt.vrno - 1);
    AllocationEntry entry = advanceEntry();
    ASSERT_EQ(entry.advances.size(), 1u);
    ASSERT_EQ(entry.bills.at(0).vrno, 501);
    entry.advances[0].allocate = m("50");
    entry.bills[0].allocate = m("50");
    ASSERT_EQ(AdvanceAllocation::save(company(), year, entry), receipt.vrno);

    // By hand: the advance spent, invoice 501 down from 200 to 150, 502 untouched, and the
    // customer owing 350 - 50.
    EXPECT_TRUE(
        AdvanceAllocation::advances(company(), AllocationParty::Customer, Customer).empty());
    QStringList open;
    for (const AllocationItem &b :
         AdvanceAllocation::bills(company(), AllocationParty::Customer, Customer))
        open << QStringLiteral("%1:%2").arg(b.vrno).arg(b.net.toString(2));
    // Both the number and the open amount of each bill are compared, so an allocation that landed
    // on the wrong invoice would show.
    EXPECT_EQ(open, (QStringList{"501:150.00", "502:150.00"}));
    EXPECT_EQ(openFigures(501, 9001), "150.00/150.00/150.00");
    // The sum over the customer's items is 150 + 150, with nothing left over from the receipt or
    // the allocation that share a number.
    EXPECT_EQ(moneyOf("SELECT SUM(BALANCE) FROM TACR WHERE PRTYCODE = ?", {Customer}), m("300"));
    const reports::books::Book ledger =
        reports::books::buildLedger(company(), year,
                                    {.mode = QStringLiteral("CustLedger"),
                                     .fromParty = Customer,
                                     .toParty = Customer,
                                     .from = year.start,
                                     .to = year.end});
    // The total row is looked up by its kind, as its position depends on the number of entries. It
    // has to be found before its cells are read.
    const auto total = std::find_if(ledger.rows.begin(), ledger.rows.end(), [](const auto &r) {
        return r.kind == reports::books::BookRowKind::Total;
    });
    ASSERT_NE(total, ledger.rows.end());
    // The customer was invoiced 350 and paid 50. The allocation only links the two and must add to
    // neither total.
    EXPECT_EQ(total->cells[4] + u'/' + total->cells[5], "350.00/50.00");
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::NominalLedger, 2);
    test::expectBooksAgree(company(), year);
}

TEST_F(AllocationGuardTest, EveryVoucherSaveRefusesAmountsThatAreNotWholePositivePence) {
    TARVIK_REQUIRE_DATABASE();
    // The lines are counted beforehand, so the test holds whatever the fixture has already posted.
    const int linesBefore = count("QEL0013_2026");
    for (const char *amount : {"-5.00", "0.001"}) {
        const auto entry = receipt({account(Sales, amount, "Sales")});
        EXPECT_THAT(
            refusalOf([&] { SaveReceiptTransaction(company(), year, entry); }).toStdString(),
            HasSubstr("is not valid"))
            << amount;
        // Checked inside the loop, so a number drawn by the first amount is reported against that
        // amount.
        EXPECT_EQ(counter("NRECTNO"), 7) << amount;
    }
    EXPECT_EQ(count("QEL0013_2026"), linesBefore);
}

TEST_F(AllocationGuardTest, AnAllocationRefusedUnderItsLockLeavesItsSeriesWhereTheyWere) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(save(company(), cashReceipt("50")).posted); // an advance to allocate
    // The wide range lets the write-off find an item at whatever balance the saves before it have
    // left.
    const WriteOffRange range{.codeFrom = QString::number(Customer),
                              .codeTo = QString::number(Customer),
                              .amountFrom = QStringLiteral("1"),
                              .amountTo = QStringLiteral("1000")};
    // Each entry gives a name, the counters it draws from and a save that runs on the connection
    // it is handed. A receipt's number equals its counter before the save; the allocation
    // subtracts one to arrive at the same figure.
    test::expectRefusedSavesLeaveTheirSeries(
        db(), year,
        {{"ageing cash receipt",
          {"NRECTNO"},
          [&](const platform::Db &on) {
              // Taking 20 from an open 200 leaves room for the same save to run again.
              const AgeingSaveResult r = save(on, cashReceipt("20", {"20"}));
              EXPECT_TRUE(r.posted);
              return r.vrno;
          }},
         {"advance allocation",
          {"CUSTALLOC"},
          [&](const platform::Db &on) {
              // Read inside the lambda so that each run starts from the present balances. An entry
              // read once outside would be out of date after the first successful save and be
              // refused for that reason.
              AllocationEntry entry = advanceEntry();
              entry.advances.at(0).allocate = m("10");
              entry.bills.at(0).allocate = m("10");
              // The series keeps the last number used: the allocation takes the one after it.
              return AdvanceAllocation::save(on, year, entry) - 1;
          }},
         {"price write-off", {"PRDVRNO"}, [&](const platform::Db &on) {
              // Listed afresh for the same reason: a write-off refuses an item that has changed
              // since it was listed.
              const auto items = PriceWriteOff::items(on, range);
              return PriceWriteOff::writeOff(on, year, items.at(0), Sales, QDate(2026, 6, 3));
          }}});
}

} // namespace
