/*
 * Tests the nominal account form and the logic beneath it, from typing to the stored rows. The
 * form learns what to open from the shared runtime state, which open() sets before it asks the
 * registry for a new form. A save is judged by the account row, the opening balance at the start
 * of the year, the running balance at its end, and the message shown. Accounts of the system are
 * treated apart: cash takes only a new opening, while control and bank accounts are not saved
 * here.
 */
#include "LedgerFixture.h"
#include "accounts/masters/NominalAccounts.h"
#include "accounts/masters/forms/FNomRecord.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class NominalRecordTest : public test::LedgerTest {
protected:
    // Opens a stored account, or an empty form for code 0. The form already open is unloaded
    // first; otherwise the registry could return it with its old entry and the state set here
    // would go unread. The tests therefore overwrite their pointer with each new result.
    forms::FNomRecord *open(qint64 code = 0) {
        core::FormRegistry::instance().unloadForm("FNomRecord");
        rt().vnRecordCode = code;
        rt().vbEditRecord = code > 0;
        return qobject_cast<forms::FNomRecord *>(core::FormRegistry::instance().form("FNomRecord"));
    }
    // A new account typed into the form.
    void type(forms::FNomRecord *f, const char *name, const char *code, const char *debit) {
        f->txtName->setText(name);
        // Read-only stops a person but not setText, which would overwrite the proposed code, so
        // the box is left alone.
        if (!f->TxtCode->isReadOnly())
            f->TxtCode->setText(code);
        f->txtAccountName->setText("Expense Accounts");
        f->txtAccountCode->setText("12");
        f->OptPl->setChecked(true);
        f->txtDebit->setText(debit);
    }
    // value() throws when there is no such account, which fails the test at once instead of
    // comparing blanks.
    platform::Row account(qint64 code) {
        return company().row("SELECT * FROM QEL0011 WHERE NACCODE = ?", {code}).value();
    }
    // Unlike account(), a missing row is reported here with its account code, and an empty row is
    // handed back.
    platform::Row balance(qint64 code, const QDate &date) {
        auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND BDATE = ?",
                               {code, date});
        EXPECT_TRUE(r) << code;
        return r.value_or(platform::Row());
    }
};

TEST_F(NominalRecordTest, ANewAccountTakesTheProposedCodeAndBothBalanceRows) {
    TARVIK_REQUIRE_DATABASE();
    rt().vbAutoCode = true;
    // The two counters are read differently: AUTONOMINAL holds the last code used, so 40 proposes
    // 41, while NACCODENO holds the next key itself, so the account is stored under 100.
    setCounter("AUTONOMINAL", 40);
    setCounter("NACCODENO", 100);
    auto *f = open();
    EXPECT_EQ(f->TxtCode->text(), "41");
    EXPECT_TRUE(f->TxtCode->isReadOnly());
    type(f, "Office Rent", "", "150");
    f->cmdFinish_Click();

    EXPECT_EQ(responder.lastText(), "Added successfully");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    const platform::Row a = account(100);
    EXPECT_EQ(a.text("NACCUSRCODE"), "41");
    EXPECT_EQ(a.text("NANAME"), "Office Rent");
    EXPECT_EQ(a.integer("ACGRPCODE"), 12);
    for (const char *flag : {"HARDCODE", "CTRLACC"})
        EXPECT_EQ(a.text(flag), "F");
    EXPECT_EQ(a.text("NATYPE"), "N");
    EXPECT_EQ(a.text("BALPAL"), "P");
    EXPECT_EQ(a.text("BLOCKED"), "N");
    EXPECT_EQ(a.integer("UID"), 7);
    // Nothing is posted to the new account, so its opening and running rows start out equal.
    for (const QDate &d : {year.start, year.end}) {
        EXPECT_EQ(balance(100, d).money("DRAMT"), m("150"));
        EXPECT_EQ(balance(100, d).money("CRAMT"), m("0"));
    }
    // The cleared form already proposes 42 while the counter stands at 41, so a proposal alone
    // does not use up a code.
    EXPECT_EQ(company().scalar("SELECT AUTONOMINAL FROM QEL0001").toLongLong(), 41);
    // The cleared form proposes the next code.
    EXPECT_TRUE(f->formEmpty());
    EXPECT_EQ(f->txtName->text(), "");
    EXPECT_EQ(f->TxtCode->text(), "42");
}

