/*
 * Drives the bank tab of the transaction window against a test company and checks what each action
 * leaves in the ledgers, the cheque register and the boxes. Most tests fill the tab through
 * bankWindow, save, and then read the rows back by voucher type (3 for a receipt, 4 for a payment)
 * and number. Others recall a saved voucher to replace or delete it, or ask the tab which pick
 * list belongs to the focused box. The window object is used without its form, except in the last
 * test, which goes through FTran by member name. Vouchers that change the books are followed by
 * checks of the running rows or of the books as a whole.
 */
#include "BankFixture.h"

#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/forms/BankTab.h"
#include "accounts/cashbank/forms/FTran.h"
#include "accounts/cashbank/forms/TranWindow.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"

#include <QPushButton>
#include <QTabWidget>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using namespace Qt::Literals::StringLiterals;
using forms::BankTab;
using forms::TranWindow;
using platform::Answer;
using platform::Row;
using Focus = TranWindow::Focus;

namespace {

class TranBankTest : public test::BankTest {
protected:
    void TearDown() override {
        // The form registry outlives the test, so a form opened by the drill-down test is unloaded
        // while the base fixture's set-up still stands.
        core::FormRegistry::instance().unloadForm(u"FTran"_s);
        test::BankTest::TearDown();
    }
    // A bank receipt window with the bank and the sales account chosen as the picks leave them.
    void bankWindow(TranWindow &w, const char *amount, int type = 3) {
        w.Form_Load(u"Bank"_s, u"Transaction"_s);
        // Set after Form_Load, which has already shown the receipt number. For a payment the save
        // must therefore take its number by this type and not from the box: with NBNKPYMTNO at 8,
        // voucher 8 is written.
        w.mVrType = QString::number(type);
        BankTab &b = w.bank();
        b.txtBank = u"City Bank"_s;
        b.txtBankUCode = u"1100"_s;
        // The codes are kept apart from the names shown. The checks go by the code as well as the
        // name: a bank code of 0 is refused even with "City Bank" in the box.
        b.BnkBankId = QString::number(Bank);
        b.BnkBankGrpId = u"17"_s;
        b.BnkBankCtrlId = QString::number(ChequesReceived);
        b.TxtParty = u"Sales"_s;
        b.txtPartyUCode = u"5001"_s;
        b.BnkAccId = QString::number(Sales);
        b.BnkAccCtrlId = QString::number(Sales);
        b.BnkAccGrpId = u"13"_s;
        // Marks the chosen account as nominal; a party's voucher shows 0002 here instead.
        b.BnkTablType = u"0011"_s;
        b.txtChequeNo = u"77"_s;
        b.TxtDrawnBank = u"Harbour Bank"_s;
        b.txtAmount = QString::fromLatin1(amount);
        b.txtNarration = u"Fees"_s;
        // The apostrophe must come through the save and the recall unchanged, which shows that the
        // text is not pasted raw into a statement.
        w.txtRefNo = u"R'7"_s;
        w.txtCurrency = u"1"_s;
    }
    // Bank receipt 50 of 100.00 from the sales account, saved through the tab.
    void saveReceipt50() {
        // Fixes the number the save will take, so that callers can ask for voucher 50 by name.
        setCounter("NBNKRECTNO", 50);
        TranWindow w;
        bankWindow(w, "100");
        w.BtnSave_Click();
    }
};

TEST_F(TranBankTest, ABankReceiptWritesTwoLinesAndARegisterRowTheSlipsIgnore) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKRECTNO", 50);
    setCounter("BDOCNO", 700);
    TranWindow w;
    bankWindow(w, "100.00");
    EXPECT_EQ(w.tabPage, 2);
    EXPECT_EQ(w.lblName, "Bank Receipt");
    EXPECT_EQ(w.txtRecVouNo, "50");
    // A successful save sends the cursor to the number box for the next voucher and, unlike the
    // cash tab, shows no message.
    EXPECT_EQ(w.BtnSave_Click(), Focus::Number);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u'|').toStdString();
    const auto l = lines(3, 50);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].integer("SLNO"), 1);
    EXPECT_EQ(l[0].integer("NACCODE"), Bank);
    EXPECT_EQ(l[0].integer("ACGRPCODE"), 17);
    EXPECT_EQ(l[0].money("DRAMT"), m("100"));
    EXPECT_EQ(l[1].integer("SLNO"), 2);
    EXPECT_EQ(l[1].integer("NACCODE"), Sales);
    EXPECT_EQ(l[1].money("CRAMT"), m("100"));
    for (const Row &line : l) {
        EXPECT_EQ(line.money("CRNCYAMT"), m("0"));
        EXPECT_EQ(line.integer("CRNCYCODE"), 1);
        EXPECT_EQ(line.text("NARR"), "Fees");
        EXPECT_EQ(line.text("VRREF"), "R'7");
    }
    // The other side is a nominal account, so the party ledger gets no row.
    EXPECT_EQ(ownRows(u"QEL0023_2026"_s), 0);
    const auto e = ChequeRegister::find(company(), 3, 50, year.yearId);
    ASSERT_TRUE(e);
    // The register row is written with the method Others, which is what keeps it off the slips.
    // Its document number comes from the BDOCNO counter, here 700.
    EXPECT_EQ(e->paymth, PaymentMethodCode::Others);
    EXPECT_EQ(e->naccode, Bank);
    EXPECT_EQ(e->bnkcode, Bank);
    EXPECT_EQ(e->bdocno, 700);
    EXPECT_EQ(e->status, "R");
    EXPECT_EQ(e->chqno, "77");
    EXPECT_EQ(e->bankname, "Harbour Bank");
    // Holds the nominal code, not a party's; partyTablType 0011 tells a reader which of the two it
    // is.
    EXPECT_EQ(e->prtycode, Sales);
    EXPECT_EQ(e->partyTablType, "0011");
    EXPECT_EQ(e->chqamt, m("100"));
    expectRunningRow(core::NominalLedger, Bank);
    expectRunningRow(core::NominalLedger, Sales);
    // The tab is empty again with the next number shown.
    EXPECT_EQ(w.bank().txtBank, "");
    EXPECT_EQ(w.bank().txtAmount, "");
    EXPECT_EQ(w.txtRecVouNo, "51");
    EXPECT_EQ(w.txtFind, "False");
    test::expectBooksAgree(company(), year);
}

