/*
 * Drives the receipts and payments window against a test database, mostly by calling the handlers
 * of its model AgeingWindow directly and, in two tests, through the FAgeIng form itself. A test
 * loads the window for a party kind, picks a payment method and a party, types allocations into
 * the grid and saves or cancels. Handlers answer with a control name, an empty string or "close",
 * while responder supplies the answers to prompts and records their texts. Loading has to come
 * before opening, and the party before any allocation, because the party code fills the grid with
 * open items.
 */
#include "AgeingFixture.h"

#include "accounts/cashbank/forms/AgeingWindow.h"
#include "accounts/cashbank/forms/FAgeIng.h"
#include "accounts/masters/forms/FList.h"
#include "core/ui/FormRegistry.h"
#include "support/BooksAgree.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::AgeingWindow;
using platform::Answer;

namespace {

class AgeingWindowTest : public test::AgeingTest {
protected:
    // Runs after every test, also after those that did not load the form. Without it, an FAgeIng
    // loaded by one test would still be registered when a later one asks for it by name.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm(QStringLiteral("FAgeIng"));
        test::AgeingTest::TearDown();
    }
    // Types into the allocation column of a receipt-grid row as the editor would.
    static void allocate(AgeingWindow &w, int row, const QString &text) {
        // The three calls keep the order of a real edit: the cell is opened, its text changes,
        // then the cell is left. The value is judged and formatted by the time the cell has been
        // left, so 125.5 reads back as 125.50.
        w.GrdTrans.StartEdit(row, AgeingWindow::AllocCol);
        w.GrdTrans.editorTextChanged(text);
        w.GrdTrans.leaveCell();
    }
    // A customer's cash receipt window with the customer chosen by its user code.
    void cashWindow(AgeingWindow &w, const char *amount) {
        // The explorer opens the window on bank receipts, so OptCash_Click has to follow it to
        // reach voucher type 1. Customer 100 then brings invoices 501 (200 open) and 502 (150
        // open) into rows 1 and 2. The amount is plain text set last and runs no handler.
        w.Form_Load(QStringLiteral("Customer"));
        w.openFromExplorer();
        w.OptCash_Click();
        w.partyCodeChanged(AgeingSide::Receipt, QStringLiteral("100"));
        w.txtAmount = QString::fromLatin1(amount);
    }
    qint64 written() {
        // Adds the ledger lines, the allocations and the cash receipts' own items, so 0 means that
        // none of them was written. TACR is filtered by type because the fixture's invoices are
        // kept in the same table.
        return ownRows(QStringLiteral("QEL0013_2026")) + count(QStringLiteral("QEL0024")) +
               count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 1"));
    }
};

TEST_F(AgeingWindowTest, FromTheCustomerListBankReceiptsShowTheNextNumberWithoutTakingIt) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKRECTNO", 41);
    AgeingWindow w;
    w.Form_Load(QStringLiteral("Customer"));
    EXPECT_EQ(w.openFromExplorer(), "txtBank");
    EXPECT_EQ(w.sTab, 0);
    EXPECT_TRUE(w.OptBank);
    EXPECT_TRUE(w.FrameBankVisible);
    EXPECT_EQ(w.receiptCaption, "Bank Receipts");
    EXPECT_EQ(w.paymentCaption, "Bank Payments");
    EXPECT_EQ(w.lblName, "Customer Receipts & Payments");
    EXPECT_EQ(w.acCodeCaption, "Customer");
    // Voucher types run 1 cash receipt, 2 cash payment, 3 bank receipt and 4 bank payment.
    EXPECT_EQ(w.txtVrType, "3");
    EXPECT_EQ(w.txtVouNo, "41");
    EXPECT_EQ(w.DtpDate, "01/Jun/2026");
    // The window shows the counter's present value. The number is drawn at save time, so opening
    // and closing the window leaves no gap in the series.
    EXPECT_EQ(counter("NBNKRECTNO"), 41);
    // Row 0 holds no item, hence the extra row; the first open item is in row 1.
    EXPECT_EQ(w.GrdTrans.Rows(), AgeingWindow::GridRows + 1);
    EXPECT_EQ(w.GrdTrans.Cols(), AgeingWindow::ColumnCount);
    // Activation keeps the type of the chosen option.
    w.OptCash_Click();
    w.Form_Activate();
    EXPECT_EQ(w.txtVrType, "1");
}