TEST_F(NominalRecordTest, ADuplicateCodeIsRefusedButAnAccountKeepsItsOwn) {
    TARVIK_REQUIRE_DATABASE();
    // The apostrophe has to come through the message and the name box unchanged.
    addAccount(200, 12, "500", "Travel O'Costs");
    addNominalRow(200, year.start, "0", "0");
    addNominalRow(200, year.end, "0", "0");
    // The next key is 300, so the absence of that account shows the refused entry was not added.
    setCounter("NACCODENO", 300);
    auto *f = open();
    type(f, "Another", "500", "");
    f->cmdFinish_Click();
    EXPECT_EQ(responder.lastText(),
              "'Travel O'Costs' has the Same code ,Please specify Another Code");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    EXPECT_EQ(count("QEL0011", "NACCODE = 300"), 0);

    f = open(200);
    EXPECT_EQ(f->txtName->text(), "Travel O'Costs");
    // The code stays 500 here. The search for duplicates has to leave out the account being
    // edited, or no account could be saved a second time.
    f->txtName->setText("Travel Costs");
    f->cmdFinish_Click();
    EXPECT_EQ(responder.lastText(), "Updated successfully");
    EXPECT_EQ(account(200).text("NANAME"), "Travel Costs");

    // Editing another account onto that code names the clash with a capital C.
    addAccount(201, 12, "501", "Fares");
    f = open(201);
    f->TxtCode->setText("500");
    f->cmdFinish_Click();
    EXPECT_EQ(responder.lastText(),
              "'Travel Costs' has the Same Code ,Please specify Another Code");
}

TEST_F(NominalRecordTest, TheChecksComeInOrderWithTheProgramTitle) {
    TARVIK_REQUIRE_DATABASE();
    // Each entry is good up to the box under test and, but for the last, empty after it, so the
    // message also proves the order of the checks. A name of one blank counts as no name.
    struct Case {
        NominalEntry entry;
        const char *message;
        const char *focus;
    };
    const auto e = [](const char *name, const char *code, const char *group) {
        NominalEntry x;
        x.name = name;
        x.code = code;
        x.groupCode = group;
        return x;
    };
    NominalEntry badAmount = e("A", "9", "12");
    // Made only of digits and points, yet not a number, so a check of the characters alone would
    // let it through.
    badAmount.debit = "1.2.3";
    const Case cases[] = {
        {e(" ", "", ""), "Please specify the Account Name", "txtName"},
        {e("A", "", ""), "Please specify the Account Code", "TxtCode"},
        {e("A", "9", ""), "Please specify the Account Group", "txtAccountName"},
        {badAmount, "Please specify the Opening Balance as an amount", "txtDebit"},
    };
    for (const Case &c : cases) {
        const auto refusal = checkNominalAccount(company(), c.entry);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.focus);
        // The logic leaves the title empty and does not choose one itself.
        EXPECT_EQ(refusal->title, "");
    }
}

TEST_F(NominalRecordTest, AChangeKeepsTheHiddenColumnsAndRewritesTheRunningRow) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(200, 12, "500", "Fares");
    // Written directly to the table, since these values are not typed into the form. A save that
    // rebuilt the whole row from its boxes would lose them.
    company().exec("UPDATE QEL0011 SET COSTCENTER = 4, DEPARTMENT = 9 WHERE NACCODE = 200");
    addNominalRow(200, year.start, "10", "0");
    addNominalRow(200, year.end, "10", "0");
    addLine(200, 5, 1, QDate(2026, 5, 1), "70", "0");
    auto *f = open(200);
    EXPECT_EQ(f->txtDebit->text(), "10.00");
    f->txtDebit->setText("25");
    f->OptBalSheet->setChecked(true);
    f->txtCurrency->setText("EUR");
    f->cmdFinish_Click();
    EXPECT_EQ(responder.lastText(), "Updated successfully");
    const platform::Row a = account(200);
    EXPECT_EQ(a.integer("COSTCENTER"), 4);
    EXPECT_EQ(a.integer("DEPARTMENT"), 9);
    EXPECT_EQ(a.text("BALPAL"), "B");
    EXPECT_EQ(a.text("CRNCYCODE"), "EUR");
    EXPECT_EQ(balance(200, year.start).money("DRAMT"), m("25"));
    // The new opening of 25 plus the line of 70 gives 95.
    EXPECT_EQ(balance(200, year.end).money("DRAMT"), m("95"));
}

TEST_F(NominalRecordTest, AFailedChangeKeepsTheStoredAccountAndSaysSo) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(200, 12, "500", "Fares");
    addNominalRow(200, year.start, "0", "0");
    auto *f = open(200);
    f->txtName->setText("Renamed");
    // The running row is summed from the year's lines: without them the save cannot finish.
    company().exec("DROP TABLE QEL0013_2026");
    f->cmdFinish_Click();
    EXPECT_NE(responder.lastText(), "Updated successfully");
    EXPECT_EQ(responder.records().back().icon, platform::Icon::Critical);
    // The save fails at the running row, yet the new name is gone as well: the account change and
    // the balances stand or fall together.
    EXPECT_EQ(account(200).text("NANAME"), "Fares");
    EXPECT_FALSE(f->formEmpty()); // the entry stays for another try
}