TEST_F(TranBankTest, APaymentCreditsTheBankAndDebitsTheAccount) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKPYMTNO", 8);
    TranWindow w;
    bankWindow(w, "45.50", 4);
    EXPECT_EQ(w.BtnSave_Click(), Focus::Number);
    const auto l = lines(4, 8);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].money("CRAMT"), m("45.50"));
    EXPECT_EQ(l[1].money("DRAMT"), m("45.50"));
    EXPECT_EQ(ChequeRegister::find(company(), 4, 8, year.yearId)->status, "P");
    test::expectBooksAgree(company(), year);
}

TEST_F(TranBankTest, TheChecksRefuseInOrderAndWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    // One spoiled field for one expected message and box. The label is printed when a case fails,
    // since the cases share the same assertions.
    struct Case {
        const char *what;
        std::function<void(TranWindow &)> change;
        const char *message;
        const char *box;
    } cases[] = {
        {"no bank", [](TranWindow &w) { w.bank().txtBank.clear(); }, "Please Specify the Bank Name",
         "txtBank"},
        {"bank code 0", [](TranWindow &w) { w.bank().BnkBankId = u"0"_s; },
         "Please Specify the Bank Name", "txtBank"},
        {"no account", [](TranWindow &w) { w.bank().BnkAccId.clear(); },
         "Please Specify the Account Name", "TxtParty"},
        {"amount 0", [](TranWindow &w) { w.bank().txtAmount = u"0"_s; },
         "Please Specify the amount", "txtAmount"},
        {"no amount", [](TranWindow &w) { w.bank().txtAmount.clear(); },
         "Please Specify the amount", "txtAmount"},
        {"the bank as account", [](TranWindow &w) { w.bank().BnkAccId = QString::number(Bank); },
         "Duplicate A/c name found, please varify.", "TxtParty"},
    };
    // A fresh, fully valid window per case, so the changed field is the sole reason for the
    // refusal.
    for (const Case &c : cases) {
        TranWindow w;
        bankWindow(w, "100");
        c.change(w);
        responder.clear();
        // The returned focus says just that the cursor goes to the bank tab; focusBox names the
        // box in it.
        EXPECT_EQ(w.BtnSave_Click(), Focus::BankBox) << c.what;
        EXPECT_EQ(responder.lastText(), QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(responder.lastTitle(), "Morvane");
        EXPECT_EQ(w.bank().focusBox, QString::fromLatin1(c.box)) << c.what;
    }
    TranWindow w;
    bankWindow(w, "100");
    // The boxes are all valid here, so the refusal comes from the date alone, and the cursor goes
    // there.
    w.dtpTransDate = u"01/Jun/2025"_s;
    EXPECT_EQ(w.BtnSave_Click(), Focus::Date);
    // Checked after all seven refused saves: neither a ledger line nor a register row may be left
    // behind.
    EXPECT_EQ(ownRows(u"QEL0013_2026"_s), 0);
    EXPECT_EQ(count(u"QEL0019"_s), 0);
}

TEST_F(TranBankTest, ARecalledVoucherIsShownAndReplacedUnderItsNumberAndDocument) {
    TARVIK_REQUIRE_DATABASE();
    // Must be set before the save, so that the document number is known when the replacement is
    // compared with it.
    setCounter("BDOCNO", 700);
    saveReceipt50();
    TranWindow w;
    w.Form_Load(u"Bank"_s, u"Transaction"_s);
    w.txtRecVouNo = u"50"_s;
    // Leaving the number box with a number the register holds recalls the voucher. From here
    // txtFind is "True", and a save replaces instead of adding.
    EXPECT_EQ(w.numberEnter(), Focus::Number);
    const BankTab &b = w.bank();
    EXPECT_EQ(w.txtFind, "True");
    EXPECT_EQ(w.lblName, "Bank Receipt");
    EXPECT_EQ(w.txtRefNo, "R'7");
    EXPECT_EQ(w.txtCurrency, "1");
    EXPECT_EQ(w.dtpTransDate, "01/Jun/2026");
    EXPECT_EQ(b.txtBank, "City Bank");
    EXPECT_EQ(b.txtBankUCode, "1100");
    // The codes must come back along with the names, because the save that follows works from
    // them.
    EXPECT_EQ(b.BnkBankId, "110");
    EXPECT_EQ(b.BnkBankGrpId, "17");
    EXPECT_EQ(b.TxtParty, "Sales");
    EXPECT_EQ(b.txtPartyUCode, "5001");
    EXPECT_EQ(b.BnkAccId, "50");
    EXPECT_EQ(b.BnkAccGrpId, "13");
    EXPECT_EQ(b.BnkTablType, "0011");
    // Typed as 100 and shown again with two decimals.
    EXPECT_EQ(b.txtAmount, "100.00");
    EXPECT_EQ(b.txtNarration, "Fees");
    EXPECT_EQ(b.txtChequeNo, "77");
    EXPECT_EQ(b.TxtDrawnBank, "Harbour Bank");

    w.bank().txtAmount = u"120"_s;
    EXPECT_EQ(w.BtnSave_Click(), Focus::Number);
    const auto l = lines(3, 50);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].money("DRAMT"), m("120"));
    // The replacement changes the amount from 100 to 120 but keeps document 700 and leaves a
    // single register row.
    const auto rows = company().rows(u"SELECT BDOCNO, CHQAMT FROM QEL0019"_s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer("BDOCNO"), 700);
    EXPECT_EQ(rows[0].money("CHQAMT"), m("120"));
    // Still the value left by the first save: 50 was taken then, and replacing takes no new
    // number.
    EXPECT_EQ(counter("NBNKRECTNO"), 51);
    expectRunningRow(core::NominalLedger, Bank);
    expectRunningRow(core::NominalLedger, Sales);

    // A number the register does not know: an empty tab for a new voucher.
    w.txtRecVouNo = u"999"_s;
    w.numberEnter();
    EXPECT_EQ(w.txtFind, "False");
    EXPECT_EQ(w.bank().txtBank, "");
    test::expectBooksAgree(company(), year);
}

