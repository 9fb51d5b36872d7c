/*
 * Runs five kinds of voucher through the shared take-back and refused-save checks. Each kind is a
 * bundle of callbacks that save, change and delete a voucher on a given connection, with the
 * amount as the one thing that tells versions apart. In the cash and bank kinds the amount also
 * decides the party, so a change can move items from a customer to a supplier. The petty cash box
 * and the bank account have to be added before the kinds are used, because their vouchers post to
 * them.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/BankTransaction.h"
#include "accounts/cashbank/PettyCashVoucher.h"
#include "support/RefusedSeries.h"
#include "support/TakeBackTable.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

// A change or deletion of a voucher leaves the books exactly as a fresh save of the new version
// (or no save at all) would: the take-back removes what the stored version posted, no more.
class VoucherTakeBackTest : public test::CashbankTest {
protected:
    static constexpr qint64 BoxCash = 70;
    static constexpr qint64 Stationery = 61;
    // Added by each test itself, while addPettyCashBox() adds the two accounts above.
    static constexpr qint64 BankAccount = 110;

    // A petty cash box on its own account, funded from the sales account.
    void addPettyCashBox() {
        addAccount(BoxCash, 19, QStringLiteral("7000"), QStringLiteral("Petty Cash"));
        addAccount(Stationery, 13, QStringLiteral("6101"), QStringLiteral("Stationery"));
        // The box gets its 500 through a balanced posting, debit to the box and credit to sales.
        // The ledger then agrees with the Balance of 500 in the box's own row below and with the
        // opening that pettyCashVersion() states.
        core::PostingSession s(company(), year,
                               {.vrdate = QDate(2026, 5, 1), .vrno = 1, .vrtype = 4});
        s.addLine({.naccode = BoxCash, .debit = m("500"), .crncycode = 1});
        s.addLine({.naccode = Sales, .credit = m("500"), .crncycode = 1});
        s.post();
        company().exec("INSERT INTO QPCAS100 (PID, Pettycash, Type, NACCODE, PLimit, UserID, "
                       "Blocked, Balance) VALUES ('PC1', 'Box PC1', 60, ?, '0', '', 0, '500')",
                       {BoxCash});
    }

    // Versions differ in the amount alone: box, date and expense account stay the same, and the
    // opening has to match the 500 the box was funded with.
    PettyCashVoucher pettyCashVersion(const char *amount) {
        PettyCashVoucher v;
        v.pid = QStringLiteral("PC1");
        v.boxAccount = BoxCash;
        v.date = QDate(2026, 6, 1);
        v.opening = m("500");
        v.lines = {{QString::number(Stationery), QStringLiteral("acc"), QStringLiteral("pens"),
                    QString::fromLatin1(amount), QStringLiteral("1"), QString(), QString(),
                    QStringLiteral("0"), QString::number(Stationery)}};
        return v;
    }

    // Amounts above 50 count as big, 50 itself does not. A receipt of 80 comes from the customer
    // and one of 30 from the supplier; for a payment the two are swapped.
    CashVoucherEntry cashVersion(int vrtype, const char *amount) {
        // A version names the other party too, so a change moves a party's items elsewhere.
        const bool big = QByteArray(amount).toDouble() > 50;
        CashVoucherEntry e = vrtype == CashReceipt
                                 ? receipt({party(big ? Customer : Supplier, big ? 2 : 3, amount)},
                                           QStringLiteral("Nominal"))
                                 : receipt({party(big ? Supplier : Customer, big ? 3 : 2, amount)},
                                           QStringLiteral("Nominal"));
        // Both branches fill the entry with receipt(), so the type is set afterwards; this is what
        // turns the entry into a payment when one is asked for.
        e.vrtype = vrtype;
        return e;
    }

    // The same amount stands on opposite sides of the two rows, so a version balances whatever the
    // amount. The number 1 is a start value that a change replaces with the stored voucher's
    // number.
    JournalEntry journalVersion(const char *amount) {
        JournalEntry e;
        e.number = QStringLiteral("1");
        e.date = QDate(2026, 6, 1);
        e.ref = QStringLiteral("J-1");
        e.rows = {journalLine(2, Customer, "0002", amount, "0.00"),
                  journalLine(Sales, Sales, "0011", "0.00", amount)};
        return e;
    }

    // A bank receipt from a party: a customer for the big versions, a supplier for the others.
    BankTransactionEntry bankVersion(const char *amount) {
        const bool big = QByteArray(amount).toDouble() > 50;
        BankTransactionEntry e;
        e.vrtype = BankReceipt;
        e.date = QDate(2026, 6, 1);
        e.ref = QStringLiteral("B-1");
        e.currency = QStringLiteral("1");
        e.bank = QStringLiteral("City Bank");
        e.bankUCode = QStringLiteral("1100");
        e.bankId = e.bankCtrlId = QString::number(BankAccount);
        e.bankGrpId = QStringLiteral("17");
        // Name, code, id, control account and group describe one party and have to switch
        // together; a mixture would post to one party under the other's control account.
        e.account = big ? QStringLiteral("Alba Tours") : QStringLiteral("Sky Lines");
        e.accountUCode = big ? QStringLiteral("100") : QStringLiteral("200");
        e.accountId = QString::number(big ? Customer : Supplier);
        e.accountCtrlId = big ? QStringLiteral("2") : QStringLiteral("3");
        e.accountGrpId = big ? QStringLiteral("2") : QStringLiteral("3");
        e.tablType = QStringLiteral("0002");
        e.chequeNo = QStringLiteral("77");
        e.drawnBank = QStringLiteral("Harbour Bank");
        e.amount = QString::fromLatin1(amount);
        e.narration = QStringLiteral("Fees");
        return e;
    }

    // A kind whose deletion is the voucher window's Delete of its voucher type; a window that
    // recalled one saves it after another clerk deleted it only to be refused.
    test::TakeBackKind deletedByTransaction(test::TakeBackKind k, int vrtype) {
        // The type is captured by value because the callback runs long after this method has
        // returned. The fixture is captured by pointer, so a kind must not outlive its test.
        k.remove = [this, vrtype](const platform::Db &db, qint64 no) {
            DeleteTranVoucher(db, year, vrtype, no);
        };
        k.gone = test::DocumentGone;
        return k;
    }

    // Builds the kinds both tests run. The names are more than labels: the refused-save test looks
    // up its number series by them, so a new or renamed kind needs an entry there as well.
    std::vector<test::TakeBackKind> kinds() {
        // Receipts and payments share these callbacks and differ by type. The name is left empty
        // here and filled in below.
        const auto cash = [this](int vrtype) {
            return deletedByTransaction(
                {"",
                 [this, vrtype](const platform::Db &db, const char *a) {
                     const CashVoucherEntry e = cashVersion(vrtype, a);
                     return vrtype == CashReceipt ? SaveReceiptTransaction(db, year, e)
                                                  : SavePaymentTransaction(db, year, e);
                 },
                 [this, vrtype](const platform::Db &db, qint64 no, const char *a) {
                     CashVoucherEntry e = cashVersion(vrtype, a);
                     // The stored number together with the recalled flag makes the entry stand for
                     // an existing voucher and not a new one.
                     e.number = QString::number(no);
                     e.recalled = true;
                     UpdateTransaction(db, year, e);
                 }},
                vrtype);
        };
        test::TakeBackKind receipt = cash(CashReceipt), payment = cash(CashPayment);
        receipt.name = "cash receipt";
        payment.name = "cash payment";
        return {
            receipt,
            payment,
            deletedByTransaction({"journal",
                                  [this](const platform::Db &db, const char *a) {
                                      return SaveJournalTransaction(db, year, journalVersion(a));
                                  },
                                  [this](const platform::Db &db, qint64 no, const char *a) {
                                      JournalEntry e = journalVersion(a);
                                      e.number = QString::number(no);
                                      UpdateJournalTransaction(db, year, e);
                                  }},
                                 Journal),
            {"petty cash",
             [this](const platform::Db &db, const char *a) {
                 return fnSavePettyash(db, year, pettyCashVersion(a), 5, QDate(2026, 6, 2));
             },
             [this](const platform::Db &db, qint64 no, const char *a) {
                 // The same function saves and changes petty cash. The recalled flag and the
                 // document number are what tell the two apart, so leaving them out would make
                 // this a second new voucher.
                 PettyCashVoucher v = pettyCashVersion(a);
                 v.recalled = true;
                 v.docNo = QString::number(no);
                 fnSavePettyash(db, year, v, 5, QDate(2026, 6, 2));
             },
             [this](const platform::Db &db, qint64 no) {
                 // This deletion reports its outcome as a return value, so it is checked here;
                 // otherwise a deletion that did nothing would pass unnoticed at this point.
                 EXPECT_TRUE(deletePettyCashVoucher(db, year, no));
             },
             {},
             "Transaction not Found!"},
            deletedByTransaction({"bank receipt",
                                  [this](const platform::Db &db, const char *a) {
                                      return SaveBankTransaction(db, year, bankVersion(a), 5);
                                  },
                                  [this](const platform::Db &db, qint64 no, const char *a) {
                                      // Bank receipts too have one function for both uses, told
                                      // apart by the flag and the number set here.
                                      BankTransactionEntry e = bankVersion(a);
                                      e.recalled = true;
                                      e.number = QString::number(no);
                                      SaveBankTransaction(db, year, e, 5);
                                  }},
                                 BankReceipt),
        };
    }
};

// Hands the kinds to the shared check after the accounts they post to have been set up.
TEST_F(VoucherTakeBackTest, ChangesAndDeletionsLeaveTheBooksOfAFreshSave) {
    TARVIK_REQUIRE_DATABASE();
    addPettyCashBox();
    addAccount(BankAccount, 17, QStringLiteral("1100"), QStringLiteral("City Bank"));
    test::expectTakeBacksAsFreshSaves(db(), year, kinds());
}

} // namespace

namespace {

// A save that is refused must not use up a number, or the series would show a gap with no voucher
// behind it.
TEST_F(VoucherTakeBackTest, ANewVoucherRefusedUnderItsLockLeavesItsSeriesWhereTheyWere) {
    TARVIK_REQUIRE_DATABASE();
    addPettyCashBox();
    addAccount(BankAccount, 17, QStringLiteral("1100"), QStringLiteral("City Bank"));
    // Lists the counters to watch by kind. A bank receipt has two, its own number and BDOCNO, and
    // both must stay where they were.
    const std::map<std::string, std::vector<const char *>> series = {
        {"cash receipt", {"NRECTNO"}},
        {"cash payment", {"NPYMTNO"}},
        {"journal", {"NJRNLNO"}},
        {"petty cash", {"PETTYPAYVRNO"}},
        {"bank receipt", {"NBNKRECTNO", "BDOCNO"}}};
    std::vector<test::RefusedSaveKind> refused;
    // The lookup uses at(), which throws for a name that is not in the map, so a kind without its
    // series fails the test instead of being passed over.
    for (const test::TakeBackKind &k : kinds())
        refused.push_back(test::refusedSaveOf(k, series.at(k.name)));
    test::expectRefusedSavesLeaveTheirSeries(db(), year, refused);
}

} // namespace
