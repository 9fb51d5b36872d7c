/*
 * Saves cash and bank vouchers, brings them back by number in an ageing window, and checks the
 * fields shown and what a second save or a delete does to the books. A window has to go through
 * Form_Load and openFromExplorer before a number is typed and recalled. The responder stands in
 * for the user: it answers the message boxes and records their texts, so its default answer is
 * set, and old texts cleared, before the step under test. Saved vouchers settle the open items the
 * base fixture posted, and the balances of those items show whether an allocation was applied or
 * reversed.
 */
#include "BankFixture.h"

#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "accounts/cashbank/forms/AgeingWindow.h"
#include "accounts/cashbank/forms/FAgeIng.h"
#include "core/ui/FormRegistry.h"
#include "support/BooksAgree.h"
#include "support/TakeBackTable.h"

#include <QLineEdit>
#include <QTest>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using namespace Qt::Literals::StringLiterals;
using forms::AgeingWindow;
using platform::Answer;

namespace {

class AgeingRecallTest : public test::BankTest {
protected:
    // The registry is one shared instance, so a form loaded through it would outlive its test. It
    // is unloaded before the base class takes down its own set-up.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm(u"FAgeIng"_s);
        test::BankTest::TearDown();
    }
    // A gtest ASSERT cannot be used in a function that returns a value, so a refused save is
    // recorded as a failure and the test runs on with whatever number came back.
    qint64 saved(const AgeingVoucher &v) {
        const AgeingSaveResult r = saveAgeingVoucher(company(), year, v, {5});
        EXPECT_TRUE(r.posted);
        return r.vrno;
    }
    // A window of the party kind showing the bank option of the side, the number typed.
    void open(AgeingWindow &w, bool receipt, qint64 number) {
        // No option is clicked here because the window opens on the bank option; tests of cash
        // vouchers call OptCash_Click before typing the number.
        w.Form_Load(receipt ? u"Customer"_s : u"Supplier"_s);
        w.openFromExplorer();
        (receipt ? w.txtVouNo : w.txtVNoPay) = QString::number(number);
    }
    // Data rows count from 1. The columns checked below are 0 for the invoice number, 6 for the
    // allocation, 7 for the year, 8 for the voucher type and 9 for the document's transaction id.
    QString cell(const core::STDGRID &g, int row, int col) { return g.Grd(row, col); }
    // Adds up what a voucher left in both ledgers, the allocations, the cheque register and the
    // open items, whose key columns are named differently. Zero proves it is gone from all five
    // tables; an unchanged sum only shows that the total stayed the same.
    qint64 voucherRows(int vrtype, qint64 vrno) {
        return count(u"QEL0013_2026"_s, u"VRTYPE = ? AND VRNO = ?"_s, {vrtype, vrno}) +
               count(u"QEL0023_2026"_s, u"VRTYPE = ? AND VRNO = ?"_s, {vrtype, vrno}) +
               count(u"QEL0024"_s, u"AGEVRTYPE = ? AND AGEBNO = ?"_s, {vrtype, vrno}) +
               count(u"QEL0019"_s, u"VRTYPE = ? AND NBNKVRNO = ?"_s, {vrtype, vrno}) +
               count(u"TACR"_s, u"VRTYPE = ? AND VRNO = ?"_s, {vrtype, vrno});
    }
};