TEST_F(AgeingWindowTest, FromAFolderTheGridOffersOnlyTheFoldersOpenInvoices) {
    TARVIK_REQUIRE_DATABASE();
    // Two items that must stay out of the grid: invoice 503 lies in folder F7, and item 520 below
    // is assigned to F1 but has type 12, where the invoices have type 10.
    invoice(503, 9003, "40", "F7");
    company().exec(QStringLiteral(
        "INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, AGAINST, "
        "BALANCE, "
        "YEARID, ASSIGN) VALUES ('2026-05-09', 1, 520, 12, 100, 2, 15, 520, 15, '2026', 'F1')"));
    AgeingWindow w;
    w.Form_Load(QStringLiteral("Customer"));
    w.openForFolder(true, QStringLiteral("F1"), QStringLiteral("100"), QStringLiteral("Alba Tours"),
                    QStringLiteral("100"));
    EXPECT_EQ(w.txtFlag, "FolderF1");
    EXPECT_EQ(w.txtRef, "F1");
    EXPECT_EQ(w.txtFind, "F");
    EXPECT_EQ(w.GrdTrans.Grd(1, 0), "501");
    EXPECT_EQ(w.GrdTrans.Grd(2, 0), "502");
    // An empty third row proves that neither 503 nor 520 was taken in.
    EXPECT_EQ(w.GrdTrans.Grd(3, 0), "");
    // Column 9 carries the invoice's BillDetails TRANID, 9001 for invoice 501.
    EXPECT_EQ(w.GrdTrans.Grd(1, 9), "9001");
    EXPECT_TRUE(w.labCustBalance.startsWith("Current Balance : "));
}

TEST_F(AgeingWindowTest, TheGridGrowsPastFifteenRowsToHoldEveryItem) {
    TARVIK_REQUIRE_DATABASE();
    // Eighteen invoices and the fixture's two make 20 items. They fill rows 1 to 20, the last
    // being 600 + 17 = 617, and with row 0 the grid needs at least 21 rows.
    for (int i = 0; i < 18; ++i)
        invoice(600 + i, 9100 + i, "10", "F3");
    AgeingWindow w;
    cashWindow(w, "10");
    EXPECT_EQ(w.GrdTrans.Grd(20, 0), "617");
    EXPECT_GE(w.GrdTrans.Rows(), 21);
}

TEST_F(AgeingWindowTest, AllocationCellTakesPositiveNumbersOnRowsWithAnItem) {
    TARVIK_REQUIRE_DATABASE();
    AgeingWindow w;
    cashWindow(w, "300");
    allocate(w, 1, QStringLiteral("125.5"));
    EXPECT_EQ(w.GrdTrans.Grd(1, 6), "125.50");
    EXPECT_EQ(w.txtBillsTotal, "125.50");
    allocate(w, 1, QStringLiteral("0"));
    EXPECT_EQ(w.GrdTrans.Grd(1, 6), "125.50"); // 0 leaves the cell as it was
    allocate(w, 2, QStringLiteral("999"));
    EXPECT_EQ(w.GrdTrans.Grd(2, 6), "150.00"); // no more than the balance the row shows
    // Row 2 keeps its 150.00, since 0 is ignored here as well: 125.50 + 150.00 = 275.50.
    allocate(w, 2, QStringLiteral("0"));
    EXPECT_EQ(w.txtBillsTotal, "275.50");
    // A new positive number replaces the old one, so the total falls to 125.50 + 20.00 = 145.50.
    // The 9 typed into the empty row 5 adds nothing to it.
    allocate(w, 2, QStringLiteral("20"));
    allocate(w, 5, QStringLiteral("9"));
    EXPECT_EQ(w.GrdTrans.Grd(5, 6), ""); // no open item on the row
    EXPECT_EQ(w.txtBillsTotal, "145.50");
}

TEST_F(AgeingWindowTest, OverAllocationIsRefusedAndNothingIsWritten) {
    TARVIK_REQUIRE_DATABASE();
    AgeingWindow w;
    cashWindow(w, "100");
    allocate(w, 1, QStringLiteral("60"));
    // Both cells are within their rows' balances, so the grid accepts them. Together they make
    // 100.01, a penny above the receipt, which is found when the voucher is saved.
    allocate(w, 2, QStringLiteral("40.01"));
    // With Yes to every question, the refusal can't come from an answer.
    responder.setDefault(Answer::Yes);
    EXPECT_EQ(w.CmdSave_Click(), "txtAmount");
    EXPECT_EQ(responder.lastText(), "You cannot allocate more than receipt");
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(w.txtAmount, "100"); // the entries stay
}

