/*
 * Checks what saving, saving again and reversing a bank receipt (type 3) or bank payment (type 4)
 * does to the ledgers, the open items and the cheque register. A cheque is posted through a
 * clearing account, other methods straight to the bank, and each voucher gets a register row with
 * a document number of its own. Refusals and reversals are tested by comparing the text from
 * state() before and after. Tests that post usually end by checking the running rows and that the
 * books agree.
 */
#include "BankFixture.h"

#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/VoucherReversal.h"
#include "platform/Errors.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using namespace Qt::Literals::StringLiterals;
using platform::Row;

namespace {

class BankAgeingTest : public test::BankTest {
protected:
    AgeingSaveResult save(const AgeingVoucher &v) {
        return saveAgeingVoucher(company(), year, v, {5});
    }
    std::vector<Row> partyLines(int vrtype, qint64 vrno) {
        // Type and number are both needed, because each voucher type has its own series and the
        // same number can occur in several.
        return company().rows(u"SELECT * FROM QEL0023_2026 WHERE VRTYPE = ? AND VRNO = ?"_s,
                              {vrtype, vrno});
    }
    // Everything a bank voucher can change, as one comparable text; the running rows too unless
    // `balances` is false.
    std::string state(bool balances = true) {
        // The statements are string literals, so the pointers stay valid. Each one is ordered,
        // which makes two texts equal when the selected columns are equal. Counters are not
        // included.
        std::vector<const char *> statements = {
            "SELECT VRNO, VRTYPE, AMOUNT, BALANCE, AGAINST FROM TACR ORDER BY VRTYPE, VRNO, "
            "AGAINST",
            "SELECT VRNO, VRTYPE, AMOUNT, BALANCE, AGAINST FROM TACP ORDER BY VRTYPE, VRNO, "
            "AGAINST",
            "SELECT TRANID, SRECURING FROM BillDetails ORDER BY TRANID",
            "SELECT INVOICENO, BALANCE FROM Invoice ORDER BY INVOICENO",
            "SELECT FOLDERNO, ALREADYPAID FROM FolderMaster ORDER BY FOLDERNO",
            "SELECT AGEBNO, AGEAMT, TRANID FROM QEL0024 ORDER BY TRANID",
            "SELECT VRNO, VRTYPE, SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 ORDER BY VRTYPE, "
            "VRNO, SLNO",
            "SELECT VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT FROM QEL0023_2026 ORDER BY VRTYPE, VRNO",
            "SELECT BDOCNO, STATUS, CHQAMT FROM QEL0019 ORDER BY BDOCNO"};
        // The reversal test leaves the running rows out of its comparison and checks them through
        // expectRunningRows instead.
        if (balances) {
            statements.push_back(
                "SELECT NACCODE, DRAMT, CRAMT FROM QEL0014 ORDER BY NACCODE, BDATE");
            statements.push_back(
                "SELECT PRTYCODE, DRAMT, CRAMT FROM QEL0022 ORDER BY PRTYCODE, BDATE");
        }
        return dump(statements);
    }
    void expectRunningRows(std::initializer_list<qint64> accounts,
                           std::initializer_list<qint64> parties) {
        for (qint64 a : accounts)
            expectRunningRow(core::NominalLedger, a);
        for (qint64 p : parties)
            expectRunningRow(core::PartyLedger, p);
    }
};

TEST_F(BankAgeingTest, CustomerChequeGoesThroughTheChequesReceivedAccountAndIsRegistered) {
    TARVIK_REQUIRE_DATABASE();
    // Known starts for two separate series: the voucher takes 31, and its register row takes
    // document number 900.
    setCounter("NBNKRECTNO", 31);
    setCounter("BDOCNO", 900);
    AgeingVoucher v = bankVoucher(true, "100");
    // The apostrophe would end a quoted text early if the reference were pasted into a statement.
    // It has to come back unchanged from the ledger lines and from the register.
    v.ref = u"O'Hara"_s;
    const AgeingSaveResult r = save(v);
    ASSERT_TRUE(r.posted);
    EXPECT_EQ(r.vrno, 31);
    const auto l = lines(3, 31);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].integer("SLNO"), 1);
    EXPECT_EQ(l[0].integer("NACCODE"), ChequesReceived);
    EXPECT_EQ(l[0].integer("ACGRPCODE"), 17);
    EXPECT_EQ(l[0].money("DRAMT"), m("100"));
    EXPECT_EQ(l[1].integer("SLNO"), 2);
    EXPECT_EQ(l[1].integer("NACCODE"), 2);
    EXPECT_EQ(l[1].integer("ACGRPCODE"), 21);
    EXPECT_EQ(l[1].money("CRAMT"), m("100"));
    for (const Row &line : l) {
        EXPECT_EQ(line.text("NARR"), u"Ageing As Bank Receipts"_s);
        EXPECT_EQ(line.text("AGEINGTRAN"), u"T"_s);
        EXPECT_EQ(line.text("VRREF"), u"O'Hara"_s);
        EXPECT_EQ(line.money("CRNCYAMT"), m("0"));
    }
    const auto p = partyLines(3, 31);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].integer("PRTYCODE"), Customer);
    EXPECT_EQ(p[0].money("CRAMT"), m("100"));
    // The party line carries the SLNO of the ledger line it details, here the credit.
    EXPECT_EQ(p[0].integer("SLNO"), 2);

    const auto e = ChequeRegister::find(company(), 3, 31, year.yearId);
    ASSERT_TRUE(e);
    // The register keeps the account that was posted apart from the bank the cheque is meant for:
    // naccode is the clearing account and bnkcode the bank.
    EXPECT_EQ(e->naccode, ChequesReceived);
    EXPECT_EQ(e->bnkcode, Bank);
    EXPECT_EQ(e->bnkctrlcode, ChequesReceived);
    EXPECT_EQ(e->paymth, PaymentMethodCode::Cheque);
    EXPECT_EQ(e->status, u"R"_s);
    EXPECT_EQ(e->bdocno, 900);
    EXPECT_EQ(e->chqno, u"004711"_s);
    EXPECT_EQ(e->chqdate, QDate(2026, 5, 29));
    EXPECT_EQ(e->bankname, u"Harbour Bank"_s);
    EXPECT_EQ(e->prtycode, Customer);
    EXPECT_EQ(e->chqamt, m("100"));
    EXPECT_EQ(e->ref, u"O'Hara"_s);
    EXPECT_EQ(e->uid, 5);
    EXPECT_EQ(e->chqridate, QDate(2026, 6, 1));
    // One document number was drawn for the one register row.
    EXPECT_EQ(counter("BDOCNO"), 901);
    // The unallocated own item carries the method and the document number.
    const auto item = company().row(u"SELECT PAYMTH, PAYDOC FROM TACR WHERE VRNO = 31 AND "
                                    "VRTYPE = 3"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->integer("PAYMTH"), 1);
    // The same 900 as in the register, so the open item can be traced to its cheque.
    EXPECT_EQ(item->integer("PAYDOC"), 900);
    expectRunningRows({ChequesReceived, 2}, {Customer});
    test::expectBooksAgree(company(), year);
}

