/*
 * Saves receipts and payments that are allocated to a party's open items, and checks what they
 * change in the tables. A database test takes a voucher from cashReceipt or fills one by hand with
 * rows from openItems, saves it, and reads back the voucher lines, the allocation rows, the open
 * balances and the folder payments. Reversal and saving again are checked by comparing `state`
 * texts taken at different moments. The four AgeingRules tests at the end need no database: they
 * run the label and the checks made before a save over tables of cases.
 */
#include "AgeingFixture.h"

#include "accounts/cashbank/AgeingAllocation.h"
#include "accounts/cashbank/FolderPayments.h"
#include "accounts/cashbank/VoucherReversal.h"
#include "core/posting/DocumentLifecycle.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using platform::Row;

namespace {

class AgeingAllocationTest : public test::AgeingTest {
protected:
    AgeingSaveResult save(const AgeingVoucher &v) {
        return saveAgeingVoucher(company(), year, v, {5});
    }
    // Sorted by SLNO, because the tests address the lines by position.
    std::vector<Row> lines(int vrtype, qint64 vrno) {
        return company().rows(QStringLiteral("SELECT * FROM QEL0013_2026 WHERE VRTYPE = ? AND "
                                             "VRNO = ? ORDER BY SLNO"),
                              {vrtype, vrno});
    }
    // Everything a receipt can change, as one comparable text.
    std::string state() {
        // Each query has a fixed order so that equal contents give equal text. Ledger lines and
        // counters are left out, so tests that compare states check the ledger separately.
        return dump({"SELECT VRNO, VRTYPE, AMOUNT, BALANCE, AGAINST, ASSIGN FROM TACR ORDER BY "
                     "VRTYPE, VRNO, AGAINST",
                     "SELECT TRANID, SRECURING FROM BillDetails ORDER BY TRANID",
                     "SELECT INVOICENO, BALANCE FROM Invoice ORDER BY INVOICENO",
                     "SELECT FOLDERNO, ALREADYPAID, Receipt FROM FolderMaster ORDER BY FOLDERNO",
                     "SELECT AGEBNO, AGEAMT, TRANID FROM QEL0024 ORDER BY TRANID"});
    }
};

// The simplest receipt: 250 in cash with nothing allocated.
TEST_F(AgeingAllocationTest, CashReceiptWritesTwoMarkedLinesAndThePartyLineBesideTheControl) {
    TARVIK_REQUIRE_DATABASE();
    // This counter holds the next number to give out: the receipt takes 7 and leaves 8.
    setCounter("NRECTNO", 7);
    const AgeingSaveResult r = save(cashReceipt("250"));
    // Without a posted voucher the reads below would have nothing to look at, so the test stops
    // here.
    ASSERT_TRUE(r.posted);
    EXPECT_EQ(r.vrno, 7);
    EXPECT_EQ(counter("NRECTNO"), 8);
    const auto l = lines(1, 7);
    ASSERT_EQ(l.size(), 2u);
    // Cash, account 1, is debited first; the customers' control account 2 of group 21 is credited
    // second.
    EXPECT_EQ(l[0].integer("SLNO"), 1);
    EXPECT_EQ(l[0].integer("NACCODE"), 1);
    EXPECT_EQ(l[0].money("DRAMT"), m("250"));
    EXPECT_EQ(l[1].integer("SLNO"), 2);
    EXPECT_EQ(l[1].integer("NACCODE"), 2);
    EXPECT_EQ(l[1].integer("ACGRPCODE"), 21);
    EXPECT_EQ(l[1].money("CRAMT"), m("250"));
    for (const Row &line : l) {
        EXPECT_EQ(line.text("NARR"), "Ageing as Cash Receipts");
        EXPECT_EQ(line.text("AGEINGTRAN"), "T");
        EXPECT_EQ(line.money("CRNCYAMT"), m("0"));
    }
    const auto p = company().rows(QStringLiteral("SELECT * FROM QEL0023_2026 WHERE VRTYPE = 1"));
    ASSERT_EQ(p.size(), 1u);
    // The party line has SLNO 2, the same as the control line it details, so the two can be
    // matched.
    EXPECT_EQ(p[0].integer("SLNO"), 2);
    EXPECT_EQ(p[0].money("CRAMT"), m("250"));
    EXPECT_EQ(p[0].text("AGEINGTRAN"), "T");
    // Nothing allocated: the whole amount stays open against the receipt's own number, and the
    // customer's folder named by the reference is paid.
    const auto own = company().row(QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 1"));
    // Asserted before `own` is dereferenced. A customer's receipt is stored negative, the opposite
    // sign to the invoices it can pay.
    ASSERT_TRUE(own);
    EXPECT_EQ(own->money("AMOUNT"), m("-250"));
    EXPECT_EQ(own->money("BALANCE"), m("-250"));
    EXPECT_EQ(own->integer("AGAINST"), 7);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = 'F1'")),
              m("250"));
    EXPECT_EQ(count(QStringLiteral("Message"), QStringLiteral("ACTIONID = 5 AND FOLDERNO = 'F1'")),
              1);
    for (qint64 a : {1, 2})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

// A cash payment of 80 that covers the supplier's one open bill exactly.
TEST_F(AgeingAllocationTest, CashPaymentCreditsCashOnSlnoTwoWithCurrencyAmountOne) {
    TARVIK_REQUIRE_DATABASE();
    AgeingVoucher v;
    v.vrtype = CashPayment;
    v.method = PayMethod::Cash;
    v.kind = PartyKind::Supplier;
    v.date = QDate(2026, 6, 2);
    v.prtycode = QString::number(Supplier);
    v.amount = QStringLiteral("80");
    // The rows come from openItems as in the window, so they already carry the keys the save
    // needs; just the allocation is filled in by hand.
    v.rows = openItems(company(), AgeingSide::Payment, PartyKind::Supplier, Supplier);
    ASSERT_EQ(v.rows.size(), 1u);
    EXPECT_EQ(v.rows[0].invNo, "S-77");
    EXPECT_EQ(v.rows[0].balance, "80.00"); // shown positive
    v.rows[0].alloc = QStringLiteral("80");
    // The total is kept in a field of its own next to the rows, so it has to be set to match their
    // allocations.
    v.billsTotal = QStringLiteral("80.00");
    const AgeingSaveResult r = save(v);
    ASSERT_TRUE(r.posted);
    const auto l = lines(2, r.vrno);
    ASSERT_EQ(l.size(), 2u);
    // The supplier's control account 3 is debited on SLNO 1 and cash is credited on SLNO 2, the
    // reverse of a receipt.
    EXPECT_EQ(l[0].integer("SLNO"), 1);
    EXPECT_EQ(l[0].integer("NACCODE"), 3);
    EXPECT_EQ(l[0].integer("ACGRPCODE"), 16);
    EXPECT_EQ(l[0].money("DRAMT"), m("80"));
    EXPECT_EQ(l[1].integer("SLNO"), 2);
    EXPECT_EQ(l[1].integer("NACCODE"), 1);
    EXPECT_EQ(l[1].money("CRAMT"), m("80"));
    for (const Row &line : l) {
        EXPECT_EQ(line.text("NARR"), "Ageing As Cash Payment");
        // A cash payment stores 1 here, where the cash receipt stores 0.
        EXPECT_EQ(line.money("CRNCYAMT"), m("1"));
    }
    // The bill stood at -80, and the payment of 80 brings it to 0.
    EXPECT_EQ(balanceOf("TACP", 701, 12), m("0"));
    const auto own = company().rows(QStringLiteral("SELECT * FROM TACP WHERE VRTYPE = 2"));
    ASSERT_EQ(own.size(), 1u); // fully allocated: no rest
    EXPECT_EQ(own[0].money("AMOUNT"), m("80"));
    EXPECT_EQ(own[0].money("BALANCE"), m("0"));
    // The payment's item names the bill it paid by number and type, where an unallocated one would
    // name its own number.
    EXPECT_EQ(own[0].integer("AGAINST"), 701);
    EXPECT_EQ(own[0].integer("AVRTYPE"), 12);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = 'F2'")),
              m("0")); // a payment moves no folder
    expectRunningRow(core::PartyLedger, Supplier);
    test::expectBooksAgree(company(), year);
}

// Of 100 received, 60 goes to invoice 501 and 30 to invoice 502, and 10 stays open.
TEST_F(AgeingAllocationTest, ReceiptAllocatedInPartKeepsTheRestOpenAndLowersEachInvoice) {
    TARVIK_REQUIRE_DATABASE();
    const AgeingSaveResult r = save(cashReceipt("100", {"60", "30"}));
    ASSERT_TRUE(r.posted);
    const auto alloc = company().rows(QStringLiteral("SELECT * FROM QEL0024 ORDER BY TRANID"));
    // One allocation row per paid invoice. It links the invoice's TRANID with the receipt through
    // AGEBNO and AGEVRTYPE, so a later reversal can find what to give back.
    ASSERT_EQ(alloc.size(), 2u);
    EXPECT_EQ(alloc[0].integer("TRANID"), 9001);
    EXPECT_EQ(alloc[0].money("AGEAMT"), m("60"));
    EXPECT_EQ(alloc[0].integer("AGEAINST"), 501);
    EXPECT_EQ(alloc[0].text("BNO"), "501");
    EXPECT_EQ(alloc[0].integer("AGEBNO"), r.vrno);
    EXPECT_EQ(alloc[0].integer("AGEVRTYPE"), 1);
    EXPECT_EQ(alloc[1].integer("TRANID"), 9002);

    // Sorted by AMOUNT, which puts the negative amounts in the order -60, -30, -10.
    const auto own =
        company().rows(QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 1 ORDER BY AMOUNT"));
    // Two items closed against the invoices and one for the rest: 60 + 30 + 10 = 100. The rest is
    // held against the receipt's own number.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].money("AMOUNT"), m("-60"));
    EXPECT_EQ(own[0].money("BALANCE"), m("0"));
    EXPECT_EQ(own[0].integer("AGAINST"), 501);
    EXPECT_EQ(own[0].integer("AVRTYPE"), 10);
    EXPECT_EQ(own[0].text("AYEARID"), "2026");
    EXPECT_EQ(own[1].money("AMOUNT"), m("-30"));
    EXPECT_EQ(own[1].integer("AGAINST"), 502);
    EXPECT_EQ(own[2].money("AMOUNT"), m("-10"));
    EXPECT_EQ(own[2].money("BALANCE"), m("-10"));
    EXPECT_EQ(own[2].integer("AGAINST"), r.vrno);

    // Invoice 501 drops from 200 to 140 and invoice 502 from 150 to 120.
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("140"));
    EXPECT_EQ(balanceOf("TACR", 502, 10), m("120"));
    // An invoice's open amount is kept in TACR, BillDetails and Invoice at once, so the save has
    // to lower it in all three places.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT SRECURING FROM BillDetails WHERE TRANID = 9001")),
              m("140"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT BALANCE FROM Invoice WHERE INVOICENO = '502'")),
              m("120"));
    EXPECT_EQ(AgeingAllocation::RecurringBalance(company(), 9002, QStringLiteral("2026")),
              m("120"));
    // Paid 60 and 30 on its invoices and the rest 10 on the reference: 100 in all.
    const auto folder = company().row(QStringLiteral("SELECT * FROM FolderMaster WHERE FOLDERNO = "
                                                     "'F1'"));
    EXPECT_EQ(folder->money("ALREADYPAID"), m("100"));
    EXPECT_EQ(folder->text("Receipt"), "Partial");
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

// Saving a recalled receipt takes the old version back before it posts the new one. The test
// proves this by comparing with a company in which just the second version was ever saved.
TEST_F(AgeingAllocationTest, SavingARecalledReceiptAgainLeavesOnlyItsNewVersion) {
    TARVIK_REQUIRE_DATABASE();
    // The state with no receipt at all, which the reversal has to restore.
    const std::string before = state();
    AgeingVoucher first = cashReceipt("100", {"60", "30"});
    const AgeingSaveResult r = save(first);
    ASSERT_TRUE(r.posted);

    // The same receipt recalled and allocated otherwise, in a fresh company for comparison.
    AgeingVoucher second = cashReceipt("100", {"", "100"});
    // `recalled` with the old number makes this save replace the stored receipt instead of taking
    // a new number.
    second.recalled = true;
    second.number = QString::number(r.vrno);
    // The grid shows the items as they stand now; the allocation reads only its own columns.
    ASSERT_TRUE(save(second).posted);
    // Kept for the comparison at the end. The two ledger counts show one voucher's lines, not
    // those of both versions.
    const std::string resaved = state();
    EXPECT_EQ(ownRows(QStringLiteral("QEL0013_2026")), 2);
    EXPECT_EQ(ownRows(QStringLiteral("QEL0023_2026")), 1);

    // Undoes the receipt in the second version, which clears the way for posting it from scratch.
    VoucherReversal::reverse(company(), year, CashReceipt, r.vrno);
    EXPECT_EQ(state(), before) << "reversal leaves nothing of the receipt";
    expectRunningRow(core::PartyLedger, Customer);
    // Recalled before it went, it is not posted again ...
    AgeingVoucher only = cashReceipt("100", {"", "100"});
    only.recalled = true;
    only.number = QString::number(r.vrno);
    // The number no longer exists, so the save throws instead of bringing a removed receipt back,
    // and it changes nothing on the way.
    EXPECT_THROW(save(only), core::DocumentGoneError);
    EXPECT_EQ(state(), before);
    // ... but a new receipt of its number is.
    setCounter("NRECTNO", r.vrno);
    // With the counter set back, the new receipt takes the same number. The state texts contain
    // that number, so under another one they would differ.
    only.recalled = false;
    ASSERT_TRUE(save(only).posted);
    // Equal texts mean nothing of the first 60 and 30 survived: invoice 501 is back at 200, and
    // invoice 502 stands at 150 - 100 = 50.
    EXPECT_EQ(state(), resaved);
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    EXPECT_EQ(balanceOf("TACR", 502, 10), m("50"));
    for (qint64 a : {1, 2})
        expectRunningRow(core::NominalLedger, a);
    test::expectBooksAgree(company(), year);
}

// Posting and allocation succeed or fail together. The voucher has a valid allocation of 60, so it
// is the date alone that stops it.
TEST_F(AgeingAllocationTest, AFailingPostingWritesNoAllocation) {
    TARVIK_REQUIRE_DATABASE();
    AgeingVoucher v = cashReceipt("100", {"60"});
    v.date = QDate(2025, 1, 1); // outside the open year: the posting refuses
    EXPECT_THROW(save(v), platform::UserError);
    // The allocation table, the invoice's balance and the folder are each checked, since a save
    // that got partway could have touched any of them.
    EXPECT_EQ(count(QStringLiteral("QEL0024")), 0);
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = 'F1'")),
              m("0"));
    test::expectBooksAgree(company(), year);
}

// A voucher that no posting routine takes is reported as not posted and raises no error, so
// callers have to look at `posted`.
TEST_F(AgeingAllocationTest, AMethodWithoutPostingWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    AgeingVoucher v = cashReceipt("100", {"60"});
    v.vrtype = BankReceipt; // the window's type no longer matches the Cash option
    EXPECT_FALSE(save(v).posted);
    v.method = PayMethod::Bank; // no bank posting plugged in
    auto &bank = AgeingPosters::instance().bank;
    // The posters are shared by the whole process, so the bank poster is taken out for one save
    // and put back right after it. EXPECT is used in between because a failed ASSERT would return
    // before the poster is restored.
    const auto plugged = std::exchange(bank, nullptr);
    EXPECT_FALSE(save(v).posted);
    bank = plugged;
    // Neither attempt left an allocation or a ledger line.
    EXPECT_EQ(count(QStringLiteral("QEL0024")), 0);
    EXPECT_EQ(ownRows(QStringLiteral("QEL0013_2026")), 0);
}

// A folder takes a payment when it exists and belongs to the party; otherwise `move` returns false
// and changes nothing.
TEST_F(AgeingAllocationTest, FolderMovesOnlyForAnExistingFolderOfTheParty) {
    TARVIK_REQUIRE_DATABASE();
    // The three cases are the customer's own folder, the same folder with a party it doesn't
    // belong to, and a folder that doesn't exist.
    struct Case {
        const char *folder;
        qint64 party;
        bool moves;
    } cases[] = {{"F1", Customer, true}, {"F1", Supplier, false}, {"F9", Customer, false}};
    for (const Case &c : cases)
        EXPECT_EQ(FolderPayments::move(company(), QString::fromLatin1(c.folder), c.party, m("5")),
                  c.moves)
            << c.folder << " " << c.party;
    const auto f = company().row(QStringLiteral("SELECT * FROM FolderMaster WHERE FOLDERNO = "
                                                "'F1'"));
    // Just the first of the three moves of 5 counted.
    EXPECT_EQ(f->money("ALREADYPAID"), m("5"));
    EXPECT_EQ(f->text("Receipt"), "Partial"); // 5 paid of its invoices' 350
}

// Which items are offered depends on the sign of the open balance, the party's kind and, when
// given, the folder.
TEST_F(AgeingAllocationTest, OpenItemsBySideKindAndFolder) {
    TARVIK_REQUIRE_DATABASE();
    // An invoice of another folder, a paid one and a credit of the customer.
    invoice(503, 9003, "40", "F7");
    // A balance of 0 takes invoice 502 off the list, though its row is still there.
    company().exec(QStringLiteral("UPDATE TACR SET BALANCE = 0 WHERE VRNO = 502"));
    company().exec(QStringLiteral(
        "INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, AGAINST, "
        "BALANCE, "
        "YEARID, ASSIGN) VALUES ('2026-05-09', 1, 9, 1, 100, 2, -25, 9, -25, '2026', 'F1')"));
    // The credit of -25 is missing here, because a receipt can settle just what the customer owes.
    const auto all = openItems(company(), AgeingSide::Receipt, PartyKind::Customer, Customer);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].invNo, "501");
    EXPECT_EQ(all[0].invDate, "02/May/2026");
    EXPECT_EQ(all[0].net, "200.00");
    EXPECT_EQ(all[0].tranId, "9001"); // the document, through its bill
    EXPECT_EQ(all[0].vrType, "10");
    EXPECT_EQ(all[0].yearId, "2026");
    EXPECT_EQ(all[1].invNo, "503");
    // The folder narrows the list to invoice 501: 503 belongs to F7 and 502 is paid.
    const auto folder =
        openItems(company(), AgeingSide::Receipt, PartyKind::Customer, Customer, "F1");
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].invNo, "501");
    // The payment side offers the credit of -25, shown as 25.00. It has no bill, so its own number
    // 9 serves as the key.
    const auto credits = openItems(company(), AgeingSide::Payment, PartyKind::Customer, Customer);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].balance, "25.00");
    EXPECT_EQ(credits[0].tranId, "9");
    // The supplier's open bill has a negative balance, so it is an item for a payment and not for
    // a receipt.
    EXPECT_TRUE(openItems(company(), AgeingSide::Receipt, PartyKind::Supplier, Supplier).empty());
}