TEST_F(AgeingWindowTest, UnallocatedQuestionNoWritesNothingYesSavesAndClears) {
    TARVIK_REQUIRE_DATABASE();
    AgeingWindow w;
    cashWindow(w, "100");
    allocate(w, 1, QStringLiteral("60"));
    // Queued answers are used up in the order in which the questions come.
    responder.queue(Answer::Yes); // Do you want to save?
    responder.queue(Answer::No);  // unallocated
    EXPECT_EQ(w.CmdSave_Click(), "");
    EXPECT_EQ(responder.lastText(), "Do you want to save unallocated receipts?");
    EXPECT_EQ(written(), 0);
    // The allocation survives the No, so the second save below works on the same entries.
    EXPECT_EQ(w.GrdTrans.Grd(1, 6), "60.00");

    responder.clear();
    responder.setDefault(Answer::Yes);
    // Changed after the window was opened: the save draws 3 from the counter, and the cleared
    // window then shows 4.
    setCounter("NRECTNO", 3);
    EXPECT_EQ(w.CmdSave_Click(), "txtVouNo");
    EXPECT_TRUE(responder.texts().contains("Added sucessfully!"))
        << responder.texts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("QEL0024")), 1);
    // Invoice 501 goes from 200 to 140 by the 60 allocated; the other 40 of the receipt stays
    // unallocated.
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("140"));
    // Cleared for the next voucher of the same type.
    EXPECT_TRUE(w.windowClear);
    EXPECT_EQ(w.txtVrType, "1");
    EXPECT_EQ(w.txtVouNo, "4");
    EXPECT_EQ(w.txtAmount, "");
    EXPECT_EQ(w.GrdTrans.Grd(1, 0), "");
}

TEST_F(AgeingWindowTest, ChequeOnABankWithoutClearingAccountIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    AgeingWindow w;
    w.Form_Load(QStringLiteral("Customer"));
    w.openFromExplorer();
    w.partyCodeChanged(AgeingSide::Receipt, QStringLiteral("100"));
    w.txtAmount = QStringLiteral("50");
    w.txtBank = QStringLiteral("City Bank");
    // A control id of 0 means that the bank has no clearing account. A cheque is posted to that
    // account instead of the bank, so the save has nowhere to put it.
    w.BnkBankCtrlId = QStringLiteral("0");
    w.BnkBankGrpId = QStringLiteral("9");
    w.txtBankNaCCode = QStringLiteral("60");
    w.txtChqNo = QStringLiteral("100234");
    w.dtpChkDate = QStringLiteral("01/Jun/2026");
    responder.setDefault(Answer::Yes);
    w.CmdSave_Click();
    EXPECT_EQ(responder.lastText(), "Cheque Received A/c not set for this bank");
    EXPECT_EQ(written(), 0);

    responder.clear();
    // Bacs is posted to the bank itself, so the missing clearing account no longer matters and the
    // save gets as far as the empty reference.
    w.cmbPAYMTH_Click(1); // Bacs
    EXPECT_TRUE(w.fraNotChequeVisible);
    w.dtpNCDate = QStringLiteral("01/Jun/2026");
    EXPECT_EQ(w.CmdSave_Click(), "txtNCRef");
    EXPECT_EQ(responder.lastText(), "Reference should not be empty");
    EXPECT_EQ(written(), 0);
    w.cmbPAYMTH_Click(0);
    EXPECT_FALSE(w.fraNotChequeVisible);
}

TEST_F(AgeingWindowTest, TabChangeWithCashEmptiesTheSideLeftAndShowsTheNextPayment) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NPYMTNO", 12);
    AgeingWindow w;
    cashWindow(w, "100");
    w.txtRef = QStringLiteral("R");
    // The cash option outlives the change of tab: type 1 becomes type 2, and the number comes from
    // the payments' counter.
    EXPECT_EQ(w.sTab_Click(1), "txtVNoPay");
    EXPECT_EQ(w.txtVrType, "2");
    EXPECT_EQ(w.txtVNoPay, "12");
    EXPECT_EQ(w.txtAmount, "");
    EXPECT_EQ(w.TxtName, "");
    EXPECT_EQ(w.txtRef, "");
}

TEST_F(AgeingWindowTest, CancelAsksOnAClearWindowAndClearsAShownVoucher) {
    TARVIK_REQUIRE_DATABASE();
    AgeingWindow w;
    cashWindow(w, "100");
    // Clear means that no voucher is shown. The window asks before closing even though a customer
    // and an amount have been entered.
    responder.queue(Answer::No);
    EXPECT_EQ(w.cmdCancel_Click(), "");
    EXPECT_EQ(responder.lastText(), "Are you sure you want to Exit this Form");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    w.windowClear = false; // a recalled voucher is shown
    responder.clear();
    // Cancelling a shown voucher clears it without a question and sets the window back to clear,
    // so the next cancel asks again and Yes closes it.
    EXPECT_EQ(w.cmdCancel_Click(), "txtVouNo");
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(w.txtAmount, "");
    responder.setDefault(Answer::Yes);
    EXPECT_EQ(w.cmdCancel_Click(), "close");
}