TEST_F(TranBankTest, AVoucherOfTheReceiptsWindowIsShownButNeitherSavedNorDeleted) {
    TARVIK_REQUIRE_DATABASE();
    // Posted by the ageing save, which allocates the money to open items; this window does not
    // handle those, so it may show the voucher but not alter it.
    const AgeingSaveResult r = saveAgeingVoucher(company(), year, bankVoucher(true, "100"), {5});
    ASSERT_TRUE(r.posted);
    TranWindow w;
    w.Form_Load(u"Bank"_s, u"Transaction"_s);
    // Receipts and payments are numbered by separate counters, so the type has to be right before
    // the number is looked up.
    w.mVrType = u"3"_s;
    w.txtRecVouNo = QString::number(r.vrno);
    w.numberEnter();
    EXPECT_TRUE(w.readOnly);
    EXPECT_EQ(w.bank().BnkTablType, "0002");
    EXPECT_EQ(w.bank().TxtParty, "Alba Tours");
    EXPECT_EQ(w.bank().BnkAccCtrlId, "2");
    EXPECT_EQ(w.bank().BnkBankCtrlId, "120");
    EXPECT_EQ(w.bank().txtNarration, "Ageing As Bank Receipts");
    EXPECT_EQ(w.BtnSave_Click(), Focus::Unchanged);
    EXPECT_EQ(responder.lastText(), allocationWindowMessage());
    // Yes to any question, so it cannot be an unanswered confirmation that stops the delete.
    responder.setDefault(Answer::Yes);
    EXPECT_EQ(w.BtnDelete_Click(), Focus::Unchanged);
    EXPECT_EQ(responder.lastText(), allocationWindowMessage());
    EXPECT_EQ(lines(3, r.vrno).size(), 2u);
    EXPECT_TRUE(ChequeRegister::find(company(), 3, r.vrno, year.yearId));
}