TEST_F(BankAgeingTest, OtherMethodsDebitTheBankItselfAndRegisterTheReference) {
    TARVIK_REQUIRE_DATABASE();
    // The stored code is one above the method's index: a cheque has index 0 and code 1, and the
    // methods here run from 1 to 3 with codes 2 to 4.
    struct Case {
        int method;
        int paymth;
    } cases[] = {{1, 2}, {2, 3}, {3, 4}};
    for (const Case &c : cases) {
        const AgeingSaveResult r = save(bankVoucher(true, "100", c.method));
        ASSERT_TRUE(r.posted);
        const auto l = lines(3, r.vrno);
        ASSERT_EQ(l.size(), 2u);
        // No clearing account is involved, so the debit goes to the bank.
        EXPECT_EQ(l[0].integer("NACCODE"), Bank) << c.method;
        const auto e = ChequeRegister::find(company(), 3, r.vrno, year.yearId);
        ASSERT_TRUE(e);
        // The register has no cheque to describe. The cheque number stays empty, the bank name
        // column takes the reference and the cheque date takes that of the transfer.
        EXPECT_EQ(e->chqno, QString()) << c.method;
        EXPECT_EQ(e->chqdate, QDate(2026, 5, 28));
        EXPECT_EQ(e->bankname, u"BACS-9"_s);
        EXPECT_EQ(e->naccode, Bank);
        EXPECT_EQ(e->paymth, c.paymth);
        EXPECT_EQ(e->status, u"R"_s);
    }
    // Checked after the loop, so the running rows have to hold the sum of all three receipts.
    expectRunningRows({Bank, 2}, {Customer});
    test::expectBooksAgree(company(), year);
}