// A refund from a supplier: the receipt of 60 is set against an earlier payment of 60, not against
// a bill.
TEST_F(AgeingAllocationTest, SupplierReceiptAllocatedToTheSuppliersOwnPaymentSettlesIt) {
    TARVIK_REQUIRE_DATABASE();
    // The payment is open at +60 against its own number 900, the form an unallocated payment
    // takes.
    postItem(Supplier, 900, CashPayment, "60", QDate(2026, 5, 20), 900, "P-900");
    AgeingVoucher v;
    v.vrtype = CashReceipt;
    v.method = PayMethod::Cash;
    v.kind = PartyKind::Supplier;
    v.date = QDate(2026, 6, 3);
    v.name = QStringLiteral("Sky Lines");
    v.prtycode = QString::number(Supplier);
    v.amount = QStringLiteral("60");
    v.rows = openItems(company(), AgeingSide::Receipt, PartyKind::Supplier, Supplier);
    ASSERT_EQ(v.rows.size(), 1u);
    EXPECT_EQ(v.rows[0].invNo, "900"); // keyed by its own number: a payment has no bill
    EXPECT_EQ(v.rows[0].tranId, "900");
    v.rows[0].alloc = QStringLiteral("60");
    v.billsTotal = QStringLiteral("60.00");

    // A row that cannot be keyed is refused whole.
    AgeingVoucher keyless = v;
    // TRANID is the key by which an allocation finds its item. An allocated row without one makes
    // the whole save throw, before any ledger line is written.
    keyless.rows[0].tranId.clear();
    EXPECT_THROW(save(keyless), platform::UserError);
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026"), QStringLiteral("VRTYPE = 1")), 0);

    const AgeingSaveResult r = save(v);
    ASSERT_TRUE(r.posted);
    // The payment's 60 and the receipt's -60 close each other, and the receipt's item points to
    // 900.
    EXPECT_EQ(balanceOf("TACP", 900, CashPayment), m("0"));
    const auto own = company().rows(QStringLiteral("SELECT * FROM TACP WHERE VRTYPE = 1"));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].money("AMOUNT"), m("-60"));
    EXPECT_EQ(own[0].money("BALANCE"), m("0"));
    EXPECT_EQ(own[0].integer("AGAINST"), 900);
    // The receipt is booked on the supplier's party ledger, although receipts usually come from
    // customers.
    EXPECT_EQ(count(QStringLiteral("QEL0023_2026"), QStringLiteral("VRTYPE = 1 AND PRTYCODE = ?"),
                    {Supplier}),
              1);
    // The bill 701 is untouched by an allocation that shares no number with it.
    EXPECT_EQ(balanceOf("TACP", 701, 12), m("-80"));
    expectRunningRow(core::PartyLedger, Supplier);
    test::expectBooksAgree(company(), year);
}