TEST_F(TranBankTest, TheButtonServesTheBoxThatHasTheFocus) {
    TARVIK_REQUIRE_DATABASE();
    TranWindow w;
    w.Form_Load(u"Bank"_s, u"Transaction"_s);
    BankTab &b = w.bank();
    struct Case {
        const char *box;
        int role;
        // The key names the box the choice returns to. Focus in the code box txtPartyUCode still
        // gives the key TxtParty.
        const char *key; // "" no list
        // False for the narration alone, where Enter does not pass to the next box.
        bool enterMovesOn;
    } cases[] = {{"txtBank", BankTab::BankRole, "txtBank", true},
                 {"txtPartyUCode", BankTab::AccountRole, "TxtParty", true},
                 {"TxtDrawnBank", BankTab::DrawnBankRole, "TxtDrawnBank", true},
                 {"DtpChqDate", BankTab::CalendarRole, "", true},
                 {"txtAmount", BankTab::CalculatorRole, "", true},
                 {"txtNarration", BankTab::CalculatorRole, "", false}};
    for (const Case &c : cases) {
        b.boxFocused(QString::fromLatin1(c.box));
        EXPECT_EQ(b.BankPickRole, c.role) << c.box;
        EXPECT_EQ(w.EnterMovesOn, c.enterMovesOn) << c.box;
        const auto list = b.pickList();
        EXPECT_EQ(list ? list->key : QString(), QString::fromLatin1(c.key)) << c.box;
    }
    // The account list offers neither the cash account nor a control account, and marks its
    // rows nominal for the return.
    b.boxFocused(u"TxtParty"_s);
    const auto list = b.pickList();
    ASSERT_TRUE(list);
    // Done after the list's statement was built: the control flag is read when the statement runs,
    // so account 2 must be missing from the rows.
    company().exec(u"UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE = 2"_s);
    // Without this the loop would also pass on an empty list.
    bool sawSales = false;
    for (const Row &r : company().rows(list->sql)) {
        EXPECT_NE(r.integer("NACCODE"), 1);
        EXPECT_NE(r.integer("NACCODE"), 2);
        EXPECT_EQ(r.at(r.size() - 1).toString(), "0011");
        sawSales = sawSales || r.integer("NACCODE") == Sales;
    }
    EXPECT_TRUE(sawSales);
    // The bank list offers only accounts with bank details.
    b.boxFocused(u"txtBank"_s);
    const auto banks = company().rows(b.pickList()->sql);
    ASSERT_EQ(banks.size(), 1u);
    EXPECT_EQ(banks[0].integer("NACCODE"), Bank);
    EXPECT_EQ(banks[0].integer("BNKRECONSILACCODE"), ChequesReceived);
}

TEST_F(TranBankTest, DeletingACashReceiptRemovesEverythingAndRewritesTheRunningRows) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = SaveReceiptTransaction(
        company(), year, receipt({party(Customer, 2, "60"), account(Sales, "40")}));
    ASSERT_GT(count(u"TACR"_s, u"VRTYPE = 1 AND VRNO = ?"_s, {no}), 0);
    // The refusal comes first, so the second pass also shows that answering No left the voucher
    // whole and still open to recall.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        TranWindow w;
        w.Form_Load(u"Customer"_s, u"Transaction"_s);
        w.txtRecVouNo = QString::number(no);
        w.DisplayDetails(no, 1);
        ASSERT_EQ(w.txtFind, "True");
        responder.clear();
        responder.queue(answer);
        const Focus f = w.BtnDelete_Click();
        EXPECT_EQ(responder.lastText(), "Are you sure to Delete");
        if (answer == Answer::No) {
            EXPECT_EQ(f, Focus::Unchanged);
            // Three lines for two rows: the cash account, the customer's control account and
            // Sales.
            EXPECT_EQ(count(u"QEL0013_2026"_s, u"VRTYPE = 1 AND VRNO = ?"_s, {no}), 3);
            continue;
        }
        EXPECT_EQ(f, Focus::Close);
    }
    EXPECT_EQ(count(u"QEL0013_2026"_s, u"VRTYPE = 1 AND VRNO = ?"_s, {no}), 0);
    EXPECT_EQ(count(u"QEL0023_2026"_s, u"VRTYPE = 1 AND VRNO = ?"_s, {no}), 0);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 1 AND VRNO = ?"_s, {no}), 0);
    // The three nominal accounts the voucher touched; the customer's own ledger is checked
    // separately below.
    for (qint64 a : {qint64(1), qint64(2), Sales})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

