/*
 * Drives cash receipts and payments through validation, save, edit and recall, then compares the
 * stored rows and the refusal messages with expected values. An entry is built with `receipt()`,
 * changed where a case needs it, and handed to a save or update function; the number that comes
 * back is the key for reading the ledger, party and open-item tables. Receipts and payments share
 * this entry builder, and the function called decides which side is debited. Refusals are checked
 * twice over: by the error raised, and by counters, row counts or running rows that must not have
 * moved.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/AccountCandidates.h"
#include "accounts/cashbank/CashVoucher.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using platform::Row;

namespace {

class CashVoucherTest : public test::CashbankTest {
protected:
    // Reads one voucher's ledger lines in a fixed order, so tests can address them by index. The
    // cash line and the first account line share SLNO 1, so NACCODE breaks the tie: cash is
    // account 1 and sorts ahead of control accounts 2 and 3. The type is part of the key as well
    // as the number, since receipts are read as type 1 and payments as type 2.
    std::vector<Row> lines(int vrtype, qint64 vrno) {
        return company().rows("SELECT * FROM QEL0013_2026 WHERE VRTYPE = ? AND VRNO = ? ORDER BY "
                              "SLNO, NACCODE",
                              {vrtype, vrno});
    }
};

TEST_F(CashVoucherTest, CustomerReceiptWritesCashLineAccountLinesPartyLineAndOpenItem) {
    TARVIK_REQUIRE_DATABASE();
    // Fixing the counter makes the drawn number predictable: the save must return 7 and leave 8
    // for the next receipt.
    setCounter("NRECTNO", 7);
    const qint64 no = SaveReceiptTransaction(company(), year,
                                             receipt({party(Customer, 2, "100.00", "on account"),
                                                      account(Sales, "50.00", "it's sales")}));
    EXPECT_EQ(no, 7);
    EXPECT_EQ(counter("NRECTNO"), 8);

    const auto l = lines(1, 7);
    // An assertion that stops the test is needed here, because the indexing below would run past
    // the end of a shorter vector.
    ASSERT_EQ(l.size(), 3u);
    // SLNO 1 twice: the cash line and the first account line.
    EXPECT_EQ(l[0].integer("SLNO"), 1);
    EXPECT_EQ(l[0].integer("NACCODE"), 1);
    EXPECT_EQ(l[0].integer("ACGRPCODE"), 19);
    // One cash line carries the whole voucher, 100.00 + 50.00 = 150, and balances the two credits
    // that follow.
    EXPECT_EQ(l[0].money("DRAMT"), m("150"));
    EXPECT_EQ(l[0].text("NARR"), "Cash Receipt");
    EXPECT_EQ(l[1].integer("SLNO"), 1);
    EXPECT_EQ(l[1].integer("NACCODE"), 2);
    EXPECT_EQ(l[1].money("CRAMT"), m("100"));
    EXPECT_EQ(l[2].integer("SLNO"), 2);
    EXPECT_EQ(l[2].integer("NACCODE"), Sales);
    EXPECT_EQ(l[2].money("CRAMT"), m("50"));
    EXPECT_EQ(l[2].text("NARR"), "it's sales");
    // The reference and the currency code are repeated on all three lines, not just on the cash
    // line.
    for (const Row &r : l) {
        EXPECT_EQ(r.text("VRREF"), "R-1");
        EXPECT_EQ(r.integer("CRNCYCODE"), 0);
    }

    // Only the customer row produces a party line; the sales row stays in the nominal ledger, so
    // one row is expected for a voucher with two entry rows.
    const auto p = company().rows("SELECT * FROM QEL0023_2026");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].integer("SLNO"), 1);
    EXPECT_EQ(p[0].integer("PRTYCODE"), Customer);
    EXPECT_EQ(p[0].money("CRAMT"), m("100"));

    const auto item = company().row("SELECT * FROM TACR WHERE VRNO = 7 AND VRTYPE = 1");
    ASSERT_TRUE(item);
    // Money received from a customer is stored as a negative item, and the balance starts out
    // equal to the amount. The supplier payment in the next test gives a positive item instead.
    EXPECT_EQ(item->money("AMOUNT"), m("-100"));
    EXPECT_EQ(item->money("BALANCE"), m("-100"));
    EXPECT_EQ(item->integer("AGAINST"), 0);
    EXPECT_EQ(item->integer("SLNO"), 1);
    EXPECT_EQ(count("TACP"), 0);

    // Each account the voucher touched is checked, cash and control account included, since a save
    // has to move all of their running rows together.
    for (qint64 a : {qint64(1), qint64(2), Sales})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

TEST_F(CashVoucherTest, PaymentDebitsTheRowsAndCreditsCashAndRefusesANegativeRow) {
    TARVIK_REQUIRE_DATABASE();
    CashVoucherEntry e = receipt({party(Supplier, 3, "80"), account(Sales, "30", "  refund  ")},
                                 QStringLiteral("Supplier"));
    // The same kind of entry now goes through the payment function, so the sides swap: cash is
    // credited 80 + 30 = 110 and the two rows are debited.
    const qint64 no = SavePaymentTransaction(company(), year, e);
    const auto l = lines(2, no);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].money("CRAMT"), m("110"));
    EXPECT_EQ(l[0].text("NARR"), "Cash Payment");
    EXPECT_EQ(l[1].money("DRAMT"), m("80"));
    EXPECT_EQ(l[2].money("DRAMT"), m("30"));
    EXPECT_EQ(l[2].text("NARR"), "refund"); // a payment's nominal narration is trimmed
    const auto item = company().row("SELECT AMOUNT FROM TACP WHERE VRTYPE = 2");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money("AMOUNT"), m("80"));
    // A row that would pay the other way is refused before a number is drawn.
    e.rows[1].amount = QStringLiteral("-30");
    EXPECT_THROW(SavePaymentTransaction(company(), year, e), platform::UserError);
    // These three lines belong to the first payment; a refused save that had written anything
    // would raise the count.
    EXPECT_EQ(count("QEL0013_2026"), 3);
    test::expectBooksAgree(company(), year);
}

// In Nominal mode both kinds are offered: each party's item goes to its own kind's table.
TEST_F(CashVoucherTest, NominalModeWritesEachPartysItemToItsOwnKind) {
    TARVIK_REQUIRE_DATABASE();
    // The voucher type and the party kind are crossed to show that the table follows the party
    // alone: a customer's item lands in TACR and a supplier's in TACP, whether money came in or
    // went out. Each party is paired with its control account, 2 or 3.
    const struct {
        int vrtype;
        qint64 party, control;
        const char *table;
    } cases[] = {{CashReceipt, Customer, 2, "TACR"},
                 {CashReceipt, Supplier, 3, "TACP"},
                 {CashPayment, Customer, 2, "TACR"},
                 {CashPayment, Supplier, 3, "TACP"}};
    for (const auto &c : cases) {
        CashVoucherEntry e = receipt({party(c.party, c.control, "10")}, QStringLiteral("Nominal"));
        const qint64 no = c.vrtype == CashReceipt ? SaveReceiptTransaction(company(), year, e)
                                                  : SavePaymentTransaction(company(), year, e);
        EXPECT_EQ(count(QString::fromLatin1(c.table), "VRNO = ? AND VRTYPE = ? AND PRTYCODE = ?",
                        {no, c.vrtype, c.party}),
                  1)
            << c.vrtype << " " << c.party;
    }
    test::expectBooksAgree(company(), year);
}

TEST_F(CashVoucherTest, ValidationRefusesInOrderAndNamesTheCell) {
    // Each case gets past the checks that come before the one it tests. The second has a number,
    // but 5 and -5 add up to zero, so the voucher as a whole is refused and no cell is named (-1,
    // -1). The last has a total of 5, so it reaches the check on its zero first row. Rows are
    // reported from 1, which is why the second row of the third case gives 2.
    const struct {
        const char *number;
        std::vector<CashRow> rows;
        const char *message;
        int row, col;
    } cases[] = {
        {"", {account(Sales, "5")}, "Please Specify the Voucher Number", -1, -1},
        {"3",
         {account(Sales, "5"), account(Sales, "-5")},
         "Invalid Cash Receipt please check ",
         -1,
         -1},
        {"3",
         {account(Sales, "5"), {"", "", "", "", "7", "", "", "", "", "", ""}},
         "Please Specify the Account Name",
         2,
         1},
        {"3", {account(Sales, "0.00"), account(Sales, "5")}, "Please Specify the Amount", 1, 4},
    };
    for (const auto &c : cases) {
        CashVoucherEntry e = receipt(c.rows);
        e.number = QString::fromLatin1(c.number);
        const auto r = ReceiptValidation(e);
        ASSERT_TRUE(r) << c.message;
        EXPECT_EQ(r->message, QString::fromLatin1(c.message));
        EXPECT_EQ(r->row, c.row) << c.message;
        EXPECT_EQ(r->col, c.col) << c.message;
    }
    // An empty result means the entry is accepted.
    EXPECT_FALSE(ReceiptValidation(receipt({account(Sales, "5")})));
}

TEST_F(CashVoucherTest, EditReplacesTheVoucherUnderItsNumberAndLeavesOtherYearsItems) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = SaveReceiptTransaction(
        company(), year, receipt({party(Customer, 2, "100"), account(Sales, "50")}));
    // Taken after the first save, so that the edit can be shown to reuse its number instead of
    // drawing another.
    const qint64 next = counter("NRECTNO");
    // An item of another year under the same number and type stays.
    company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                   "BALANCE, YEARID) VALUES (?, 1, ?, 1, ?, 2, -5, -5, '2025')",
                   {QDate(2026, 1, 1), no, Customer});

    CashVoucherEntry again = receipt({party(Customer, 2, "100"), account(Sales, "50")});
    again.number = QString::number(no);
    // The number together with this flag marks the entry as a change to a stored voucher; the
    // contents are otherwise built afresh.
    again.recalled = true;
    EXPECT_EQ(UpdateTransaction(company(), year, again), no);
    EXPECT_EQ(counter("NRECTNO"), next);
    // Three lines, not six: the old ones are removed before the new ones are written.
    EXPECT_EQ(lines(1, no).size(), 3u);
    EXPECT_EQ(count("TACR", "YEARID = '2026'"), 1);
    EXPECT_EQ(count("TACR", "YEARID = '2025'"), 1);
    for (qint64 a : {qint64(1), qint64(2), Sales})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);

    // Party line changed to a nominal line: nothing of the old version is left.
    again.rows = {account(Sales, "150")};
    UpdateTransaction(company(), year, again);
    EXPECT_EQ(count("QEL0023_2026"), 0);
    EXPECT_EQ(count("TACR", "YEARID = '2026'"), 0);
    // Account 2 and the customer no longer appear in the voucher, yet their running rows must
    // still be brought up to date, because the edit took the old amounts away from them.
    expectRunningRow(core::NominalLedger, 2);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

TEST_F(CashVoucherTest, AFailedEditLeavesTheOldVoucherWhole) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = SaveReceiptTransaction(company(), year, receipt({party(Customer, 2, "100")}));
    CashVoucherEntry bad = receipt({party(Customer, 2, "60")});
    bad.number = QString::number(no);
    bad.recalled = true;
    bad.date = QDate(2030, 1, 1); // outside the year: refused after the old rows were removed
    // By this point the old rows are gone, so they survive only if the whole edit is undone as one
    // unit. Removing and rewriting in separate transactions would lose the voucher here.
    EXPECT_THROW(UpdateTransaction(company(), year, bad), platform::UserError);
    // The cash line and the party line of the first save are both back.
    EXPECT_EQ(lines(1, no).size(), 2u);
    EXPECT_EQ(count("QEL0023_2026"), 1);
    EXPECT_EQ(count("TACR"), 1);
    expectRunningRow(core::NominalLedger, 1);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

TEST_F(CashVoucherTest, RecallReadsRowsInOrderAndTellsPartyLinesByTheirPartyLine) {
    TARVIK_REQUIRE_DATABASE();
    // A customer whose control account is neither 2 nor 3 is still a party line.
    addAccount(40, 21, QStringLiteral("4000"), QStringLiteral("Agents control"));
    addParty(101, QStringLiteral("C101"), QStringLiteral("Agent"), 0, 40);
    CashVoucherEntry e = receipt({party(101, 40, "70", "agent"), account(Sales, "30", "sale")});
    // Set on the account row only, so the checks below would notice a value that was lost or that
    // came back on the wrong row.
    e.rows[1].taxCode = QStringLiteral("4");
    e.rows[1].cost1 = QStringLiteral("CC1");
    const qint64 no = SaveReceiptTransaction(company(), year, e);

    const auto v = DisplayDetails(company(), year, no, CashReceipt, false);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->vrno, no);
    EXPECT_EQ(v->ref, "R-1");
    EXPECT_EQ(v->date, QDate(2026, 6, 1));
    EXPECT_EQ(v->total, m("100"));
    EXPECT_FALSE(v->readOnly);
    // The ledger holds three lines, but recall gives back only the two entered rows; the cash line
    // shows up as the total of 100.
    ASSERT_EQ(v->rows.size(), 2u);
    const CashRow &p = v->rows[0];
    EXPECT_EQ(p.code, "C101");
    EXPECT_EQ(p.name, "Agent");
    // A party row carries three different codes: the user's code C101, the control account 40 it
    // posts to, and the party's own number 101. The group, 21, is that of the control account.
    EXPECT_EQ(p.naccode, "40");
    EXPECT_EQ(p.own, "101");
    EXPECT_EQ(p.group, "21");
    EXPECT_EQ(p.kind, "0002");
    // The amount was entered as 70 and comes back as text with two decimals.
    EXPECT_EQ(p.amount, "70.00");
    EXPECT_EQ(p.cost1, ""); // empty in the database: empty cell
    const CashRow &a = v->rows[1];
    EXPECT_EQ(a.code, "5001");
    EXPECT_EQ(a.kind, "0011");
    EXPECT_EQ(a.narr, "sale");
    EXPECT_EQ(a.taxCode, "4");
    EXPECT_EQ(a.cost1, "CC1");

    // The number exists, but only as a receipt. Looking it up as a payment, or looking up an
    // unused number, gives an empty result and not an error.
    EXPECT_FALSE(DisplayDetails(company(), year, no, CashPayment, false));
    EXPECT_FALSE(DisplayDetails(company(), year, no + 100, CashReceipt, false));
}

// A voucher of the receipts and payments window is shown read-only and never saved here.
TEST_F(CashVoucherTest, VouchersOfTheAllocationWindowAreRefused) {
    TARVIK_REQUIRE_DATABASE();
    // Two separate signs make a voucher read-only, and each is tried alone: a mark on the ledger
    // lines for this one, and a row in QEL0024 that names the number and type for the next.
    const qint64 marked =
        SaveReceiptTransaction(company(), year, receipt({party(Customer, 2, "10")}));
    company().exec("UPDATE QEL0013_2026 SET AGEINGTRAN = 'T' WHERE VRNO = ?", {marked});
    const qint64 allocated =
        SaveReceiptTransaction(company(), year, receipt({party(Customer, 2, "20")}));
    company().exec("INSERT INTO QEL0024 (AGEBNO, AGEVRTYPE, AGEAMT, YEARID) VALUES (?, 1, 20, "
                   "'2026')",
                   {allocated});
    for (qint64 no : {marked, allocated}) {
        const auto v = DisplayDetails(company(), year, no, CashReceipt, false);
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->readOnly);
        // This entry would be acceptable in itself, so the refusal can only come from the stored
        // voucher it would replace.
        CashVoucherEntry e = receipt({account(Sales, "5")});
        e.number = QString::number(no);
        e.recalled = true;
        try {
            UpdateTransaction(company(), year, e);
            ADD_FAILURE() << "saved " << no;
        } catch (const platform::UserError &error) {
            EXPECT_EQ(error.message(), allocationWindowMessage());
        }
        // The attempted entry has no party row, so a save that went through would bring this count
        // to 0.
        EXPECT_EQ(count("QEL0023_2026", "VRNO = ?", {no}), 1);
    }
}

TEST_F(CashVoucherTest, CandidatesMatchTheTypedPrefixOnlyAsWritten) {
    TARVIK_REQUIRE_DATABASE();
    // The codes contain _ and %, which are wildcards in an SQL LIKE pattern. If the typed text
    // reached the pattern unescaped, "1_" would also find 101 and 1%5.
    addParty(110, QStringLiteral("1_0"), QStringLiteral("Underscore"), 0, 2);
    addParty(111, QStringLiteral("101"), QStringLiteral("Hundred and one"), 0, 2);
    addParty(112, QStringLiteral("1%5"), QStringLiteral("Percent"), 0, 2);
    addParty(113, QStringLiteral("1_9"), QStringLiteral("Supplier"), 1, 3);
    addAccount(60, 13, QStringLiteral("1_7"), QStringLiteral("Fees"));
    // Turns the candidates into one sorted string of code:kind pairs, so the comparison does not
    // depend on the order of the result, and no match gives an empty string.
    auto codes = [&](const char *mode, const char *typed, bool accounts) {
        QStringList out;
        for (const AccountCandidate &c : AccountCandidates::find(
                 company(), QString::fromLatin1(mode), QString::fromLatin1(typed), false, accounts))
            out << c.userCode + QLatin1Char(':') + c.kind;
        out.sort();
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(codes("Customer", "1_", false), "1_0:0002");
    EXPECT_EQ(codes("Customer", "1%", false), "1%5:0002");
    // With accounts switched on, the nominal account 1_7 joins the party found by the same prefix.
    // Kind 0002 marks a party and 0011 a nominal account.
    EXPECT_EQ(codes("Customer", "1_", true), "1_0:0002 1_7:0011");
    EXPECT_EQ(codes("Supplier", "1_", false), "1_9:0002");
    // Nominal mode offers customers and suppliers together, but 1_7 still stays out because
    // accounts are switched off.
    EXPECT_EQ(codes("Nominal", "1_", false), "1_0:0002 1_9:0002");
    EXPECT_EQ(codes("Bank", "1", true), "");
}

} // namespace

namespace {

// A typed amount is read whole ("1,000.50" is 1000.50), text that is no amount is refused naming
// its row, and so is an amount beyond the largest the books keep exactly, before a number is
// drawn; an amount at that limit is saved and the books agree.
TEST_F(CashVoucherTest, TypedAmountsAreReadWholeAndHeldToTheExactLimit) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NRECTNO", 20);
    const qint64 grouped =
        SaveReceiptTransaction(company(), year, receipt({party(Customer, 2, "1,000.50")}));
    EXPECT_EQ(grouped, 20);
    // Both sides must hold the full amount; reading that stopped at the comma would have stored 1.
    EXPECT_EQ(lines(1, grouped)[0].money("DRAMT"), m("1000.50"));
    EXPECT_EQ(lines(1, grouped)[1].money("CRAMT"), m("1000.50"));

    // The third case is just over the limit for a single row. In the last, each row is acceptable
    // alone, but 99,999,999,999.99 + 0.01 makes 100,000,000,000, so the total is checked
    // separately, and against a limit with two decimals where a row's has four.
    const struct {
        std::vector<CashRow> rows;
        const char *message;
    } refused[] = {
        {{party(Customer, 2, "1e5")},
         "Row 1, Amount: \"1e5\" is not an amount. Nothing was saved."},
        {{party(Customer, 2, "123,456,789,012,345.67")},
         "Row 1, Amount: the amount 123,456,789,012,345.67 is larger than 99,999,999,999.9999, "
         "the largest amount the books keep exactly. Nothing was saved."},
        {{party(Customer, 2, "100,000,000,000.00")},
         "Row 1, Amount: the amount 100,000,000,000.00 is larger than 99,999,999,999.9999, the "
         "largest amount the books keep exactly. Nothing was saved."},
        {{party(Customer, 2, "99,999,999,999.99"), account(Sales, "0.01")},
         "Total: the amount 100000000000 is larger than 99,999,999,999.99, the largest amount the "
         "books keep exactly. Nothing was saved."},
    };
    for (const auto &c : refused) {
        const CashVoucherEntry e = receipt(c.rows);
        try {
            SaveReceiptTransaction(company(), year, e);
            ADD_FAILURE() << c.message << ": saved";
        } catch (const platform::UserError &error) {
            EXPECT_EQ(error.message().toStdString(), c.message);
        }
    }
    // The window's own check names the cell before it saves.
    const auto refusal = ReceiptValidation(receipt({party(Customer, 2, "1e5")}));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message.toStdString(),
              "Row 1, Amount: \"1e5\" is not an amount. Nothing was saved.");
    EXPECT_EQ(refusal->row, 1);
    EXPECT_EQ(refusal->col, 4);
    // Number 20 went to the first receipt; the four refused saves drew none, so the counter still
    // stands at 21.
    EXPECT_EQ(counter("NRECTNO"), 21);

    const qint64 atLimit =
        SaveReceiptTransaction(company(), year, receipt({party(Customer, 2, "99,999,999,999.99")}));
    EXPECT_EQ(lines(1, atLimit)[0].money("DRAMT"), m("99999999999.99"));
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

// A reference or narration longer than its column is refused naming its field before a number is
// drawn, the same on both back ends.
TEST_F(CashVoucherTest, TextsTooLongForTheirColumnsAreRefusedBeforeANumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NRECTNO", 30);
    const struct {
        const char *name;
        std::function<void(CashVoucherEntry &)> spoil;
        const char *message;
    } cases[] = {
        {"reference", [](CashVoucherEntry &e) { e.ref = QString(60, QLatin1Char('r')); },
         "Reference is too long: 60 characters where at most 50 are kept. Nothing was saved."},
        {"narration", [](CashVoucherEntry &e) { e.rows[1].narr = QString(300, QLatin1Char('n')); },
         "Line 3, Narration is too long: 300 characters where at most 255 are kept. Nothing was "
         "saved."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CashVoucherEntry e = receipt({party(Customer, 2, "10.00"), account(Sales, "5.00")});
        c.spoil(e);
        try {
            SaveReceiptTransaction(company(), year, e);
            ADD_FAILURE() << "saved";
        } catch (const platform::UserError &error) {
            EXPECT_EQ(error.message().toStdString(), c.message);
        }
    }
    EXPECT_EQ(counter("NRECTNO"), 30);
    // Looks under 30, the number the first save would have taken, to show that no ledger line was
    // left behind.
    EXPECT_TRUE(lines(1, 30).empty());
    test::expectBooksAgree(company(), year);
}

} // namespace