TEST_F(NominalRecordTest, TheSystemsAccountsAreNotSavedHereButCashKeepsItsOpening) {
    TARVIK_REQUIRE_DATABASE();
    // Cash: Finish stays enabled; its row stays while the opening and running rows change.
    addNominalRow(1, year.start, "0", "0");
    addLine(1, 1, 1, QDate(2026, 5, 1), "30", "0");
    auto *f = open(1);
    EXPECT_TRUE(f->cmdFinish->isEnabled());
    f->txtName->setText("Petty Cash");
    f->txtDebit->setText("20");
    f->cmdFinish_Click();
    EXPECT_EQ(responder.lastText(), "Updated successfully");
    // The message reports success although the typed name was not taken; only the balances have
    // changed.
    EXPECT_EQ(account(1).text("NANAME"), "Cash");
    EXPECT_EQ(balance(1, year.start).money("DRAMT"), m("20"));
    // The opening of 20 plus the posted line of 30.
    EXPECT_EQ(balance(1, year.end).money("DRAMT"), m("50"));

    // A control account shows its parties' opening netted; neither Finish nor Alt+F saves it.
    addParty(1001, "C1", "Alpha", 0, 2);
    addParty(1002, "C2", "Beta", 0, 2);
    addPartyRow(1001, year.start, "80", "0");
    addPartyRow(1002, year.start, "0", "30");
    f = open(2);
    EXPECT_TRUE(f->controlAccount());
    EXPECT_FALSE(f->cmdFinish->isEnabled());
    // 80 debit less 30 credit leaves 50 on the debit side, so the credit box stays blank.
    EXPECT_EQ(f->txtDebit->text(), "50.00");
    EXPECT_EQ(f->txtCredit->text(), "");
    f->txtName->setText("Changed");
    // Emptied so that a message raised by Alt+F would be noticed, even if it came without a save.
    responder.clear();
    f->show();
    QTest::keyClick(f->txtName, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(responder.records().empty());
    EXPECT_EQ(account(2).text("NANAME"), "Sundry Debtors");

    // The logic refuses a bank account as well, whoever asks.
    addAccount(300, 20, "900", "Bank", "B");
    NominalEntry bank;
    // Name, code and group are filled in, so a missing entry is not what makes the update throw.
    bank.editing = true;
    bank.recordCode = 300;
    bank.name = "Renamed";
    bank.code = "900";
    bank.groupCode = "20";
    EXPECT_THROW(updateNominalAccount(company(), year, bank, 7, QDate(2026, 6, 1)),
                 platform::UserError);
    EXPECT_EQ(account(300).text("NANAME"), "Bank");
}

TEST_F(NominalRecordTest, CancelClearsALoadedAccountThenAsksToLeave) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(200, 12, "500", "Fares");
    auto *f = open(200);
    EXPECT_FALSE(f->formEmpty());
    f->cmdCancel_Click();
    // The first Cancel clears the loaded account without a question; only Cancel on an empty form
    // asks.
    EXPECT_TRUE(responder.records().empty());
    EXPECT_TRUE(f->formEmpty());
    EXPECT_EQ(f->txtName->text(), "");
    // The shared state is reset along with the boxes, or the next form opened could pick up
    // account 200 again.
    EXPECT_EQ(rt().vnRecordCode, 0);
    EXPECT_FALSE(rt().vbEditRecord);
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    responder.queue(platform::Answer::No);
    f->cmdCancel_Click();
    EXPECT_EQ(responder.lastText(), "Are you sure you want to Exit this Form");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
}

TEST_F(NominalRecordTest, TheOpeningIsTypedOnOneSideOnly) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = open();
    f->show();
    // Real key presses are needed here, as setText would pass by the rules for keys. The 10 on the
    // debit side makes the credit box swallow its keys, and the code box drops the letter from
    // 4a2.
    QTest::keyClicks(f->txtDebit, "10");
    QTest::keyClicks(f->txtCredit, "5");
    EXPECT_EQ(f->txtDebit->text(), "10");
    EXPECT_EQ(f->txtCredit->text(), "");
    QTest::keyClicks(f->TxtCode, "4a2");
    EXPECT_EQ(f->TxtCode->text(), "42");
}

TEST_F(NominalRecordTest, ASaveStaysWithTheLoadedAccountWhenAnotherFormOpensOne) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(200, 12, "500", "Fares");
    addAccount(201, 12, "501", "Hotels");
    auto *f = open(200);
    // The form has to remember the account it loaded. If it read the shared code again on saving,
    // the name Air Fares would land on account 201.
    rt().vnRecordCode = 201; // the party record, say, opened another account
    f->txtName->setText("Air Fares");
    f->cmdFinish_Click();
    EXPECT_EQ(account(200).text("NANAME"), "Air Fares");
    EXPECT_EQ(account(201).text("NANAME"), "Hotels");
}

TEST_F(NominalRecordTest, LoadRecordOpensAnAccountByCode) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(200, 12, "500", "Fares");
    auto *f = open();
    // The call goes by name, so the compiler does not check it. If the method were renamed or its
    // parameter were no longer a double, it would just not run, and the checks below would fail.
    QMetaObject::invokeMethod(f, "LoadRecord", Q_ARG(double, 200));
    EXPECT_EQ(f->txtName->text(), "Fares");
    EXPECT_EQ(f->txtAccountName->text(), "Expense Accounts");
    EXPECT_EQ(rt().vnRecordCode, 200);
    EXPECT_TRUE(rt().vbEditRecord);
}

} // namespace