TEST_F(TranBankTest, DeletingABankVoucherTakesItsRegisterRowAndNeedsTheModesRight) {
    TARVIK_REQUIRE_DATABASE();
    saveReceipt50();
    // User 5 loses all roles, so each delete in the loop must fail on the right. The default
    // answer Yes rules out a declined question as the cause.
    system().exec(u"DELETE FROM PERMISSIONSS WHERE UID = 5"_s);
    responder.setDefault(Answer::Yes);
    for (const char *mode : {"Nominal", "Customer", "Supplier"}) {
        TranWindow w;
        // The voucher is the same bank receipt each time; what varies is the mode the window was
        // opened in.
        w.Form_Load(QString::fromLatin1(mode), u"Transaction"_s);
        w.mVrType = u"3"_s;
        w.bank().DisplayBankTransaction(50, 3);
        EXPECT_EQ(w.BtnDelete_Click(), Focus::Unchanged) << mode;
        EXPECT_EQ(lines(3, 50).size(), 2u) << mode;
    }
    // With the role back the same voucher can be deleted, together with its register row.
    system().exec(u"INSERT INTO PERMISSIONSS (UID, RID) VALUES (5, 1)"_s);
    TranWindow w;
    w.Form_Load(u"Bank"_s, u"Transaction"_s);
    w.bank().DisplayBankTransaction(50, 3);
    EXPECT_EQ(w.BtnDelete_Click(), Focus::Close);
    EXPECT_TRUE(lines(3, 50).empty());
    EXPECT_FALSE(ChequeRegister::find(company(), 3, 50, year.yearId));
    expectRunningRow(core::NominalLedger, Bank);
    expectRunningRow(core::NominalLedger, Sales);
    test::expectBooksAgree(company(), year);
}

TEST_F(TranBankTest, TheDrillDownShowsTheVoucherOnTheBankTabAndItsSaveReadsTheBoxes) {
    TARVIK_REQUIRE_DATABASE();
    saveReceipt50();
    // The form gets its mode and register from these two panels instead of Form_Load arguments, so
    // they are set before the registry creates it.
    main.setPanelText(4, u"Bank"_s);
    main.setPanelText(5, u"Transaction"_s);
    auto *f = qobject_cast<forms::FTran *>(core::FormRegistry::instance().form(u"FTran"_s));
    ASSERT_TRUE(f);
    // The number is passed as a double and the member is found by its name at run time, so
    // renaming it would break this path without a compile error.
    core::callMember(f, u"DisplayBankTransaction"_s, {50.0, 3});
    EXPECT_EQ(core::readText(f, u"txtFind"_s), "True");
    EXPECT_EQ(core::readText(f, u"txtBank"_s), "City Bank");
    EXPECT_EQ(core::readText(f, u"BnkBankId"_s), "110");
    EXPECT_EQ(core::readText(f, u"TxtParty"_s), "Sales");
    EXPECT_EQ(core::readText(f, u"txtAmount"_s), "100.00");
    EXPECT_EQ(core::readText(f, u"txtNarration"_s), "Fees");
    EXPECT_EQ(f->tabSub->currentIndex(), 2);
    EXPECT_TRUE(f->BtnDelete->isEnabled());

    // Written to the box on the form after the recall. The save has to pick up 130 from there and
    // not the recalled 100.
    core::writeText(f, u"txtAmount"_s, u"130"_s);
    f->BtnSave_Click();
    const auto l = lines(3, 50);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].money("DRAMT"), m("130"));
    EXPECT_EQ(core::readText(f, u"txtFind"_s), "False");
    EXPECT_EQ(core::readText(f, u"txtBank"_s), "");
}

} // namespace