// The label is debit less credit: 500 - 200 gives 300.00 [Dr] and 200 - 500 gives -300.00 [Cr].
// The minus sign stays beside the [Cr], and a balance of exactly 0 counts as [Cr].
TEST(AgeingRules, BalanceLabel) {
    using platform::Money;
    struct Case {
        const char *dr, *cr, *label;
    } cases[] = {{"500", "200", "Current Balance : 300.00 [Dr] "},
                 {"200", "500", "Current Balance : -300.00 [Cr] "},
                 {"200", "200", "Current Balance : 0.00 [Cr] "}};
    for (const Case &c : cases)
        EXPECT_EQ(balanceLabel(Money::parse(QString::fromLatin1(c.dr)),
                               Money::parse(QString::fromLatin1(c.cr))),
                  QString::fromLatin1(c.label));
}

// A voucher may allocate up to its amount. 60 + 40.01 = 100.01 is refused for an amount of 100,
// while 60 + 40 passes without a question. Less than the amount makes the window ask, but an
// amount of 0 with no rows has nothing left to ask about.
TEST(AgeingRules, AllocationLimitAndUnallocatedQuestion) {
    struct Case {
        const char *amount;
        std::vector<const char *> allocations;
        const char *refusal;
        bool asks;
    } cases[] = {{"100", {"60", "40.01"}, "You cannot allocate more than receipt", false},
                 {"100", {"60", "40"}, "", false},
                 {"100", {"60"}, "", true},
                 {"100", {}, "", true},
                 {"0", {}, "", false}};
    for (const Case &c : cases) {
        AgeingVoucher v;
        v.vrtype = CashReceipt;
        v.amount = QString::fromLatin1(c.amount);
        for (const char *a : c.allocations)
            v.rows.push_back({.alloc = QString::fromLatin1(a)});
        // Built from the rows with two decimals, so that the total and the allocations agree as
        // they do for a voucher from the window.
        v.billsTotal = allocatedTotal(v.rows).toString(2);
        const auto refusal = checkAllocationLimit(v);
        EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromLatin1(c.refusal))
            << c.amount;
        // The question about a rest is tested just for vouchers that passed the limit, since a
        // refused one never gets that far.
        if (refusal)
            EXPECT_EQ(refusal->control, "txtAmount");
        else
            EXPECT_EQ(leavesUnallocated(v), c.asks) << c.amount << " " << c.allocations.size();
    }
}

