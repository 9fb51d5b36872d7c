/*
 * Checks how bank lines become ledger vouchers, from the arithmetic of one line up to the window
 * and its pick lists. The fixture's line() fills and computes a row, document() adds the bank,
 * SaveBankLines posts it and voucher() reads the ledger rows back. Each complete line is a voucher
 * of its own, numbered from NBNKRECTNO for receipts and NBNKPYMTNO for payments, so a test that
 * asserts numbers sets that counter first. The window tests reach the same calculation and save by
 * typing into grid cells or by returning a picked row.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/BankLineVoucher.h"
#include "accounts/cashbank/forms/BankWindow.h"
#include "accounts/cashbank/forms/FBank.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/PercentCases.h"
#include "support/Refusal.h"
#include "support/RefusedSeries.h"
#include "support/TwoClerks.h"
#include "support/ui/RecordingShell.h"

#include <QLineEdit>
#include <QTabWidget>
#include <array>
#include <latch>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::BankWindow;

namespace {

// Adds a bank, two VAT accounts and an expense account to the cashbank company, along with a tax
// code and two currencies. The VAT accounts are kept apart so that a test can tell from the ledger
// row which side the tax was posted to.
class BankLineVoucherTest : public test::CashbankTest {
protected:
    static constexpr qint64 Bank = 120;
    static constexpr qint64 BankGroup = 18;
    static constexpr qint64 VatOutput = 81;
    static constexpr qint64 VatInput = 80;
    static constexpr qint64 Travel = 62;

    void SetUp() override {
        test::CashbankTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(Bank, BankGroup, QStringLiteral("1200"), QStringLiteral("Main Bank"),
                   QStringLiteral("B"));
        addAccount(VatOutput, 16, QStringLiteral("8100"), QStringLiteral("VAT Output"));
        addAccount(VatInput, 16, QStringLiteral("8000"), QStringLiteral("VAT Input"));
        addAccount(Travel, 13, QStringLiteral("6201"), QStringLiteral("Travel Costs"));
        // The one tax code carries both accounts, VatOutput in TAXACCCODE and VatInput in
        // TAXACCCODE_PUR.
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE, "
                       "TAXACCCODE_PUR) VALUES (2, 'S', 'Standard', 17.5, ?, ?)",
                       {VatOutput, VatInput});
        company().exec("INSERT INTO CURN100 (CID, CDesc, ExRate) VALUES ('GBP', 'Pound', 1), "
                       "('USD', 'Dollar', 0.6667)");
        // With Multicurrency off and GBP at rate 1 as the company's currency, the window test can
        // expect a hidden currency field and a rate of 1.0000.
        company().exec("UPDATE File SET Multicurrency = 0, COMCID = 'GBP'");
    }

    // A line on `account` with its computed columns filled at `rate`.
    static BankLine line(qint64 account, const char *net, const char *vatRate = "0",
                         qint64 vatAccount = 0, const char *date = "01/Jun/2026",
                         const char *rate = "1") {
        BankLine l;
        l.date = QString::fromLatin1(date);
        l.code = QString::number(account);
        l.name = QStringLiteral("acc");
        l.net = QString::fromLatin1(net);
        l.vatRate = QString::fromLatin1(vatRate);
        l.pcid = QStringLiteral("PC1");
        // Without a VAT account both the account and its group stay empty. Together with a rate
        // above zero this gives the line that is refused for its missing tax code.
        l.vatAccount = vatAccount ? QString::number(vatAccount) : QString();
        l.vatGroup = vatAccount ? QStringLiteral("16") : QString();
        l.group = QStringLiteral("13");
        l.naccode = QString::number(account);
        // Computed only while the line is complete. A test that clears the name or the date
        // afterwards therefore holds a line whose amounts are already filled in.
        if (l.complete())
            computeBankLine(l, m(rate));
        return l;
    }
    // The lines are taken by value and moved on, so a test can pass a braced list or a vector it
    // no longer needs.
    BankDocument document(int type, std::vector<BankLine> lines) {
        return {type, Bank, BankGroup, std::move(lines)};
    }
    std::vector<platform::Row> voucher(int type, qint64 no) {
        return company().rows("SELECT SLNO, NACCODE, ACGRPCODE, DRAMT, CRAMT, CRNCYCODE, TRANID, "
                              "PCID, VRDATE FROM QEL0013_2026 WHERE VRTYPE = ? AND VRNO = ? "
                              "ORDER BY SLNO",
                              {type, no});
    }
};

// Runs single lines through computeBankLine and compares the five computed columns as text, so the
// two decimals are checked along with the value. VAT is rounded to the cent: 10.01 at 17.5 percent
// is 1.75175, kept as 1.75, and the total is 11.76.
TEST_F(BankLineVoucherTest, LineArithmetic) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *net, *vat, *rate;
        const char *vatAmt, *total, *netHC, *vatHC, *totalHC;
    };
    // In the last case 17.50 times 0.6667 is 11.66725, kept as 11.67, and 66.67 plus 11.67 makes
    // 78.34.
    const Case cases[] = {
        {"100", "17.5", "1", "17.50", "117.50", "100.00", "17.50", "117.50"},
        {"100", "0", "1", "0.00", "100.00", "100.00", "0.00", "100.00"},
        {"10.01", "17.5", "1", "1.75", "11.76", "10.01", "1.75", "11.76"},
        // Each home-currency amount is rounded on its own; Total HC is their sum.
        {"100", "17.5", "0.6667", "17.50", "117.50", "66.67", "11.67", "78.34"},
    };
    for (const Case &c : cases) {
        // line() has already computed the row at rate 1, so the second computation also shows that
        // the columns are overwritten and not added to.
        BankLine l = line(Travel, c.net, c.vat);
        computeBankLine(l, m(c.rate));
        EXPECT_EQ(l.vat, c.vatAmt) << c.net << " " << c.rate;
        EXPECT_EQ(l.total, c.total) << c.net;
        EXPECT_EQ(l.netHC, c.netHC) << c.net << " " << c.rate;
        EXPECT_EQ(l.vatHC, c.vatHC) << c.net << " " << c.rate;
        EXPECT_EQ(l.totalHC, c.totalHC) << c.net << " " << c.rate;
    }
    // The net is typed in a two-decimal field: amounts with more places are refused there.
    for (const auto &c : test::percentCases) {
        // The section after the point is empty for a whole amount, so 100 stays in the run while
        // an amount such as 10.005 is passed over.
        if (QString::fromLatin1(c.amount).section(QLatin1Char('.'), 1).size() > 2)
            continue;
        BankLine l = line(Travel, c.amount, c.rate);
        computeBankLine(l, m("1"));
        EXPECT_EQ(l.vat, m(c.cent).toString(2)) << c.amount << " at " << c.rate;
    }
}

// Five lines go in and one counts. The others have no name, no date, a net of zero and a negative
// net; taking in the last one would already pull the total below 117.50.
TEST_F(BankLineVoucherTest, OnlyCompleteLinesCountAndCurrentBalanceFollowsTheSide) {
    TARVIK_REQUIRE_DATABASE();
    BankLine noName = line(Travel, "50");
    noName.name.clear(); // the code matched nothing
    // The line was computed while it still had a name. 9.99 is an amount that a net of 50 can't
    // give, so finding it unchanged later proves that the row was passed over.
    noName.totalHC = QStringLiteral("9.99");
    BankLine noDate = line(Travel, "50");
    noDate.date.clear();
    std::vector<BankLine> lines{line(Travel, "100", "17.5", VatOutput), noName, noDate,
                                line(Travel, "0"), line(Travel, "-5")};
    const platform::Money total = calculateBankLines(lines, m("1"));
    EXPECT_EQ(total, m("117.50"));
    EXPECT_EQ(lines[1].totalHC, "9.99"); // an incomplete row keeps what it held
    // A receipt adds to the balance, 10 + 117.50 = 127.50, and a payment takes away from it, 10 -
    // 117.50 = -107.50. The result may go below zero.
    EXPECT_EQ(bankCurrentBalance(BankReceipt, m("10"), total), m("127.50"));
    EXPECT_EQ(bankCurrentBalance(BankPayment, m("10"), total), m("-107.50"));
}

// A receipt with VAT makes three ledger rows: the bank is debited with the gross amount, then the
// VAT account and the line's own account are credited with 17.50 and 100. The counter's present
// value, 7, is the number the first voucher takes.
TEST_F(BankLineVoucherTest, ReceiptWithVatPostsBankVatAndAccount) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKRECTNO", 7);
    const auto numbers = SaveBankLines(
        company(), year, document(BankReceipt, {line(Travel, "100", "17.5", VatOutput)}));
    ASSERT_EQ(numbers, std::vector<qint64>{7});
    const auto rows = voucher(BankReceipt, 7);
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        qint64 account, group;
        const char *dr, *cr;
    };
    // Listed in SLNO order, since the loop compares by position. Debits and credits both come to
    // 117.50.
    const Expected expected[] = {{Bank, BankGroup, "117.50", "0"},
                                 {VatOutput, 16, "0", "17.50"},
                                 {Travel, 13, "0", "100.00"}};
    for (int i = 0; i < 3; ++i) {
        const platform::Row &r = rows[size_t(i)];
        EXPECT_EQ(r.integer("SLNO"), i + 1);
        EXPECT_EQ(r.integer("NACCODE"), expected[i].account) << i;
        EXPECT_EQ(r.integer("ACGRPCODE"), expected[i].group) << i;
        EXPECT_EQ(r.money("DRAMT"), m(expected[i].dr)) << i;
        EXPECT_EQ(r.money("CRAMT"), m(expected[i].cr)) << i;
        EXPECT_EQ(r.integer("CRNCYCODE"), 1);
        EXPECT_EQ(r.integer("TRANID"), 0);
        EXPECT_EQ(r.text("PCID"), "PC1");
        EXPECT_EQ(r.date("VRDATE"), QDate(2026, 6, 1));
    }
    // The voucher rows alone don't show that the running balances moved with them, so each account
    // touched is checked as well.
    for (qint64 account : {Bank, VatOutput, Travel})
        expectRunningRow(core::NominalLedger, account);
    test::expectBooksAgree(company(), year);
}

// Hands a two-line receipt to the shared refusal check, naming NBNKRECTNO as the series that has
// to stay put when the save is refused.
TEST_F(BankLineVoucherTest, LinesRefusedUnderTheLockLeaveTheirSeriesWhereItWas) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKRECTNO", 7);
    test::expectRefusedSavesLeaveTheirSeries(
        db(), year, {{"bank lines", {"NBNKRECTNO"}, [&](const platform::Db &on) {
                          // The save runs on the connection passed in and not on company(), so
                          // that it takes part in what the helper sets up there. It returns a
                          // number for each line while one is wanted here, hence the first.
                          return SaveBankLines(on, year,
                                               document(BankReceipt, {line(Travel, "100", "0"),
                                                                      line(Travel, "50", "0")}))
                              .at(0);
                      }}});
}

// A payment turns the order round: the expense account is debited first and the bank credited
// last. Without VAT there is no empty row in between, so the bank has SLNO 2.
TEST_F(BankLineVoucherTest, PaymentWithoutVatPostsTwoLines) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKPYMTNO", 3);
    const auto numbers =
        SaveBankLines(company(), year, document(BankPayment, {line(Travel, "40", "0")}));
    ASSERT_EQ(numbers, std::vector<qint64>{3});
    const auto rows = voucher(BankPayment, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].integer("NACCODE"), Travel);
    EXPECT_EQ(rows[0].money("DRAMT"), m("40"));
    EXPECT_EQ(rows[1].integer("SLNO"), 2);
    EXPECT_EQ(rows[1].integer("NACCODE"), Bank);
    EXPECT_EQ(rows[1].money("CRAMT"), m("40"));
    test::expectBooksAgree(company(), year);
}

// The VAT row stands between the expense account and the bank. 17.5 percent of 200 is 35, so the
// bank is credited with 235.
TEST_F(BankLineVoucherTest, PaymentWithVatDebitsTheInputAccount) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKPYMTNO", 1);
    SaveBankLines(company(), year, document(BankPayment, {line(Travel, "200", "17.5", VatInput)}));
    const auto rows = voucher(BankPayment, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].integer("NACCODE"), VatInput);
    EXPECT_EQ(rows[1].money("DRAMT"), m("35"));
    EXPECT_EQ(rows[2].money("CRAMT"), m("235"));
    test::expectBooksAgree(company(), year);
}

// The incomplete line in the middle takes no number and leaves no gap: three vouchers get 20, 21
// and 22, and the counter ends at 23.
TEST_F(BankLineVoucherTest, EveryCompleteLineIsAVoucherWithTheNextNumber) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NBNKRECTNO", 20);
    BankLine unknown = line(Travel, "999");
    unknown.name.clear();
    const auto numbers =
        SaveBankLines(company(), year,
                      document(BankReceipt, {line(Travel, "10", "0", 0, "01/May/2026"), unknown,
                                             line(Travel, "20", "0", 0, "02/May/2026"),
                                             line(Travel, "30", "0", 0, "03/May/2026")}));
    EXPECT_EQ(numbers, (std::vector<qint64>{20, 21, 22}));
    EXPECT_EQ(counter("NBNKRECTNO"), 23);
    // Each voucher is dated by its own line, so the third complete line gives voucher 22 the third
    // of May.
    EXPECT_EQ(voucher(BankReceipt, 22)[0].date("VRDATE"), QDate(2026, 5, 3));
    // The net of a receipt line would be credited, so searching CRAMT for 999 is enough to show
    // that the unknown line was not posted.
    EXPECT_EQ(count("QEL0013_2026", "CRAMT = ?", {m("999").toVariant()}), 0);
    test::expectBooksAgree(company(), year);
}

// Two clerks saving bank lines at once, each line its own voucher: clerk 0 pays Travel then
// Hotels from one bank, clerk 1 Hotels then Travel from another, and each waits after its first
// voucher until the other posted its own, so their second vouchers lock the running rows in
// opposite orders. The server stops one of them in the circle; its batch runs again once the
// other's stands, so both stand.
TEST_F(BankLineVoucherTest, TwoBatchesLockingInOppositeOrdersBothStand) {
    TARVIK_REQUIRE_DATABASE();
    if (company().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite's write lock already puts every save in a line";
    constexpr qint64 OtherBank = 121, Hotels = 63;
    addAccount(OtherBank, BankGroup, QStringLiteral("1210"), QStringLiteral("Second Bank"),
               QStringLiteral("B"));
    addAccount(Hotels, 13, QStringLiteral("6301"), QStringLiteral("Hotel Costs"));
    // Counts both clerks: neither gets past it until the other has arrived too, which makes the
    // crossing of locks certain and not a matter of timing.
    std::latch firstPosted(2);
    // Kept outside the callback so that the counts survive a second run of a batch.
    std::array<int, 2> voucherLines{};
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
        on.observeStatements([&, clerk](const QString &sql, const QVariantList &) {
            // A payment without VAT has two ledger rows, so the second insert belongs to the end
            // of the first voucher. The test is for exactly 2 because a batch that runs again
            // counts on from where it was; arriving at the latch once more would take it below
            // zero, which is undefined.
            if (sql.startsWith(u"INSERT INTO QEL0013_2026") && ++voucherLines[size_t(clerk)] == 2)
                firstPosted.arrive_and_wait(); // the first voucher's running rows are held
        });
        // Different banks leave the two expense accounts as the rows the clerks compete for.
        const std::pair<qint64, qint64> order =
            clerk == 0 ? std::pair{Travel, Hotels} : std::pair{Hotels, Travel};
        SaveBankLines(on, year,
                      {BankPayment,
                       clerk == 0 ? Bank : OtherBank,
                       BankGroup,
                       {line(order.first, "10"), line(order.second, "20")}});
    });
    EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
    // Two clerks with two lines of two ledger rows each make 8. More would mean that the stopped
    // batch had left rows behind before it ran again.
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = ?", {BankPayment}), 8);
    test::expectBooksAgree(company(), year);
}

// Each faulty document is put to checkBankDocument, for the message and the cell to go to, and
// then to SaveBankLines, which has to throw for the same document. The ledger is counted after all
// cases, so a single row written by one of them would show.
TEST_F(BankLineVoucherTest, RefusalsWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *what;
        BankDocument doc;
        const char *message;
        int row, col;
    };
    BankDocument noBank = document(BankReceipt, {line(Travel, "10")});
    noBank.bank = 0;
    // Rows are counted from 1, so the late second line is reported as row 2. A row and column of
    // -1 mean that the refusal belongs to no cell, as with the missing bank. The zero exchange
    // rate comes in when the line is computed.
    const Case cases[] = {
        {"no bank", noBank, "Please Specify the Bank Name", -1, -1},
        {"date outside the year",
         document(BankReceipt, {line(Travel, "10"), line(Travel, "10", "0", 0, "31/Mar/2026")}),
         "Date should be within the Financial Year.", 2, 0},
        {"vat rate without tax code", document(BankPayment, {line(Travel, "10", "17.5")}),
         "Please Specify the Tax Code", 1, 4},
        {"currency without rate",
         document(BankReceipt, {line(Travel, "10", "0", 0, "01/Jun/2026", "0")}),
         "The currency has no exchange rate", 1, 3},
    };
    for (const Case &c : cases) {
        const auto refusal = checkBankDocument(c.doc, year);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
        EXPECT_EQ(refusal->row, c.row) << c.what;
        EXPECT_EQ(refusal->col, c.col) << c.what;
        EXPECT_THROW(SaveBankLines(company(), year, c.doc), platform::UserError) << c.what;
    }
    EXPECT_EQ(count("QEL0013_2026"), 0);
    // A document without lines is no error: the save returns an empty list of numbers and doesn't
    // throw.
    EXPECT_TRUE(SaveBankLines(company(), year, document(BankReceipt, {})).empty());

    // A profit centre longer than its column is refused naming its row before a number is drawn.
    setCounter("NBNKRECTNO", 30);
    // The first line of this batch is valid and only the second is too long, with 11 characters.
    // That nothing is posted and the counter stays at 30 shows that the batch is refused as a
    // whole.
    BankLine longCentre = line(Travel, "20");
    longCentre.pcid = QString(11, QLatin1Char('p'));
    EXPECT_EQ(
        test::refusalOf([&] {
            SaveBankLines(company(), year, document(BankReceipt, {line(Travel, "10"), longCentre}));
        }),
        "Row 2, Profit centre is too long: 11 characters where at most 10 are kept. Nothing "
        "was saved.");
    EXPECT_EQ(counter("NBNKRECTNO"), 30);
    EXPECT_EQ(count("QEL0013_2026"), 0);
}

// The window: typed code, VAT rate, computed columns, balances and the save's messages.
TEST_F(BankLineVoucherTest, WindowComputesTotalsAndSavesTheRows) {
    TARVIK_REQUIRE_DATABASE();
    addNominalRow(Bank, year.start, "500", "0");
    addNominalRow(Bank, year.end, "500", "0");
    BankWindow w;
    w.DocType = BankReceipt;
    w.SetForm();
    EXPECT_FALSE(w.Rec.currencyVisible);
    EXPECT_EQ(w.Rec.txtCIDTag, "1.0000");
    // Rec holds the receipt side of the window and Pay the payment side; DocType decides which of
    // them the window's methods work on, so it is set before SetForm.
    w.Rec.txtBankUCode = QStringLiteral("1200");
    w.bankCodeChanged();
    EXPECT_EQ(w.Rec.lblBankName, "Main Bank");
    EXPECT_EQ(w.Rec.txtBankUCodeTag, QString::number(Bank));
    // Typing the code finds the name and the account; the last balance is asserted only after the
    // field is left.
    w.bankCodeLeft();
    EXPECT_EQ(w.Rec.txtLastBal, "500.00");

    core::STDGRID &g = w.Rec.Grd;
    g.StartEdit(1, BankWindow::DateCol);
    g.editorTextChanged(QStringLiteral("01/Jun/2026"));
    g.StartEdit(1, BankWindow::CodeCol);
    // The code is matched as it is typed and fills both the visible name and the account column
    // that the posting needs.
    g.editorTextChanged(QStringLiteral("6201"));
    EXPECT_EQ(g.Grd(1, BankWindow::NameCol), "Travel Costs");
    EXPECT_EQ(g.Grd(1, BankWindow::AccountCol), QString::number(Travel));
    g.StartEdit(1, BankWindow::NetCol);
    g.editorTextChanged(QStringLiteral("100"));
    g.StartEdit(1, BankWindow::VatCol);
    g.editorTextChanged(QStringLiteral("17.5"));
    g.leaveCell();
    // Written directly, in place of the tax pick list that would fill this cell for a user. The
    // rate alone would not be enough to save the line.
    g.setGrd(1, BankWindow::VatAccountCol, QString::number(VatOutput));
    w.fnCalculateTotal();
    EXPECT_EQ(g.Grd(1, BankWindow::VatAmtCol), "17.50");
    EXPECT_EQ(g.Grd(1, BankWindow::TotalHCCol), "117.50");
    EXPECT_EQ(w.Rec.txtSumTotalHC, "117.50");
    // The last balance of 500.00 plus this receipt of 117.50.
    EXPECT_EQ(w.Rec.txtCurBal, "617.50");

    // A code that matches nothing empties the name: the row no longer counts.
    g.StartEdit(2, BankWindow::DateCol);
    g.editorTextChanged(QStringLiteral("02/Jun/2026"));
    g.StartEdit(2, BankWindow::CodeCol);
    g.editorTextChanged(QStringLiteral("nope"));
    EXPECT_TRUE(g.Grd(2, BankWindow::NameCol).isEmpty());
    // The row now has a date, a code and a net, so the missing name is all that keeps its 50.00
    // out of the sum.
    g.setGrd(2, BankWindow::NetCol, QStringLiteral("50.00"));
    w.fnCalculateTotal();
    EXPECT_EQ(w.Rec.txtSumTotalHC, "117.50");

    setCounter("NBNKRECTNO", 1);
    // After a successful save the focus returns to the bank code, ready for another document.
    EXPECT_EQ(w.BtnSave_Click(), BankWindow::Focus::BankCode);
    EXPECT_EQ(responder.lastText(), "Saved successfully");
    EXPECT_EQ(voucher(BankReceipt, 1).size(), 3u);
    EXPECT_TRUE(w.Rec.Grd.Grd(1, BankWindow::CodeCol).isEmpty()); // emptied for the next one
    test::expectBooksAgree(company(), year);
}

// Covers the two ways a save stops before posting, each with its message and the place the focus
// goes to. The grid is empty in both, so the second case also shows that the bank is asked for
// before the lines.
TEST_F(BankLineVoucherTest, WindowSaysSoWhenNothingIsComplete) {
    TARVIK_REQUIRE_DATABASE();
    BankWindow w;
    w.DocType = BankPayment;
    w.SetForm();
    w.Pay.txtBankUCode = QStringLiteral("1200");
    w.bankCodeChanged();
    EXPECT_EQ(w.BtnSave_Click(), BankWindow::Focus::Grid);
    EXPECT_EQ(responder.lastText(), "There is no complete line to save");
    // The code does exist, as Travel Costs, but the bank field accepts bank accounts only and so
    // empties the name.
    w.Pay.txtBankUCode = QStringLiteral("6201"); // not a bank account
    w.bankCodeChanged();
    EXPECT_TRUE(w.Pay.lblBankName.isEmpty());
    EXPECT_EQ(w.BtnSave_Click(), BankWindow::Focus::BankCode);
    EXPECT_EQ(responder.lastText(), "Please Specify the Bank Name");
}

// Runs both menu commands through the shell and looks at the form each one opens. Receipts, type
// 3, are on tab 1 and payments, type 4, on tab 0, so 1 - shownTab is the tab that must be hidden.
TEST_F(BankLineVoucherTest, OpenerShowsTheTabOfTheDocumentType) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *command;
        int docType, shownTab;
    };
    for (const Case &c : {Case{"accounts.cashbank.bankReceipt", 3, 1},
                          Case{"accounts.cashbank.bankPayment", 4, 0}}) {
        test::RecordingShell shell(main);
        ASSERT_TRUE(shell.run(QString::fromLatin1(c.command))) << c.command;
        auto *f = qobject_cast<forms::FBank *>(
            core::FormRegistry::instance().form(QStringLiteral("FBank")));
        ASSERT_NE(f, nullptr) << c.command;
        EXPECT_EQ(f->window().DocType, c.docType);
        EXPECT_EQ(f->property("DocType").toInt(), c.docType);
        EXPECT_EQ(f->SSTab1->currentIndex(), c.shownTab);
        EXPECT_FALSE(f->SSTab1->isTabVisible(1 - c.shownTab));
        // The registry is shared and finds forms by name, so the form is unloaded before the next
        // command asks for FBank with another type.
        core::FormRegistry::instance().unloadForm(QStringLiteral("FBank"));
    }
}

// The window's pick lists write into the open tab's editor and key cells, then Enter moves on.
TEST_F(BankLineVoucherTest, PicksWriteTheEditorAndTheKeyColumns) {
    TARVIK_REQUIRE_DATABASE();
    test::RecordingShell shell(main);
    ASSERT_TRUE(shell.run(QStringLiteral("accounts.cashbank.bankReceipt")));
    auto *f =
        qobject_cast<forms::FBank *>(core::FormRegistry::instance().form(QStringLiteral("FBank")));
    ASSERT_NE(f, nullptr);
    f->show();
    const auto pick = [&](const char *key, const QStringList &cells) {
        // Takes the path of a pick list closing: the form and key choose the handler in the shared
        // return table, and the cells are the row that was picked.
        core::ReturnContext ctx = core::makeReturnContext("FBank", key, nullptr);
        ctx.cells = cells;
        core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    };
    // The cells come in the order of the list's columns: name, code, group and account. The
    // handler puts the code into the editor and the account into the tag.
    pick("txtBankUCodeRec", {"Main Bank", "1200", "18", "120", "120"});
    EXPECT_EQ(f->Rec.txtBankUCode->text(), "1200");
    EXPECT_EQ(f->window().Rec.txtBankUCodeTag, QString::number(Bank));

    core::STDGRID &g = f->window().Rec.Grd;
    g.StartEdit(1, BankWindow::DateCol);
    g.editorTextChanged(QStringLiteral("01/Jun/2026"));
    // The pick writes into the cell being edited, so the edit has to be open on the code column of
    // row 1 first.
    g.StartEdit(1, BankWindow::CodeCol);
    pick("AccountRec", {"Travel Costs", "6201", "13", "62", "62"});
    EXPECT_EQ(g.Grd(1, BankWindow::NameCol), "Travel Costs");
    EXPECT_EQ(g.Grd(1, BankWindow::GroupCol), "13");
    EXPECT_EQ(g.Col(), int(BankWindow::NetCol)); // Enter went from 1 to 3
    // No edit is started here: the text reaches the net column because the pick has already moved
    // there.
    g.editorTextChanged(QStringLiteral("100"));
    g.StartEdit(1, BankWindow::VatCol);
    // One pick fills four cells: the rate, shown as 17.50, the tax number, and the VAT account
    // with its group.
    pick("TaxRec", {"Standard", "17.5", "16", QString::number(VatOutput), "2"});
    EXPECT_EQ(g.Grd(1, BankWindow::VatCol), "17.50");
    EXPECT_EQ(g.Grd(1, BankWindow::TaxNoCol), "2");
    EXPECT_EQ(g.Grd(1, BankWindow::VatAccountCol), QString::number(VatOutput));
    EXPECT_EQ(g.Grd(1, BankWindow::VatGroupCol), "16");
    EXPECT_EQ(g.Col(), int(BankWindow::ProfitCentreCol));
    // The test doesn't call fnCalculateTotal itself; the picks and edits alone have brought the
    // sum to the form's own field.
    EXPECT_EQ(f->Rec.txtSumTotalHC->text(), "117.50");
    core::FormRegistry::instance().unloadForm(QStringLiteral("FBank"));
}

} // namespace
