/*
 * Builds bank vouchers for tests of the receipts save and keeps the bank posting installed for the
 * length of one test. SetUp adds the accounts and installs the poster, and TearDown takes it out
 * again. A test gets a filled voucher from bankVoucher, which starts from the base fixture's cash
 * receipt and changes what differs for a bank, and for a payment also the party and its open
 * items.
 */
#pragma once

#include "AgeingFixture.h"

#include "accounts/cashbank/BankAgeingPosting.h"

namespace tarvik::test {

// The receipts company with a bank (110, group 17) whose cheques-received account is 120 and
// cheques-paid account 130, and the bank postings plugged into the save.
class BankTest : public AgeingTest {
protected:
    static constexpr qint64 Bank = 110;
    static constexpr qint64 ChequesReceived = 120;
    static constexpr qint64 ChequesPaid = 130;

    void SetUp() override {
        AgeingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(Bank, 17, QStringLiteral("1100"), QStringLiteral("City Bank"));
        addAccount(ChequesReceived, 17, QStringLiteral("1200"), QStringLiteral("Cheques In"));
        addAccount(ChequesPaid, 17, QStringLiteral("1300"), QStringLiteral("Cheques Out"));
        company().exec(QStringLiteral("INSERT INTO QEL0020 (NACCODE, BNKRECONSILACCODE, "
                                      "BNKREPAIDCCODE) VALUES (?, ?, ?)"),
                       {Bank, ChequesReceived, ChequesPaid});
        accounts::cashbank::installBankAgeingPosting([] { return qint64(5); });
    }
    void TearDown() override {
        // The poster sits in a shared instance that outlives the fixture, so it is cleared here;
        // otherwise later tests in the same process would still find it.
        accounts::cashbank::AgeingPosters::instance().bank = nullptr;
        AgeingTest::TearDown();
    }

    // A bank voucher of the side's party by cheque (method 0) or another method.
    accounts::cashbank::AgeingVoucher bankVoucher(bool receipt, const char *amount, int method = 0,
                                                  std::vector<const char *> allocations = {}) {
        using namespace accounts::cashbank;
        AgeingVoucher v = cashReceipt(amount, allocations);
        v.method = PayMethod::Bank;
        v.vrtype = receipt ? BankReceipt : BankPayment;
        // A payment belongs to the supplier, so the party, the reference and the open items of the
        // receipt are all replaced before anything is allocated.
        if (!receipt) {
            v.kind = PartyKind::Supplier;
            v.prtycode = QString::number(Supplier);
            v.ref = QStringLiteral("P-1");
            v.rows = openItems(company(), AgeingSide::Payment, PartyKind::Supplier, Supplier);
            // Allocations go to the open items by position. The loop ends with the shorter list,
            // so with two items a third allocation is dropped.
            for (size_t i = 0; i < allocations.size() && i < v.rows.size(); ++i)
                v.rows[i].alloc = QString::fromLatin1(allocations[i]);
            // Summed again because the rows were exchanged: allocations of 30 and 20 give 50.00.
            v.billsTotal = allocatedTotal(v.rows).toString(2);
        }
        BankDetails &b = v.bankDetails;
        b.bank = QStringLiteral("City Bank");
        b.naccode = QString::number(Bank);
        b.grpId = QStringLiteral("17");
        // The cheque account follows the side: received for a receipt, paid for a payment.
        b.ctrlId = QString::number(receipt ? ChequesReceived : ChequesPaid);
        b.method = method;
        // The cheque fields and the ncRef and ncDate fields are both filled whatever the method,
        // so the method alone tells the two kinds of voucher apart.
        b.chequeNo = QStringLiteral("004711");
        b.chequeDate = QStringLiteral("29/May/2026");
        b.drawnBank = QStringLiteral("Harbour Bank");
        b.ncRef = QStringLiteral("BACS-9");
        b.ncDate = QStringLiteral("28/May/2026");
        return v;
    }
};

} // namespace tarvik::test