TEST_F(AgeingRecallTest, ABankReceiptComesBackWithPartyAllocationsAndChequeDetails) {
    TARVIK_REQUIRE_DATABASE();
    // The 300 settles invoice 501 in full (200) and 502 in part (100 of 150), so the grid check
    // below can tell an allocation from an invoice amount.
    AgeingVoucher v = bankVoucher(true, "300", 0, {"200", "100"});
    v.ref = u"F1"_s;
    const qint64 no = saved(v);
    AgeingWindow w;
    open(w, true, no);
    responder.setDefault(Answer::Ok);
    // The return value is a control name; a number that is not found gives an empty string
    // instead.
    EXPECT_EQ(w.recall(w, 3), "txtVouNo");
    ASSERT_FALSE(responder.texts().isEmpty());
    EXPECT_EQ(responder.texts().first(), u"Bank Receipt No ["_s + QString::number(no) + u"]"_s);
    // "T" marks a window that holds a recalled voucher, "F" one that does not.
    EXPECT_EQ(w.txtFind, "T");
    EXPECT_FALSE(w.windowClear);
    EXPECT_EQ(w.txtVouNo, QString::number(no));
    EXPECT_EQ(w.txtVrType, "3");
    EXPECT_EQ(w.DtpDate, "01/Jun/2026");
    EXPECT_EQ(w.txtRef, "F1");
    EXPECT_EQ(w.txtCustID, "100");
    EXPECT_EQ(w.txtAcCode, "100");
    EXPECT_EQ(w.TxtName, "Alba Tours");
    EXPECT_EQ(w.txtAmount, "300.00");
    EXPECT_EQ(cell(w.GrdTrans, 1, 0), "501");
    EXPECT_EQ(cell(w.GrdTrans, 1, 6), "200.00");
    EXPECT_EQ(cell(w.GrdTrans, 1, 7), "2026");
    EXPECT_EQ(cell(w.GrdTrans, 1, 8), "10");
    EXPECT_EQ(cell(w.GrdTrans, 1, 9), "9001");
    EXPECT_EQ(cell(w.GrdTrans, 2, 0), "502");
    EXPECT_EQ(cell(w.GrdTrans, 2, 6), "100.00");
    EXPECT_EQ(cell(w.GrdTrans, 3, 0), "");
    EXPECT_EQ(w.txtBillsTotal, "300.00");
    EXPECT_EQ(w.txtBankNaCCode, "110");
    EXPECT_EQ(w.txtBank, "City Bank");
    EXPECT_EQ(w.BnkBankGrpId, "17");
    EXPECT_EQ(w.BnkBankCtrlId, "120");
    EXPECT_EQ(w.cmbPAYMTH, 0);
    EXPECT_EQ(w.txtChqNo, "004711");
    EXPECT_EQ(w.dtpChkDate, "29/May/2026");
    EXPECT_EQ(w.txtDrnBank, "Harbour Bank");
}

TEST_F(AgeingRecallTest, TheRecallRestoresTheMethodOfAVoucherNotPaidByCheque) {
    TARVIK_REQUIRE_DATABASE();
    // Method 1 carries its reference and date in the not-cheque fields, so the cheque number must
    // stay empty after the recall.
    const qint64 no = saved(bankVoucher(true, "100", 1));
    AgeingWindow w;
    open(w, true, no);
    w.recallReceipt();
    EXPECT_EQ(w.cmbPAYMTH, 1);
    EXPECT_TRUE(w.fraNotChequeVisible);
    EXPECT_EQ(w.txtNCRef, "BACS-9");
    EXPECT_EQ(w.dtpNCDate, "28/May/2026");
    EXPECT_EQ(w.txtChqNo, "");
}

TEST_F(AgeingRecallTest, ZoomingAgeingRecallsThePaymentSideAndIgnoresOtherTypes) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = saved(bankVoucher(false, "80", 0, {"80"}));
    AgeingWindow w;
    open(w, false, no);
    // A type that is not handled must return an empty name, show no message and leave the window
    // unmarked.
    EXPECT_EQ(w.ZoomingAgeing(7), "");
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(w.txtFind, "F");
    w.txtVrType = u"4"_s;
    w.ZoomingAgeing(4);
    EXPECT_EQ(responder.texts().value(0), u"Bank Payment No ["_s + QString::number(no) + u"]"_s);
    EXPECT_EQ(w.txtFind, "T");
    EXPECT_EQ(w.sTab, 1);
    EXPECT_EQ(w.txtCustIDPay, "200");
    EXPECT_EQ(w.txtNamePay, "Sky Lines");
    EXPECT_EQ(w.txtAmountPay, "80.00");
    EXPECT_EQ(cell(w.GrdPay, 1, 6), "80.00");
    // The supplier's bill shows its own number 701 here, whereas the customer invoices show the
    // TRANID of their BillDetails row, such as 9001.
    EXPECT_EQ(cell(w.GrdPay, 1, 9), "701");
    EXPECT_EQ(w.txtGtPay, "80.00");
    EXPECT_EQ(w.BnkBankCtrlId, "130");
}