// The checks run in a fixed order and stop at the first failure. From case to case one more field
// is filled, so the next check in line is the one that answers. A bank name without its codes
// counts as invalid, and a ctrlId of 0 means the cheque account isn't set, worded differently for
// type 3 and type 4. Methods 1 and 2 use a reference and date of their own in place of the
// cheque's.
TEST(AgeingRules, BankDetailsInOrder) {
    struct Case {
        int vrtype;
        BankDetails bank;
        const char *message;
        const char *control;
    } cases[] = {
        {3, {}, "Bank  should not be empty", "txtBank"},
        {3, {.bank = "B"}, "Invalid bank, Please verify", "txtBank"},
        {3,
         {.bank = "B", .ctrlId = "0", .grpId = "9", .naccode = "60"},
         "Cheque no should not be empty",
         "txtChqNo"},
        {3,
         {.bank = "B",
          .ctrlId = "0",
          .grpId = "9",
          .naccode = "60",
          .chequeNo = "1",
          .chequeDate = "x"},
         "Invalid date",
         "dtpChkDate"},
        {3,
         {.bank = "B",
          .ctrlId = "0",
          .grpId = "9",
          .naccode = "60",
          .chequeNo = "1",
          .chequeDate = "01/Jun/2026"},
         "Cheque Received A/c not set for this bank",
         ""},
        {4,
         {.bank = "B",
          .ctrlId = "0",
          .grpId = "9",
          .naccode = "60",
          .chequeNo = "1",
          .chequeDate = "01/Jun/2026"},
         "Cheque Paid A/c not set for this bank",
         ""},
        {3,
         {.bank = "B",
          .ctrlId = "61",
          .grpId = "9",
          .naccode = "60",
          .chequeNo = "1",
          .chequeDate = "01/Jun/2026"},
         "Drawn Bank  should not be empty",
         "txtDrnBank"},
        {4,
         {.bank = "B",
          .ctrlId = "61",
          .grpId = "9",
          .naccode = "60",
          .method = 1,
          .ncDate = "01/Jun/2026"},
         "Reference should not be empty",
         "txtNCRef"},
        {4,
         {.bank = "B", .ctrlId = "61", .grpId = "9", .naccode = "60", .method = 1, .ncRef = "R"},
         "Invalid date",
         "dtpNCDate"},
        {4,
         {.bank = "B",
          .ctrlId = "61",
          .grpId = "9",
          .naccode = "60",
          .method = 2,
          .ncRef = "R",
          .ncDate = "01/Jun/2026"},
         "",
         ""},
    };
    for (const Case &c : cases) {
        AgeingVoucher v;
        v.vrtype = c.vrtype;
        v.bankDetails = c.bank;
        // No result means the details pass. It is turned into empty texts, so the passing case
        // fits the same table as the refusals.
        const auto r = checkBankDetails(v);
        EXPECT_EQ(r ? r->message : QString(), QString::fromLatin1(c.message)) << c.message;
        EXPECT_EQ(r ? r->control : QString(), QString::fromLatin1(c.control)) << c.message;
    }
}