TEST_F(BankAgeingTest, SupplierChequePaymentCreditsTheChequesPaidAccount) {
    TARVIK_REQUIRE_DATABASE();
    const AgeingSaveResult r = save(bankVoucher(false, "80", 0, {"80"}));
    ASSERT_TRUE(r.posted);
    const auto l = lines(4, r.vrno);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].integer("NACCODE"), ChequesPaid);
    EXPECT_EQ(l[0].money("CRAMT"), m("80"));
    EXPECT_EQ(l[0].text("NARR"), u"Ageing As Bank Payment"_s);
    EXPECT_EQ(l[1].integer("NACCODE"), 3);
    EXPECT_EQ(l[1].integer("ACGRPCODE"), 16);
    EXPECT_EQ(l[1].money("DRAMT"), m("80"));
    const auto p = partyLines(4, r.vrno);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].money("DRAMT"), m("80"));
    const auto e = ChequeRegister::find(company(), 4, r.vrno, year.yearId);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, u"P"_s);
    EXPECT_EQ(e->naccode, ChequesPaid);
    // Supplier items are kept in TACP, where the invoice has type 12. The allocation of 80 closes
    // it.
    EXPECT_EQ(balanceOf("TACP", 701, 12), m("0"));
    expectRunningRows({ChequesPaid, 3}, {Supplier});
    test::expectBooksAgree(company(), year);
}

TEST_F(BankAgeingTest, APostingOfTheOtherTypeWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    // Includes the running rows, so a posting that changed nothing but a balance would be noticed
    // too.
    const std::string before = state();
    qint64 doc = 0;
    AgeingVoucher receipt = bankVoucher(true, "100");
    // A voucher of the wrong side is turned away by returning false, not by an exception, so a
    // caller has to look at the result.
    EXPECT_FALSE(SaveBankPaymentAgeing(company(), year, receipt, doc, 5));
    AgeingVoucher payment = bankVoucher(false, "100");
    EXPECT_FALSE(SaveBankReceiptAgeing(company(), year, payment, doc, 5));
    // Now the side is right but the party is neither customer nor supplier, and the receipt
    // posting declines as well.
    receipt.kind = PartyKind::Other;
    EXPECT_FALSE(SaveBankReceiptAgeing(company(), year, receipt, doc, 5));
    EXPECT_EQ(state(), before);
}

TEST_F(BankAgeingTest, SavingARecalledReceiptAgainKeepsOneRegisterRowWithItsDocumentNumber) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("BDOCNO", 900);
    // Invoice 501 is paid in full and 502 goes from 150 to 50, so there is something to give back
    // when the voucher is saved again.
    AgeingVoucher v = bankVoucher(true, "300", 0, {"200", "100"});
    const AgeingSaveResult first = save(v);
    ASSERT_TRUE(first.posted);
    // The flag and the number together make the next save replace the first voucher instead of
    // adding one.
    v.recalled = true;
    v.number = QString::number(first.vrno);
    v.amount = u"250"_s;
    // Read again from the database, the rows carry no allocation, which leaves the whole 250
    // unallocated.
    v.rows = openItems(company(), AgeingSide::Receipt, PartyKind::Customer, Customer);
    const AgeingSaveResult again = save(v);
    ASSERT_TRUE(again.posted);
    EXPECT_EQ(again.vrno, first.vrno);
    const auto rows = company().rows(u"SELECT BDOCNO, CHQAMT FROM QEL0019 WHERE NBNKVRNO = ? AND "
                                     "VRTYPE = 3"_s,
                                     {first.vrno});
    // One row, not two: the new amount replaces 300 under document number 900, and the counter
    // stays at the 901 left by the first save.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer("BDOCNO"), 900);
    EXPECT_EQ(rows[0].money("CHQAMT"), m("250"));
    EXPECT_EQ(counter("BDOCNO"), 901);
    // The first version's allocations were given back before nothing was allocated again.
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    EXPECT_EQ(balanceOf("TACR", 502, 10), m("150"));
    EXPECT_EQ(count(u"QEL0024"_s), 0);
    // Two lines and not four, as those of the first version were removed before the new ones were
    // posted.
    EXPECT_EQ(lines(3, first.vrno).size(), 2u);
    expectRunningRows({ChequesReceived, 2}, {Customer});
    test::expectBooksAgree(company(), year);
}