TEST_F(AgeingRecallTest, AnAllocationOfAnotherYearIsShownAndKeptWhenSavedAgain) {
    TARVIK_REQUIRE_DATABASE();
    // Last year's invoice, still open.
    company().exec(u"INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                   "AGAINST, BALANCE, VRREF, YEARID, ASSIGN) VALUES ('2026-03-01', 1, 480, 10, ?, "
                   "2, 60, 480, 60, 'F1', '2025', 'F1')"_s,
                   {Customer});
    // Gives last year's invoice the transaction id 8001, which the recalled grid row and the saved
    // allocation are checked against.
    company().exec(u"INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, NETAMT, SRECURING, "
                   "YEARID) VALUES (8001, 10, '480', ?, 60, 60, '2025')"_s,
                   {Customer});
    AgeingVoucher v = cashReceipt("60");
    v.rows = openItems(company(), AgeingSide::Receipt, PartyKind::Customer, Customer);
    // The allocation goes to the front row, so the test stops here unless that row is last year's
    // invoice.
    ASSERT_EQ(v.rows.front().invNo, "480");
    v.rows.front().alloc = u"60"_s;
    // cashReceipt worked out the total before anything was allocated, so it has to be set again to
    // match the 60.
    v.billsTotal = u"60.00"_s;
    const qint64 no = saved(v);
    // 60 less 60 leaves nothing open, yet the recall below must still show the settled invoice
    // with its allocation.
    EXPECT_EQ(balanceOf("TACR", 480, 10), m("0"));

    AgeingWindow w;
    w.Form_Load(u"Customer"_s);
    w.openFromExplorer();
    w.OptCash_Click();
    w.txtVouNo = QString::number(no);
    w.recallReceipt();
    EXPECT_EQ(cell(w.GrdTrans, 1, 0), "480");
    EXPECT_EQ(cell(w.GrdTrans, 1, 6), "60.00");
    EXPECT_EQ(cell(w.GrdTrans, 1, 7), "2025");
    EXPECT_EQ(cell(w.GrdTrans, 1, 9), "8001");

    responder.setDefault(Answer::Yes);
    w.CmdSave_Click();
    EXPECT_TRUE(responder.texts().contains(u"Added sucessfully!"_s))
        << responder.texts().join(u'|').toStdString();
    // Saving again must replace the allocation: a second row would give 2 here, and allocating
    // twice would take the balance below zero.
    EXPECT_EQ(count(u"QEL0024"_s, u"AGEBNO = ? AND TRANID = 8001"_s, {no}), 1);
    EXPECT_EQ(balanceOf("TACR", 480, 10), m("0"));
}