// The control to go back to depends on the voucher type: types 1 and 3 use the receipt boxes,
// types 2, 4 and 51 the ones ending in Pay. The messages differ by type even in a capital letter,
// so the exact text is compared.
TEST(AgeingRules, VoucherBoxesByType) {
    struct Case {
        int vrtype;
        const char *number, *name, *party, *amount;
        // `counter` is filled when the voucher number is missing, and names the counter for that
        // type: NBNKRECTNO for 3 and CREDITPAYNO for 51. For the other refusals it stays empty.
        const char *message, *control, *counter;
    } cases[] = {
        {3, "", "A", "1", "5", "Voucher no should not be empty", "txtVouNo", "NBNKRECTNO"},
        {1, "4", "", "1", "5", "Name should not be empty", "txtAcCode", ""},
        {1, "4", "A", "", "5", "Invalid name selected", "txtAcCode", ""},
        {2, "4", "A", "", "5", "Invalid Name selected", "txtNamePay", ""},
        {51, "4", "A", "", "5", "Invalid Name selected", "txtAcCodePay", ""},
        {4, "4", "A", "1", "", "Amount should not be empty", "txtAmountPay", ""},
        {51, "", "A", "1", "5", "Voucher no should not be empty", "txtVNoPay", "CREDITPAYNO"},
        {1, "4", "A", "1", "5", "", "", ""},
    };
    for (const Case &c : cases) {
        AgeingVoucher v;
        v.vrtype = c.vrtype;
        v.number = QString::fromLatin1(c.number);
        v.name = QString::fromLatin1(c.name);
        v.prtycode = QString::fromLatin1(c.party);
        v.amount = QString::fromLatin1(c.amount);
        // The result wraps the refusal together with the counter name, and is absent when the
        // boxes are in order, as in the last case.
        const auto r = checkVoucherBoxes(v);
        EXPECT_EQ(r ? r->refusal.message : QString(), QString::fromLatin1(c.message));
        EXPECT_EQ(r ? r->refusal.control : QString(), QString::fromLatin1(c.control));
        EXPECT_EQ(r ? r->counter : QString(), QString::fromLatin1(c.counter));
    }
}

} // namespace