TEST_F(BankAgeingTest, ReversalTakesBackEverythingTheBankReceiptDid) {
    TARVIK_REQUIRE_DATABASE();
    const std::string before = state(false);
    // 200 + 150 closes both invoices, and 50 of the 400 stays unallocated, so the reversal has to
    // undo allocations as well as an own item.
    const AgeingSaveResult r = save(bankVoucher(true, "400", 0, {"200", "150"}));
    ASSERT_TRUE(r.posted);
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("0"));
    const ReversalResult back = VoucherReversal::reverse(company(), year, 3, r.vrno);
    EXPECT_GT(back.bdocno, 0);
    // With the default options the register row is removed, not marked.
    EXPECT_FALSE(ChequeRegister::find(company(), 3, r.vrno, year.yearId));
    EXPECT_TRUE(lines(3, r.vrno).empty());
    EXPECT_TRUE(partyLines(3, r.vrno).empty());
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    EXPECT_EQ(balanceOf("TACR", 502, 10), m("150"));
    EXPECT_EQ(count(u"QEL0024"_s), 0);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 3"_s), 0);
    // Both invoices belong to folder F1, so a forgotten invoice would leave part of its payment
    // here.
    EXPECT_EQ(moneyOf(u"SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = 'F1'"_s), m("0"));
    EXPECT_EQ(moneyOf(u"SELECT SRECURING FROM BillDetails WHERE TRANID = 9001"_s), m("200"));
    expectRunningRows({ChequesReceived, 2}, {Customer});
    // The comparison as a whole catches a leftover in a table or column that the checks above
    // don't name.
    EXPECT_EQ(state(false), before);
    test::expectBooksAgree(company(), year);
}

TEST_F(BankAgeingTest, ABankedOrClearedChequeRefusesEditAndReversal) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        bool receipt;
        QLatin1StringView status;
        const char *message;
    } cases[] = {
        {true, ChequeStatus::Banked, "Can not delete receipt.Cheque already reconciled"},
        {false, ChequeStatus::Cleared, "Can not delete payment.Cheque already reconciled"},
    };
    for (const Case &c : cases) {
        AgeingVoucher v = bankVoucher(c.receipt, "50");
        const AgeingSaveResult r = save(v);
        ASSERT_TRUE(r.posted);
        const int type = c.receipt ? 3 : 4;
        // Moves the cheque on by its document number, the way banking or clearing it would, before
        // anything tries to undo the voucher.
        ChequeRegister::move(company(),
                             ChequeRegister::find(company(), type, r.vrno, year.yearId)->bdocno,
                             c.status);
        // Taken after the move, so the new status belongs to the state that has to be kept.
        const std::string before = state();
        try {
            VoucherReversal::reverse(company(), year, type, r.vrno);
            // Reached when reverse() doesn't throw. The failure is recorded without ending the
            // test, so the edit and the second case still run.
            ADD_FAILURE() << "reversal was not refused";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        // Saving a recalled voucher has to undo the earlier one first, so the cheque's status
        // blocks it too. Amount and rows are unchanged, which leaves the status as the reason.
        v.recalled = true;
        v.number = QString::number(r.vrno);
        EXPECT_THROW(save(v), platform::UserError);
        // One comparison covers both attempts, the reversal and the edit.
        EXPECT_EQ(state(), before);
    }
}

TEST_F(BankAgeingTest, MarkingTheRegisterRowDeletedKeepsItAndRefusesASecondTime) {
    TARVIK_REQUIRE_DATABASE();
    const AgeingSaveResult r = save(bankVoucher(true, "100"));
    ReversalOptions marking;
    // Replaces the default removal: the register row stays with status D as a trace of the cheque.
    marking.registerRow = ReversalOptions::RegisterRow::MarkDeleted;
    VoucherReversal::reverse(company(), year, 3, r.vrno, marking);
    const auto e = ChequeRegister::find(company(), 3, r.vrno, year.yearId);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, u"D"_s);
    // Marking affects the register alone; the ledger lines are removed as in an ordinary reversal.
    EXPECT_TRUE(lines(3, r.vrno).empty());
    try {
        // The row marked D is what tells the second attempt that the voucher has already been
        // reversed.
        VoucherReversal::reverse(company(), year, 3, r.vrno, marking);
        ADD_FAILURE() << "second reversal was not refused";
    } catch (const platform::UserError &error) {
        EXPECT_EQ(error.message(), u"Record already deleted"_s);
    }
}

} // namespace