// A receipt with allocations recalled in the window while another clerk removes it by Delete
// Transaction on a connection of its own, cash and bank alike: the window's save is refused with
// the message a document with a header gives, posts nothing again, and the deletion log keeps its
// rows.
TEST_F(AgeingRecallTest, AReceiptDeletedWhileRecalledIsNotPostedAgain) {
    TARVIK_REQUIRE_DATABASE();
    // Both vouchers are built before either is saved, from the same open items. The second round
    // therefore relies on the first deletion putting the balances back. The cash receipt is
    // allocated in full (150 + 50 = 200), the bank receipt only to 150 of its 300.
    const struct {
        const char *name;
        AgeingVoucher voucher;
    } kinds[] = {{"cash receipt", cashReceipt("200", {"150", "50"})},
                 {"bank receipt", bankVoucher(true, "300", 0, {"50", "100"})}};
    platform::Db other = db().openCompanyAgain(u"clerk2"_s);
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.name);
        const qint64 no = saved(k.voucher);
        const int type = k.voucher.vrtype;
        AgeingWindow w;
        w.Form_Load(u"Customer"_s);
        w.openFromExplorer();
        if (type == CashReceipt)
            w.OptCash_Click();
        w.txtVouNo = QString::number(no);
        responder.setDefault(Answer::Ok);
        w.recallReceipt();
        ASSERT_EQ(w.txtFind, "T");
        ASSERT_EQ(w.txtVrType, QString::number(type));

        // The deletion runs on the other connection and the window is not told, so it still shows
        // the voucher as recalled.
        const DeletionOutcome deleted =
            TransactionDeletion::run(other, {type, no, u"2026"_s, QString::number(no)}, 5,
                                     QDateTime(QDate(2026, 6, 2), QTime(9, 0)), {});
        ASSERT_TRUE(deleted.deleted) << deleted.message.toStdString();
        // Every statement is ordered, so equal contents always give equal text and one comparison
        // covers all the tables listed.
        const auto state = [&] {
            return dump({"SELECT VRNO, VRTYPE, AMOUNT, BALANCE, AGAINST FROM TACR ORDER BY VRTYPE, "
                         "VRNO, AGAINST, AMOUNT",
                         "SELECT VRNO, VRTYPE, SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 ORDER "
                         "BY VRTYPE, VRNO, SLNO, NACCODE",
                         "SELECT VRNO, VRTYPE, SLNO, DRAMT, CRAMT FROM QEL0023_2026 ORDER BY "
                         "VRTYPE, VRNO, SLNO",
                         "SELECT AGEBNO, AGEAMT, TRANID FROM QEL0024 ORDER BY TRANID",
                         "SELECT NBNKVRNO, VRTYPE, STATUS FROM QEL0019 ORDER BY NBNKVRNO",
                         "SELECT FOLDERNO, ALREADYPAID FROM FolderMaster ORDER BY FOLDERNO",
                         "SELECT VRNO, VRTYPE, SLNO, DRAMT, CRAMT FROM QEL0013_DeleteLog ORDER BY "
                         "VRTYPE, VRNO, SLNO"});
        };
        const std::string afterDeletion = state();
        const qint64 logged =
            count(u"QEL0013_DeleteLog"_s, u"VRTYPE = ? AND VRNO = ?"_s, {type, no});
        // Without logged rows, the later comparison of the two counts would pass with nothing to
        // protect.
        EXPECT_GT(logged, 0);

        responder.clear();
        // Yes to every question keeps the save from stopping at a prompt, so the refusal has to
        // come from the missing document.
        responder.setDefault(Answer::Yes);
        w.CmdSave_Click();
        EXPECT_TRUE(responder.texts().contains(QString::fromLatin1(test::DocumentGone)))
            << responder.texts().join(u'|').toStdString();
        EXPECT_FALSE(responder.texts().contains(u"Added sucessfully!"_s));
        EXPECT_EQ(state(), afterDeletion);
        EXPECT_EQ(count(u"QEL0013_DeleteLog"_s, u"VRTYPE = ? AND VRNO = ?"_s, {type, no}), logged);
        EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
        EXPECT_EQ(balanceOf("TACR", 502, 10), m("150"));
        test::expectBooksAgree(company(), year);
    }
    other.close();
}

TEST_F(AgeingRecallTest, AnUnknownNumberLeavesTheWindowAsItWas) {
    TARVIK_REQUIRE_DATABASE();
    AgeingWindow w;
    w.Form_Load(u"Customer"_s);
    w.openFromExplorer();
    w.OptCash_Click();
    w.txtVouNo = u"999"_s;
    EXPECT_EQ(w.recallReceipt(), "");
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(w.txtFind, "F");
    EXPECT_EQ(w.txtVouNo, "999");
}

