/*
 * Tests journals at two levels: entries saved, updated and read back directly, and the same work
 * done through the grid of the transaction window. A direct test builds rows, saves them and then
 * compares ledger lines, party lines, open items and running rows, which must all tell the same
 * story. A window test types into cells, and since some effects wait until a cell is left, the
 * order of typing, leaving and saving matters. Validation stands between the two and names the
 * cell to return to. One test has two clerks edit at the same time, to prove that the running rows
 * stay right.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/JournalVoucher.h"
#include "accounts/cashbank/forms/JournalTab.h"
#include "accounts/cashbank/forms/TranWindow.h"
#include "support/TwoClerks.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::JournalTab;
using forms::TranWindow;

namespace {

class JournalTest : public test::CashbankTest {
protected:
    static constexpr qint64 Expense = 60;

    void SetUp() override {
        test::CashbankTest::SetUp();
        // The return in the parent's SetUp leaves only the parent, so the skip has to be asked for
        // again before an account is added.
        if (IsSkipped())
            return;
        addAccount(Expense, 13, QStringLiteral("6001"), QStringLiteral("Office Expense"));
    }
    static JournalRow line(qint64 naccode, qint64 own, const char *kind, const char *debit,
                           const char *credit, const char *code = "x") {
        return journalLine(naccode, own, kind, debit, credit, code);
    }
    // A plain account posts to itself, so naccode and own are the same number.
    static JournalRow account(qint64 code, const char *debit, const char *credit) {
        return line(code, code, "0011", debit, credit);
    }
    // A customer line posts to control account 2, while own names the party whose ledger and open
    // item it moves.
    static JournalRow customer(const char *debit, const char *credit) {
        return line(2, Customer, "0002", debit, credit);
    }
    JournalEntry journal(std::vector<JournalRow> rows) {
        JournalEntry e;
        // This number does not decide where a new journal is stored: with the counter at 7, an
        // entry numbered "1" is saved as 7. It matters when a recalled journal is updated.
        e.number = QStringLiteral("1");
        e.date = QDate(2026, 6, 1);
        e.ref = QStringLiteral("J-1");
        e.rows = std::move(rows);
        return e;
    }
    // Type 5 is the journal. Sorting by SLNO makes index 0 the first line entered.
    std::vector<platform::Row> lines(qint64 no) {
        return company().rows("SELECT SLNO, NACCODE, ACGRPCODE, DRAMT, CRAMT, CRNCYCODE FROM "
                              "QEL0013_2026 WHERE VRTYPE = 5 AND VRNO = ? ORDER BY SLNO",
                              {no});
    }
    // Types without leaving the cell, so effects that belong to leaving, such as clearing the
    // opposite amount, do not happen until leaveCell() is called.
    static void type(TranWindow &w, int row, int col, const QString &text) {
        w.GrdJrnl.StartEdit(row, col);
        w.GrdJrnl.editorTextChanged(text);
    }
    // Return is what looks the typed code up and fills the name and kind of the row.
    static void pickByCode(TranWindow &w, int row, const QString &code) {
        type(w, row, JournalTab::CodeCol, code);
        w.GrdJrnl.editorKey(Qt::Key_Return);
    }
};

TEST_F(JournalTest, ExpenseAgainstCustomerPostsTwoLinesAPartyLineAndItsOpenItem) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NJRNLNO", 7);
    // The counter gives 7 to this journal and is left at 8 for the next one.
    const qint64 no = SaveJournalTransaction(
        company(), year, journal({account(Expense, "100.00", "0.00"), customer("0.00", "100.00")}));
    EXPECT_EQ(no, 7);
    EXPECT_EQ(counter("NJRNLNO"), 8);
    const auto l = lines(no);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].integer("SLNO"), 1);
    EXPECT_EQ(l[0].integer("NACCODE"), Expense);
    EXPECT_EQ(l[0].money("DRAMT"), m("100"));
    EXPECT_EQ(l[0].integer("CRNCYCODE"), 0);
    EXPECT_EQ(l[1].integer("SLNO"), 2);
    EXPECT_EQ(l[1].integer("NACCODE"), 2);
    EXPECT_EQ(l[1].integer("ACGRPCODE"), 21);
    EXPECT_EQ(l[1].money("CRAMT"), m("100"));
    const auto p = company().row("SELECT SLNO, PRTYCODE, CRAMT FROM QEL0023_2026 WHERE VRTYPE = 5");
    ASSERT_TRUE(p);
    // The party line keeps the number of its ledger line, 2, rather than starting at 1, so the two
    // can be matched. The open item below carries it too.
    EXPECT_EQ(p->integer("SLNO"), 2);
    EXPECT_EQ(p->integer("PRTYCODE"), Customer);
    EXPECT_EQ(p->money("CRAMT"), m("100"));
    // The customer's open item: the credit, open against the journal's number.
    const auto item = company().row("SELECT SLNO, AMOUNT, BALANCE, AGAINST, VRREF FROM TACR WHERE "
                                    "VRTYPE = 5 AND VRNO = ? AND PRTYCODE = ?",
                                    {no, Customer});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->integer("SLNO"), 2);
    // An open item is signed from the customer's side, so a credit of 100 is stored as -100.
    EXPECT_EQ(item->money("AMOUNT"), m("-100"));
    EXPECT_EQ(item->money("BALANCE"), m("-100"));
    EXPECT_EQ(item->integer("AGAINST"), no);
    EXPECT_EQ(item->text("VRREF"), "J-1");
    EXPECT_EQ(count("TACP"), 0);
    expectRunningRow(core::NominalLedger, Expense);
    expectRunningRow(core::NominalLedger, 2);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

TEST_F(JournalTest, ACreditToASupplierMovesItsBalanceLedgerAndTheCreditorsAccountAlike) {
    TARVIK_REQUIRE_DATABASE();
    // Reads the same credit from three places: the supplier's total, its party lines and control
    // account 3. SUM over no rows is NULL in SQL, and the differences below hold only if that is
    // read as zero.
    auto credits = [&] {
        return std::tuple{
            core::TotalCredit(company(), year, Supplier, core::PartyLedger),
            platform::Money::fromVariant(company().scalar(
                "SELECT SUM(CRAMT) FROM QEL0023_2026 WHERE PRTYCODE = ?", {Supplier})),
            core::TotalCredit(company(), year, 3, core::NominalLedger)};
    };
    // Taken before saving, so the test compares movements of 40 and does not depend on what the
    // accounts already held.
    const auto [balance, ledger, creditors] = credits();
    SaveJournalTransaction(
        company(), year,
        journal({account(Expense, "40.00", "0.00"), line(3, Supplier, "0002", "0.00", "40.00")}));
    const auto [balanceAfter, ledgerAfter, creditorsAfter] = credits();
    EXPECT_EQ(balanceAfter - balance, m("40"));
    EXPECT_EQ(ledgerAfter - ledger, m("40"));
    EXPECT_EQ(creditorsAfter - creditors, m("40"));
    EXPECT_EQ(count("TACP", "VRTYPE = 5 AND PRTYCODE = ? AND AMOUNT = -40", {Supplier}), 1);
    expectRunningRow(core::PartyLedger, Supplier);
    test::expectBooksAgree(company(), year);
}

TEST_F(JournalTest, ValidationRefusesInOrderAndPlacesTheCursor) {
    TARVIK_REQUIRE_DATABASE();
    // Rows are counted from 1 and columns from 0, so 3, 0 is the code cell of the third row. A
    // pair of -1 means that no single cell is at fault.
    struct Case {
        const char *number;
        std::vector<JournalRow> rows;
        const char *message;
        int row, col;
    };
    JournalRow loose; // amounts without an account
    loose.code = QStringLiteral("9");
    loose.debit = QStringLiteral("5");
    // Several cases break more than one rule, which pins the order. The row without an account
    // also leaves debits of 10 against no credit, yet the missing account is reported. Both
    // duplicate cases balance at 100, so the repeated account alone refuses them, and the later
    // row gets the cursor.
    const std::vector<Case> cases{
        {"", {account(Expense, "1", "")}, "Please Specify the Voucher Number", -1, -1},
        {"1", {}, "Invalid Journal please check ", -1, -1},
        {"1",
         {account(Expense, "100.00", "0.00"), account(Sales, "0.00", "60.00"),
          account(Expense, "0.00", "40.00")},
         "Duplicate Account Name",
         3,
         0},
        {"1",
         {account(Expense, "", "100.00"), account(Sales, "50", ""), account(Expense, "50", "")},
         "Duplicate Account Name",
         3,
         0},
        {"1",
         {account(Expense, "0.00", "0.00"), account(Sales, "5", "")},
         "Please Specify the Amount",
         1,
         4},
        {"1", {account(Expense, "5", ""), loose}, "Please Specify the Account Name", 2, 1},
        {"1",
         {account(Expense, "100.00", ""), customer("", "99.99")},
         "Debit Total And Credit Total Should be Equal",
         -1,
         -1},
    };
    for (const auto &c : cases) {
        JournalEntry e = journal(c.rows);
        e.number = QString::fromLatin1(c.number);
        const auto r = JournalValidation(e);
        ASSERT_TRUE(r) << c.message;
        EXPECT_EQ(r->message, QString::fromLatin1(c.message));
        EXPECT_EQ(r->row, c.row) << c.message;
        EXPECT_EQ(r->col, c.col) << c.message;
    }
    // The case with its debit and credit on different accounts passes once balanced.
    EXPECT_FALSE(JournalValidation(journal({account(Expense, "100.00", ""), customer("", "100")})));
}

TEST_F(JournalTest, RecalledJournalIsReplacedUnderItsNumberAndReadBackInFull) {
    TARVIK_REQUIRE_DATABASE();
    // Seventeen lines: more than the grid's fifteen rows.
    std::vector<JournalRow> rows;
    // Sixteen debits of 10 make the 160 that the customer line credits, which puts that line at
    // SLNO 17.
    for (int i = 0; i < 16; ++i)
        rows.push_back(account(Expense, "10", "0.00"));
    rows.push_back(customer("0.00", "160"));
    const qint64 no = SaveJournalTransaction(company(), year, journal(rows));
    // Another type's party line with the same number and SLNO must not be shown.
    addParty(300, QStringLiteral("300"), QStringLiteral("Other"), 0, 2);
    // SLNO 17 is also the customer's line in the journal, so a lookup by number and SLNO alone
    // could show party 300 there.
    company().exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
                   "VALUES (?, 17, ?, 1, 300, 0, 5)",
                   {QDate(2026, 6, 1), no});

    const auto j = DisplayJournalDetails(company(), year, no, Journal, false);
    ASSERT_TRUE(j);
    ASSERT_EQ(j->rows.size(), 17u);
    EXPECT_EQ(j->rows[16].own, QString::number(Customer));
    EXPECT_EQ(j->rows[16].kind, core::PartyLedger);
    // The row was saved with the code "x"; what comes back is the party's own user code. Amounts
    // return with two decimals, so "160" reads "160.00".
    EXPECT_EQ(j->rows[16].code, "100");
    EXPECT_EQ(j->rows[16].credit, "160.00");
    EXPECT_EQ(j->rows[0].debit, "10.00");
    EXPECT_EQ(j->totals.debit, m("160"));
    EXPECT_EQ(j->ref, "J-1");

    const qint64 next = counter("NJRNLNO");
    JournalEntry again = journal({account(Sales, "25", "0.00"), account(Expense, "0.00", "25")});
    again.number = QString::number(no);
    // Marks the entry as an edit of a stored journal: it keeps its number, its seventeen lines
    // give way to two, and the counter does not move.
    again.recalled = true;
    EXPECT_EQ(UpdateJournalTransaction(company(), year, again), no);
    EXPECT_EQ(counter("NJRNLNO"), next);
    EXPECT_EQ(lines(no).size(), 2u);
    // The customer's line must go with the old version. The line of type 1 added above is left out
    // of this count.
    EXPECT_EQ(count("QEL0023_2026", "VRTYPE = 5"), 0);
    // Account 2 and the customer no longer appear in the journal, so their running rows have to
    // give back the old amounts just as Sales has to take up a new one.
    for (qint64 a : {qint64(2), Sales, Expense})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    EXPECT_FALSE(DisplayJournalDetails(company(), year, no + 50, Journal, false));
}

// Two clerks at once, each on a connection and a thread of its own, moving a journal line onto an
// account the other clerk's journal is leaving, round after round: an edit takes the running rows
// of its old and new accounts once and in code order, so both edits stand whole.
TEST_F(JournalTest, TwoClerksSwappingAccountsBetweenTheirJournalsBothStand) {
    TARVIK_REQUIRE_DATABASE();
    constexpr qint64 Rent = 61, Travel = 62, Postage = 63;
    addAccount(Rent, 13, QStringLiteral("6101"), QStringLiteral("Rent"));
    addAccount(Travel, 13, QStringLiteral("6201"), QStringLiteral("Travel"));
    addAccount(Postage, 13, QStringLiteral("6301"), QStringLiteral("Postage"));
    // Clerk 0's journal stands on Expense and Rent or Travel, clerk 1's on Postage and Travel or
    // Rent: each round both change over.
    const auto entry = [&](int clerk, int round, qint64 no) {
        // Clerk and round together pick the side. In round 0 clerk 0 takes Rent and clerk 1
        // Travel; in round 1 they change places, so the two are never meant to want the same
        // account in the same round.
        const bool first = (clerk + round) % 2 == 0;
        JournalEntry e = journal({account(clerk == 0 ? Expense : Postage, "10", "0.00"),
                                  account(first ? Rent : Travel, "0.00", "10")});
        e.number = QString::number(no);
        e.recalled = true;
        return e;
    };
    std::array<qint64, 2> numbers{};
    // Both journals start in the position of round 1, so round 0 is already a swap: clerk 0 begins
    // on Travel and moves to Rent. The numbers are stored before the clerks start and are only
    // read afterwards.
    for (int clerk = 0; clerk < 2; ++clerk)
        numbers[size_t(clerk)] = SaveJournalTransaction(company(), year, entry(clerk, 1, 0));
    constexpr int rounds = 6;
    const test::ClerkTally t =
        test::twoClerks(db(), rounds, [&](const platform::Db &on, int clerk, int round) {
            // Each clerk works through the connection handed in as `on`; company() belongs to the
            // fixture and must not be used from the clerks' threads.
            UpdateJournalTransaction(on, year, entry(clerk, round, numbers[size_t(clerk)]));
        });
    // Two clerks with six rounds each make twelve saves, and none may be lost to a lock or a
    // conflict.
    EXPECT_EQ(t.saved, 2 * rounds);
    // The message is only evaluated when the check fails, and then the list has a first element.
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    for (qint64 a : {Expense, Rent, Travel, Postage})
        expectRunningRow(core::NominalLedger, a);
    test::expectBooksAgree(company(), year);
}

TEST_F(JournalTest, GridBalancesClearsTheOtherSideAndFollowsRemovals) {
    TARVIK_REQUIRE_DATABASE();
    core::rt().vbCMULTY_LIST = true;
    TranWindow w;
    w.Form_Load(QStringLiteral("Nominal"), QStringLiteral("Transaction"));
    ASSERT_EQ(w.vrType(), Journal);
    EXPECT_EQ(w.tabPage, 1);
    pickByCode(w, 1, QStringLiteral("6001"));
    EXPECT_EQ(w.GrdJrnl.Grd(1, JournalTab::NameCol), "Office Expense");
    EXPECT_EQ(w.GrdJrnl.Grd(1, JournalTab::KindCol), "0011");
    // Enter from the code goes on to the narration, never past it.
    EXPECT_EQ(w.GrdJrnl.Col(), JournalTab::NarrCol);
    type(w, 1, JournalTab::DebitCol, QStringLiteral("150"));
    // Typing alone already formats the amount and brings the total up to date; the credit cell is
    // not settled until the cell is left.
    EXPECT_EQ(w.GrdJrnl.Grd(1, JournalTab::DebitCol), "150.00");
    EXPECT_EQ(w.lblDrTotal, "150.00");
    w.GrdJrnl.leaveCell();
    EXPECT_EQ(w.GrdJrnl.Grd(1, JournalTab::CreditCol), "0.00");
    pickByCode(w, 2, QStringLiteral("5001"));
    type(w, 2, JournalTab::CreditCol, QStringLiteral("100"));
    w.GrdJrnl.leaveCell();
    EXPECT_EQ(w.GrdJrnl.Grd(2, JournalTab::CreditCol), "100.00"); // formatted as a debit is

    // Leaving the account cell of a new row puts what the credits lack into its credit.
    pickByCode(w, 3, QStringLiteral("100"));
    EXPECT_EQ(w.GrdJrnl.Grd(3, JournalTab::KindCol), "0002");
    // The pick left the cursor on the narration, so the name cell is entered again in order to be
    // left. Debits stand at 150 and credits at 100, so row 3 receives the missing 50.
    w.GrdJrnl.StartEdit(3, JournalTab::NameCol);
    w.GrdJrnl.leaveCell();
    EXPECT_EQ(w.GrdJrnl.Grd(3, JournalTab::CreditCol), "50.00");
    EXPECT_EQ(w.lblCrTotal, "150.00");

    // A typed debit on a row that shows a credit clears the credit when left.
    type(w, 2, JournalTab::DebitCol, QStringLiteral("75"));
    w.GrdJrnl.leaveCell();
    EXPECT_EQ(w.GrdJrnl.Grd(2, JournalTab::CreditCol), "0.00");
    EXPECT_EQ(w.lblDrTotal, "225.00");

    // Removing a row updates both totals; the journal is then refused as unbalanced.
    responder.queue(platform::Answer::Yes);
    w.GrdJrnl.StartEdit(2, JournalTab::NarrCol);
    w.GrdJrnl.editorKey(Qt::Key_Delete);
    // The grid keeps its full number of rows after a removal. What remains is the debit of 150 and
    // the credit of 50, as the totals below show.
    EXPECT_EQ(w.GrdJrnl.Rows(), TranWindow::GridRows);
    w.journal().refreshTotals();
    EXPECT_EQ(w.lblDrTotal, "150.00");
    EXPECT_EQ(w.lblCrTotal, "50.00");
    // Earlier messages are dropped so that the text checked next can only come from the save.
    responder.clear();
    w.BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Debit Total And Credit Total Should be Equal");
    // A refused save leaves no ledger line behind.
    EXPECT_EQ(count("QEL0013_2026"), 0);
}

TEST_F(JournalTest, WindowSavesRecallsAndPlacesTheCursorOnADuplicate) {
    TARVIK_REQUIRE_DATABASE();
    core::rt().vbCMULTY_LIST = true;
    setCounter("NJRNLNO", 3);
    TranWindow w;
    w.Form_Load(QStringLiteral("Nominal"), QStringLiteral("Transaction"));
    // The window shows the counter's next number when it opens; nothing has been saved yet.
    EXPECT_EQ(w.txtRecVouNo, "3");
    pickByCode(w, 1, QStringLiteral("6001"));
    type(w, 1, JournalTab::DebitCol, QStringLiteral("100"));
    pickByCode(w, 2, QStringLiteral("6001"));
    type(w, 2, JournalTab::CreditCol, QStringLiteral("100"));
    // The save returns where the focus should go. Both rows use account 6001 and balance at 100,
    // so only the duplicate stops them, and the cursor lands on the code of the later row.
    EXPECT_EQ(w.BtnSave_Click(), TranWindow::Focus::JournalGrid);
    EXPECT_EQ(responder.lastText(), "Duplicate Account Name");
    EXPECT_EQ(w.GrdJrnl.Row(), 2);
    EXPECT_EQ(w.GrdJrnl.Col(), JournalTab::CodeCol);

    pickByCode(w, 2, QStringLiteral("100"));
    type(w, 2, JournalTab::CreditCol, QStringLiteral("100"));
    // After a successful save the focus goes to the number, ready for the next voucher.
    EXPECT_EQ(w.BtnSave_Click(), TranWindow::Focus::Number);
    EXPECT_EQ(lines(3).size(), 2u);
    EXPECT_EQ(w.txtRecVouNo, "4"); // the next number, grid emptied
    EXPECT_EQ(w.GrdJrnl.Grd(1, JournalTab::KindCol), "");

    w.txtRecVouNo = QStringLiteral("3");
    // Entering an existing number loads that journal, and txtFind then reads "True".
    w.numberEnter();
    EXPECT_EQ(w.txtFind, "True");
    EXPECT_EQ(w.GrdJrnl.Grd(2, JournalTab::NameCol), "Alba Tours");
    EXPECT_EQ(w.lblCrTotal, "100.00");
    type(w, 1, JournalTab::NarrCol, QStringLiteral("fixed"));
    // Saving the recalled journal rewrites voucher 3 in place: still two lines, the new narration
    // on the first, and the counter left at 4.
    w.BtnSave_Click();
    EXPECT_EQ(lines(3).size(), 2u);
    EXPECT_EQ(
        company().scalar("SELECT NARR FROM QEL0013_2026 WHERE VRNO = 3 AND SLNO = 1").toString(),
        "fixed");
    EXPECT_EQ(counter("NJRNLNO"), 4);
}

} // namespace