TEST_F(AgeingWindowTest, TheSupplierExplorersTransOpensTheWindowAsItsCommandDoesAndSaves) {
    TARVIK_REQUIRE_DATABASE();
    // The fixture's customer invoices, in the customer's running row as their postings left it.
    company().exec(QStringLiteral("DELETE FROM QEL0022 WHERE PRTYCODE = ? AND BDATE = ?"),
                   {Customer, year.end});
    addPartyRow(Customer, year.end, "350", "0");
    // The list takes its party kind from this panel, so it has to be set before FList is fetched.
    main.setPanelText(4, QStringLiteral("Supplier"));
    auto *list = qobject_cast<accounts::masters::forms::FList *>(
        core::GetFormByName(QStringLiteral("FList")));
    ASSERT_TRUE(list);
    list->Toolbar1_Click(QStringLiteral("Trans"));
    auto *f = qobject_cast<forms::FAgeIng *>(
        core::FormRegistry::instance().loadedForm(QStringLiteral("FAgeIng")));
    ASSERT_TRUE(f);
    const auto text = [f](const char *box) {
        return f->findChild<QLineEdit *>(QString::fromLatin1(box))->text();
    };
    EXPECT_EQ(f->lblName->text(), "Supplier Receipts & Payments");
    // Suppliers open on the payments tab, customers on the receipts tab (index 0).
    EXPECT_EQ(f->sTab->currentIndex(), 1);
    EXPECT_EQ(f->sTab->tabText(1), "Bank Payments");
    EXPECT_TRUE(f->OptBank->isChecked());
    EXPECT_FALSE(text("txtVNoPay").isEmpty());
    EXPECT_EQ(text("DtpDatePay"), "01/Jun/2026");

    f->OptCash->click();
    EXPECT_EQ(f->sTab->tabText(1), "Cash Payments");
    // Typed key by key as a clerk would, so the name has to come from the form's own handling of
    // the finished code.
    QTest::keyClicks(f->findChild<QLineEdit *>(QStringLiteral("txtAcCodePay")), "200");
    EXPECT_EQ(text("txtNamePay"), "Sky Lines");
    f->findChild<QLineEdit *>(QStringLiteral("txtAmountPay"))->setText(QStringLiteral("300.00"));
    responder.setDefault(Answer::Yes);
    f->CmdSave->click();
    EXPECT_TRUE(responder.texts().contains("Added sucessfully!"))
        << responder.texts().join(" / ").toStdString();
    EXPECT_GT(count(QStringLiteral("QEL0013_2026"), QStringLiteral("VRTYPE = 2")), 0);
    test::expectBooksAgree(company(), year);
}

TEST_F(AgeingWindowTest, ASaveWithoutAPaymentMethodSaysWhyNothingWasSaved) {
    TARVIK_REQUIRE_DATABASE();
    AgeingWindow w;
    // Neither openFromExplorer nor an option click follows, so no payment method is chosen. The
    // tab is set as a plain field for the same reason.
    w.Form_Load(QStringLiteral("Supplier"));
    w.sTab = 1;
    w.DtpDatePay = QStringLiteral("01/Jun/2026");
    w.txtAmountPay = QStringLiteral("300.00");
    responder.setDefault(Answer::Yes);
    w.CmdSave_Click();
    EXPECT_EQ(responder.lastText(), "Nothing was saved: choose Cash, Bank or Credit Card first.");
    EXPECT_EQ(written(), 0);
}

TEST_F(AgeingWindowTest, TheFormShowsTheModelUnderItsGivenNames) {
    TARVIK_REQUIRE_DATABASE();
    main.setPanelText(4, QStringLiteral("Customer"));
    auto *f = qobject_cast<forms::FAgeIng *>(core::GetFormByName(QStringLiteral("FAgeIng")));
    ASSERT_TRUE(f);
    f->openFromExplorer();
    for (const char *name : {"txtVouNo", "txtVNoPay", "txtCustID", "txtCustIDPay", "txtVrType",
                             "txtFind", "txtFlag", "txtBankNaCCode", "BnkBankCtrlId", "txtNCRef"})
        EXPECT_TRUE(f->findChild<QLineEdit *>(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(f->OptBank->isChecked());
    EXPECT_EQ(f->sTab->tabText(0), "Bank Receipts");
    EXPECT_EQ(f->findChild<QLineEdit *>("txtVrType")->text(), "3");
    // The party pick's return fills the side and the grid follows the party code.
    f->findChild<QLineEdit *>("txtCustID")->setText(QStringLiteral("100"));
    // Read from the model behind the form, which shows that text set in a form control reaches the
    // model and its grid.
    EXPECT_EQ(f->window().GrdTrans.Grd(1, 0), "501");
}

} // namespace