TEST_F(AgeingRecallTest, DeleteReversesTheRecalledBankReceiptWholeAndClearsTheWindow) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = saved(bankVoucher(true, "300", 0, {"200", "100"}));
    AgeingWindow w;
    open(w, true, no);
    w.recallReceipt();
    // Drops the recall's own message, so that the first record is the question asked by the
    // delete.
    responder.clear();
    responder.setDefault(Answer::Yes);
    EXPECT_EQ(w.CmdDelete_Click(), "txtVouNo");
    ASSERT_FALSE(responder.records().empty());
    EXPECT_EQ(responder.records().front().text, "Are you sure to Delete ?");
    EXPECT_EQ(responder.records().front().title, "Morvane");
    EXPECT_EQ(voucherRows(3, no), 0);
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    EXPECT_EQ(balanceOf("TACR", 502, 10), m("150"));
    EXPECT_EQ(moneyOf(u"SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = 'F1'"_s), m("0"));
    // The elements of a braced list in a range-for must share one type, hence the cast of the
    // plain 2.
    for (qint64 a : {ChequesReceived, qint64(2)})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    EXPECT_EQ(w.txtFind, "F");
    EXPECT_EQ(w.txtAmount, "");
}

TEST_F(AgeingRecallTest, NoRightsNoAnswerOrAChequeBankedDeletesNothing) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = saved(bankVoucher(true, "100"));
    const qint64 before = voucherRows(3, no);
    // Makes sure there are rows to lose; otherwise an unchanged count would prove nothing.
    ASSERT_GT(before, 0);
    enum class Stop { Rights, No, Banked };
    // All rounds use the same saved voucher, so each must leave it in place. The rights round puts
    // its permission back, and the banked round comes last because its change to the cheque is not
    // undone.
    for (Stop stop : {Stop::Rights, Stop::No, Stop::Banked}) {
        AgeingWindow w;
        open(w, true, no);
        w.recallReceipt();
        responder.clear();
        responder.setDefault(Answer::Yes);
        if (stop == Stop::Rights)
            system().exec(u"DELETE FROM PERMISSIONSS WHERE UID = 5"_s);
        // The queued No has to answer the delete question ahead of the default Yes.
        if (stop == Stop::No)
            responder.queue(Answer::No);
        // The cheque is banked after the recall, so the delete must go by the register's present
        // status and not by what the window loaded.
        if (stop == Stop::Banked)
            ChequeRegister::move(company(),
                                 ChequeRegister::find(company(), 3, no, year.yearId)->bdocno,
                                 ChequeStatus::Banked);
        w.CmdDelete_Click();
        EXPECT_EQ(voucherRows(3, no), before) << int(stop);
        if (stop == Stop::Rights) {
            // Missing rights must stop the delete before the user is asked anything.
            EXPECT_FALSE(responder.texts().contains(u"Are you sure to Delete ?"_s));
            EXPECT_EQ(w.txtFind, "T"); // the window keeps the voucher
            system().exec(u"INSERT INTO PERMISSIONSS (UID, RID) VALUES (5, 1)"_s);
        }
        if (stop == Stop::No) {
            EXPECT_EQ(w.txtFind, "F"); // cleared all the same
        }
        if (stop == Stop::Banked) {
            EXPECT_EQ(responder.lastText(), "Can not delete receipt.Cheque already reconciled");
            EXPECT_EQ(w.txtFind, "T");
        }
    }
}

TEST_F(AgeingRecallTest, EnterInTheNumberBoxRecallsThroughTheWindow) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = saved(bankVoucher(true, "100"));
    // The party kind that other tests pass to Form_Load is put in the main window's panel here,
    // before the registry hands out the form.
    main.setPanelText(4, u"Customer"_s);
    auto *f = qobject_cast<forms::FAgeIng *>(core::FormRegistry::instance().form(u"FAgeIng"_s));
    ASSERT_TRUE(f);
    f->openFromExplorer();
    // Reads the widgets by object name, so the checks below cover what the form displays and not
    // just the values the window logic holds.
    auto text = [f](const char *name) {
        return f->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    };
    QLineEdit *number = f->findChild<QLineEdit *>(u"txtVouNo"_s);
    number->setText(QString::number(no));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(responder.texts().value(0), u"Bank Receipt No ["_s + QString::number(no) + u"]"_s);
    EXPECT_EQ(text("txtAmount"), "100.00");
    EXPECT_EQ(text("TxtName"), "Alba Tours");
    EXPECT_EQ(text("txtChqNo"), "004711");
    EXPECT_EQ(text("txtDrnBank"), "Harbour Bank");
}

} // namespace
