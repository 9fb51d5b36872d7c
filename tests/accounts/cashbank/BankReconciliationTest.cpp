/*
 * Clears paid cheques against a bank, then checks the marks in the cheque register and the
 * vouchers that move each amount from the cheques-paid account to the bank. Most tests go through
 * the window: chooseBank fills the list, rows are ticked, a date is set and the save is clicked.
 * One calls clearCheques directly with a list read earlier, because that is how two users can hold
 * the same cheques. Voucher numbers come from NBNKPYMTNO, as for other bank payments.
 */
#include "BankDeskFixture.h"

#include "accounts/cashbank/BankReconciliation.h"
#include "accounts/cashbank/forms/BankReconcileWindow.h"
#include "core/posting/NumberSeries.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::BankReconcileWindow;

namespace {

// Starts from three uncleared cheques paid to Supplier, numbered 1 to 3, with amounts of 100, 60
// and 40. The amounts differ so that a voucher can be traced to its cheque.
class BankReconciliationTest : public test::BankDeskTest {
protected:
    void SetUp() override {
        test::BankDeskTest::SetUp();
        if (IsSkipped())
            return;
        // The dates run from the first to the third of May in step with the numbers, so the
        // expected list is the same by date and by number.
        for (qint64 bdocno : {1, 2, 3})
            addCheque({.bdocno = bdocno,
                       .vrtype = 4,
                       .amount = bdocno == 1   ? "100"
                                 : bdocno == 2 ? "60"
                                               : "40",
                       .chequeDate = QDate(2026, 5, int(bdocno)),
                       .status = "P",
                       .party = Supplier});
    }
    // The window with Main Bank chosen as the bank list returns it.
    void chooseBank(BankReconcileWindow &w, qint64 bank = Bank, qint64 chequesPaid = ChequesOut) {
        w.Form_Load();
        w.txtBank = QStringLiteral("Main Bank");
        w.BnkBankGrpId = QString::number(BankGroup);
        w.BnkBankCtrlId = QString::number(chequesPaid);
        w.BankNaCCode = QString::number(bank);
        // Comes last, after the bank's ids are in place, because this call fills the list of
        // cheques for them.
        w.bankChanged();
    }
};

// The six added cheques each miss the list: 10 and 11 were received and not paid, 12 has another
// pay method, 13 is on the other bank, 14 already has status PB, and 15 still has status P but
// carries the CHQRECDPYMT mark.
TEST_F(BankReconciliationTest, OnlyUnclearedPaidChequesOfTheBankAreListed) {
    TARVIK_REQUIRE_DATABASE();
    addCheque({.bdocno = 10, .vrtype = 3, .status = "R"});
    addCheque({.bdocno = 11, .vrtype = 3, .status = "RB"});
    addCheque({.bdocno = 12, .vrtype = 4, .paymth = 2, .status = "P"});
    addCheque({.bdocno = 13, .vrtype = 4, .bank = OtherBank, .status = "P"});
    addCheque({.bdocno = 14, .vrtype = 4, .status = "PB"});
    addCheque({.bdocno = 15, .vrtype = 4, .status = "P"});
    company().exec("UPDATE QEL0019 SET CHQRECDPYMT = 'T' WHERE BDOCNO = 15");
    std::vector<qint64> listed;
    const auto cheques = unclearedCheques(company(), Bank, false);
    for (const PaidCheque &c : cheques)
        listed.push_back(c.bdocno);
    EXPECT_EQ(listed, (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(cheques[0].party, "Sky Lines");
    EXPECT_EQ(cheques[0].amount, m("100"));
}

// Ticks the first and third of three cheques. They take vouchers 30 and 31; the unticked one in
// between uses no number and stays open.
TEST_F(BankReconciliationTest, TwoOfThreeTickedClearWithTwoVouchers) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKPYMTNO", 30);
    BankReconcileWindow w;
    chooseBank(w);
    ASSERT_EQ(w.cheques.size(), 3u);
    w.DtpDate = QStringLiteral("15/Jun/2026");
    // Rows are ticked by their place in the list, counted from 1, so these are the cheques of 100
    // and 40.
    w.tick(1, true);
    w.tick(3, true);
    EXPECT_EQ(w.CmdSave_Click(), BankReconcileWindow::Focus::Bank);
    EXPECT_FALSE(w.listed);
    // The text ends with a blank, which belongs to what is stored and is compared with it.
    const QString narration = QStringLiteral("Reconcilation as on 15/Jun/2026 ");
    struct Expected {
        qint64 vrno;
        const char *amount;
    };
    for (const Expected &e : {Expected{30, "100"}, Expected{31, "40"}}) {
        const auto rows = voucher(4, e.vrno);
        ASSERT_EQ(rows.size(), 2u) << e.vrno;
        EXPECT_EQ(rows[0].integer("SLNO"), 1);
        EXPECT_EQ(rows[0].integer("NACCODE"), ChequesOut);
        EXPECT_EQ(rows[0].integer("ACGRPCODE"), 20);
        EXPECT_EQ(rows[0].money("DRAMT"), m(e.amount));
        EXPECT_EQ(rows[1].integer("SLNO"), 2);
        EXPECT_EQ(rows[1].integer("NACCODE"), Bank);
        EXPECT_EQ(rows[1].integer("ACGRPCODE"), BankGroup);
        EXPECT_EQ(rows[1].money("CRAMT"), m(e.amount));
        for (const auto &r : rows) {
            EXPECT_EQ(r.text("VRREF"), narration);
            EXPECT_EQ(r.text("NARR"), narration);
            EXPECT_EQ(r.date("VRDATE"), QDate(2026, 6, 15));
            EXPECT_EQ(r.integer("CRNCYCODE"), 1);
        }
    }
    // Status, mark and clearing date change together. The clearing date is the one entered in the
    // window and not the cheque's own date in May.
    for (qint64 bdocno : {1, 3}) {
        const auto r = cheque(bdocno);
        EXPECT_EQ(r->text("STATUS"), "PB");
        EXPECT_EQ(r->text("CHQRECDPYMT"), "T");
        EXPECT_EQ(r->date("CHQCLEARDATE"), QDate(2026, 6, 15));
        EXPECT_EQ(r->integer("UID"), 5);
    }
    // Choosing the bank again reads the list afresh, and only cheque 2 is left on it.
    chooseBank(w);
    ASSERT_EQ(w.cheques.size(), 1u);
    EXPECT_EQ(w.cheques[0].bdocno, 2);
    for (qint64 account : {Bank, ChequesOut})
        expectRunningRow(core::NominalLedger, account);
}

TEST_F(BankReconciliationTest, ABankWithoutChequesPaidAccountOnlyMarks) {
    TARVIK_REQUIRE_DATABASE();
    BankReconcileWindow w;
    // The 0 stands for a bank without a cheques-paid account. There is nothing to move the amount
    // from, so the cheque gets status PB but no voucher.
    chooseBank(w, Bank, 0);
    w.DtpDate = QStringLiteral("15/Jun/2026");
    w.tick(2, true);
    w.CmdSave_Click();
    EXPECT_EQ(cheque(2)->text("STATUS"), "PB");
    EXPECT_EQ(count("QEL0013_2026"), 0);
}

// Clears the same list twice, as users 5 and 6. The second call has to find from the register, and
// not from its list, that the cheques are done, and reports all three as skipped.
TEST_F(BankReconciliationTest, AChequeClearedMeanwhileIsNotPostedAgain) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKPYMTNO", 1);
    Reconciliation rec{Bank, BankGroup, ChequesOut, QDate(2026, 6, 15),
                       QStringLiteral("15/Jun/2026")};
    const auto listed = unclearedCheques(company(), Bank, false);
    const ClearedCheques first = clearCheques(company(), year, rec, listed, 5, QDate(2026, 6, 15));
    EXPECT_EQ(first.vouchers.size(), 3u);
    // Another user's list, read before the first save.
    const ClearedCheques second = clearCheques(company(), year, rec, listed, 6, QDate(2026, 6, 15));
    EXPECT_TRUE(second.bdocnos.empty());
    EXPECT_TRUE(second.vouchers.empty());
    EXPECT_EQ(second.skipped, (std::vector<qint64>{1, 2, 3}));
    // Three vouchers of two rows each, all from the first call.
    EXPECT_EQ(count("QEL0013_2026"), 6);
    // The user id is still that of the first call, so the second didn't write to the register row.
    EXPECT_EQ(cheque(1)->integer("UID"), 5);
    // The numbers the refused cheques drew went back: the next voucher takes 4.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("NBNKPYMTNO")), 4);
    test::expectBooksAgree(company(), year);
}

// One date is real but outside the financial year, the other is no calendar date, and each has its
// own message. Both send the focus to the date and leave the ticked cheque at status P.
TEST_F(BankReconciliationTest, DateRefusalsAndDelete) {
    TARVIK_REQUIRE_DATABASE();
    BankReconcileWindow w;
    chooseBank(w);
    w.tick(1, true);
    struct Case {
        const char *date, *message;
    };
    for (const Case &c : {Case{"01/Apr/2027", "Date should be within the Financial Year."},
                          Case{"32/Jun/2026", "Invalid Date.           "}}) {
        w.DtpDate = QString::fromLatin1(c.date);
        EXPECT_EQ(w.CmdSave_Click(), BankReconcileWindow::Focus::Date) << c.date;
        EXPECT_EQ(responder.lastText(), c.message) << c.date;
    }
    EXPECT_EQ(cheque(1)->text("STATUS"), "P");
    w.CmdDelete_Click();
    EXPECT_EQ(responder.lastText(), "under construction");
    EXPECT_EQ(cheque(1)->text("STATUS"), "P");
}

} // namespace
