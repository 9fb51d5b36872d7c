/*
 * Tests petty cash vouchers and the boxes they are paid from, through the functions and through
 * both windows, on a test company's database. A voucher's lines get their VAT from CalculateVAT
 * and their grosses and totals from fnCalculate, and fnSavePettyash then posts the voucher and
 * lowers the box. The rule behind many of the tests is that a box stores only a copy of its
 * balance, while the ledger account it points to holds the real one. boxBalance compares the two
 * on each call, so it belongs after a step that has refreshed the copy. The last tests take older
 * schemas through the upgrade.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/PettyCashVoucher.h"
#include "accounts/cashbank/forms/FPettycashsetup.h"
#include "accounts/cashbank/forms/PettyCashWindow.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/TwoClerks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <map>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::PettyCashWindow;

namespace {

// Holds the accounts the vouchers post to and the helpers that put money into boxes and build
// vouchers. The two boxes have accounts of their own, so that money moving between boxes can be
// told apart in the ledger.
class PettyCashTest : public test::CashbankTest {
protected:
    static constexpr qint64 BoxCash = 70;
    static constexpr qint64 BoxCashB = 71;
    static constexpr qint64 Bank = 90;
    static constexpr qint64 Stationery = 61;
    static constexpr qint64 Postage = 62;
    static constexpr qint64 VatInput = 80;

    void SetUp() override {
        test::CashbankTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(BoxCash, 19, QStringLiteral("7000"), QStringLiteral("Petty Cash A"));
        addAccount(BoxCashB, 19, QStringLiteral("7100"), QStringLiteral("Petty Cash B"));
        addAccount(Bank, 20, QStringLiteral("9000"), QStringLiteral("Bank"));
        addAccount(Stationery, 13, QStringLiteral("6101"), QStringLiteral("Stationery"));
        addAccount(Postage, 13, QStringLiteral("6201"), QStringLiteral("Postage"));
        addAccount(VatInput, 16, QStringLiteral("8000"), QStringLiteral("VAT Input"));
        // Tax code 1 has rate 0 and no account to post to. Code 2 charges 17.5 per cent and posts
        // it to VatInput. The arithmetic in the tests rests on these two rows.
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE_PUR, "
                       "TAXACNAME_PUR) VALUES (1, 'E', 'Exempt', 0, 0, ''), (2, 'S', 'Standard', "
                       "17.5, ?, 'VAT Input')",
                       {VatInput});
    }
    // Money into a box's cash account from the bank, as the office tops it up (a negative amount
    // takes it back to the bank).
    void fund(qint64 account, const char *amount) {
        // The sign decides the side, so no line ever carries a negative amount: "-50" gives in = 0
        // and out = 50. The bank line swaps the two, which keeps the voucher balanced either way.
        const platform::Money a = m(amount), zero;
        const platform::Money in = a > zero ? a : zero, out = a < zero ? -a : zero;
        // Each top-up takes the next number of the fixture's own count, so that several in one
        // test do not share a voucher number.
        core::PostingSession s(company(), year,
                               {.vrdate = QDate(2026, 5, 1), .vrno = ++topUps, .vrtype = 4});
        s.addLine({.naccode = account, .debit = in, .credit = out, .crncycode = 1});
        s.addLine({.naccode = Bank, .debit = out, .credit = in, .crncycode = 1});
        s.post();
    }
    // A box on its account, which is funded with the balance.
    void addBox(const char *pid, const char *balance, const char *limit = "0",
                const char *user = "", int blocked = 0, qint64 account = BoxCash) {
        // The account is funded with the same amount that is stored as the box's Balance, so both
        // agree from the start. A second box on the same account would fund it twice and match
        // neither copy, so a test that checks two balances gives the second box BoxCashB.
        fund(account, balance);
        company().exec("INSERT INTO QPCAS100 (PID, Pettycash, Type, NACCODE, PLimit, UserID, "
                       "Blocked, Balance) VALUES (?, ?, 60, ?, ?, ?, ?, ?)",
                       {QString::fromLatin1(pid), QStringLiteral("Box ") + QString::fromLatin1(pid),
                        account, QString::fromLatin1(limit), QString::fromLatin1(user), blocked,
                        QString::fromLatin1(balance)});
    }
    // The box's stored copy, which must equal its account's balance.
    platform::Money boxBalance(const char *pid) {
        // Returns the stored copy, but fails the test when it differs from the account. A box that
        // does not exist also fails, and gives back zero so that the caller can go on.
        const auto r = company().row("SELECT Balance, NACCODE FROM QPCAS100 WHERE PID = ?",
                                     {QString::fromLatin1(pid)});
        EXPECT_TRUE(r) << pid;
        if (!r)
            return {};
        EXPECT_EQ(r->money("Balance"), pettyCashBalance(company(), year, r->integer("NACCODE")))
            << pid;
        return r->money("Balance");
    }
    qint64 topUps = 0;
    // The gross is left empty because fnCalculate fills it in. The apostrophe in the narrative is
    // deliberate: it has to come through the SQL unharmed, and a test reads it back. The account
    // number stands in the first field too, where a recalled voucher has the account's code.
    static PettyCashLine line(qint64 account, const char *net, const char *tax = "1",
                              const char *rate = "0") {
        return {QString::number(account),
                QStringLiteral("acc"),
                QStringLiteral("it's"),
                QString::fromLatin1(net),
                QString::fromLatin1(tax),
                QString(),
                QString(),
                QString::fromLatin1(rate),
                QString::number(account)};
    }
    // The opening balance is what the caller says and is not read from the box, so a test with
    // another balance has to pass it.
    PettyCashVoucher voucher(std::vector<PettyCashLine> lines, const char *opening = "100") {
        PettyCashVoucher v;
        v.pid = QStringLiteral("PC1");
        v.boxAccount = BoxCash;
        v.date = QDate(2026, 6, 1);
        v.opening = m(opening);
        v.lines = std::move(lines);
        // Reads v.lines, as the parameter has been moved from by now. The VAT rows belong to these
        // lines: a test that changed the lines afterwards would have to calculate them again.
        v.vat = CalculateVAT(company(), v.lines);
        return v;
    }
    // Ordered by debit, largest first. Where the credit line falls depends on whether its debit is
    // 0 or NULL and on how the database sorts NULL, so callers pick it out by CRAMT and not by
    // position.
    std::vector<platform::Row> lines(qint64 no) {
        return company().rows("SELECT SLNO, NACCODE, DRAMT, CRAMT, CRNCYCODE FROM QEL0013_2026 "
                              "WHERE VRTYPE = 60 AND VRNO = ? ORDER BY DRAMT DESC, SLNO",
                              {no});
    }
};

TEST_F(PettyCashTest, TwoLinesOnOneVatCodePostBalancedAndLowerTheBox) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "100");
    setCounter("PETTYPAYVRNO", 9);
    PettyCashVoucher v =
        voucher({line(Stationery, "10.00", "2", "17.5"), line(Postage, "20.00", "2", "17.5")});
    // Works out the grosses in the lines themselves and returns the totals. 10.00 at 17.5 is 1.75
    // and 20.00 is 3.50, so the tax is 5.25, the total 35.25 and the closing balance 100 - 35.25 =
    // 64.75.
    const PettyCashTotals t = fnCalculate(v.lines, v.opening);
    EXPECT_EQ(v.lines[0].gross, "11.75");
    EXPECT_EQ(v.lines[1].gross, "23.50");
    EXPECT_EQ(t.tax, m("5.25"));
    EXPECT_EQ(t.total, m("35.25"));
    EXPECT_EQ(t.closing, m("64.75"));
    // Both lines use tax code 2, so their VAT is gathered into one row on VatInput.
    ASSERT_EQ(v.vat.size(), 1u);
    EXPECT_EQ(v.vat[0].naccode, VatInput);
    EXPECT_EQ(v.vat[0].debit, m("5.25"));

    const qint64 no = fnSavePettyash(company(), year, v, 5, QDate(2026, 6, 2));
    EXPECT_EQ(no, 9);
    const auto l = lines(no);
    ASSERT_EQ(l.size(), 4u);
    // The credit first (largest DRAMT is 20 then 10 then 5.25; the credit has DRAMT 0 or NULL).
    std::map<qint64, std::pair<qint64, platform::Money>> debits;
    platform::Money credit;
    qint64 creditSlno = 0, creditAccount = 0;
    // The debits are kept by account, which works because this voucher uses each account once.
    for (const auto &r : l) {
        if (!r.money("CRAMT").isZero()) {
            credit = r.money("CRAMT");
            creditSlno = r.integer("SLNO");
            creditAccount = r.integer("NACCODE");
        } else {
            debits[r.integer("NACCODE")] = {r.integer("SLNO"), r.money("DRAMT")};
        }
        EXPECT_EQ(r.integer("CRNCYCODE"), 1);
    }
    EXPECT_EQ(debits[Stationery], std::make_pair(qint64(1), m("10")));
    EXPECT_EQ(debits[Postage], std::make_pair(qint64(2), m("20")));
    EXPECT_EQ(debits[VatInput], std::make_pair(qint64(3), m("5.25")));
    EXPECT_EQ(credit, m("35.25"));
    // The credit carries SLNO 2, the same as the debit to Postage. SLNO alone therefore does not
    // identify a line of a petty cash voucher.
    EXPECT_EQ(creditSlno, 2);
    EXPECT_EQ(creditAccount, BoxCash);
    EXPECT_EQ(boxBalance("PC1"), m("64.75"));

    const auto header = company().row("SELECT * FROM QPCAS200_2026 WHERE DocNo = ?", {no});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->money("Opening"), m("100"));
    EXPECT_EQ(header->money("Closing"), m("64.75"));
    EXPECT_EQ(header->text("PID"), "PC1");
    const auto stored = company().rows(
        "SELECT SLNO, Narr, Net, TAXNO, TaxRate, Gross FROM QPCAS201_2026 ORDER BY SLNO");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].money("Gross"), m("23.50"));
    EXPECT_EQ(stored[1].money("TaxRate"), m("17.5"));
    EXPECT_EQ(stored[0].text("Narr"), "it's");
    const auto tax = company().rows("SELECT SLNO, NACCODE2, AMOUNT, TAX, TAXTYPE FROM "
                                    "TAXTAB_2026 WHERE VRTYPE = 60 ORDER BY SLNO");
    // The tax table keeps one row for each voucher line, 1.75 for the first, although the ledger
    // has a single VAT debit of 5.25. NACCODE2 is the expense account of the line.
    ASSERT_EQ(tax.size(), 2u);
    EXPECT_EQ(tax[0].money("TAX"), m("1.75"));
    EXPECT_EQ(tax[1].integer("NACCODE2"), Postage);
    for (qint64 a : {BoxCash, Stationery, Postage, VatInput})
        expectRunningRow(core::NominalLedger, a);
    test::expectBooksAgree(company(), year);
}

TEST_F(PettyCashTest, RoundingNeverUnbalancesAndTaxCodeOneWritesNoVatRow) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "100");
    // 0.30 and 0.30 at 17.5: grosses 0.35 + 0.35 = 0.70, but the VAT on 0.60 is 0.11.
    PettyCashVoucher v = voucher({line(Stationery, "0.30", "2", "17.5"),
                                  line(Postage, "0.30", "2", "17.5"), line(Stationery, "5")});
    EXPECT_EQ(fnCalculate(v.lines, v.opening).total, m("5.70"));
    const qint64 no = fnSavePettyash(company(), year, v, 5, QDate(2026, 6, 2));
    // The posting takes the nets and the VAT on their sum: 0.30 + 0.30 + 5.00 + 0.11 = 5.71, one
    // hundredth more than the total of the grosses. The credit and the box follow the posted
    // figure, or the voucher would not balance: 100 - 5.71 = 94.29.
    EXPECT_EQ(pettyCashPosted(v), m("5.71"));
    EXPECT_EQ(platform::Money::fromVariant(company().scalar(
                  "SELECT SUM(CRAMT) FROM QEL0013_2026 WHERE VRTYPE = 60 AND VRNO = ?", {no})),
              m("5.71"));
    EXPECT_EQ(boxBalance("PC1"), m("94.29"));
    // Three lines but two tax rows, as the line with tax code 1 writes none.
    EXPECT_EQ(count("TAXTAB_2026", "VRTYPE = 60"), 2);
    test::expectBooksAgree(company(), year);
}

TEST_F(PettyCashTest, ResaveAndDeleteGiveTheStoredTotalBackToTheBoxPaidFrom) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "100");
    // PC2 gets an account of its own, so that the move from one box to the other shows in two
    // balances.
    addBox("PC2", "50", "0", "", 0, BoxCashB);
    PettyCashVoucher v = voucher({line(Stationery, "30")});
    const qint64 no = fnSavePettyash(company(), year, v, 5, QDate(2026, 6, 2));
    EXPECT_EQ(boxBalance("PC1"), m("70"));

    const auto r = recallPettyCashVoucher(company(), year, no);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->total, m("30"));
    EXPECT_EQ(r->boxName, "Box PC1");
    ASSERT_EQ(r->lines.size(), 1u);
    // The code comes from the account's own record: the line was saved with "61" in that field and
    // comes back with "6101".
    EXPECT_EQ(r->lines[0].code, "6101");
    EXPECT_EQ(r->lines[0].net, "30.00");

    // Saved again from the other box, on another account, with VAT.
    PettyCashVoucher again = voucher({line(Postage, "10", "2", "17.5")});
    // The flag and the number together make the save replace document 9's kind of entry in place:
    // the stored voucher is taken back first and no new number is drawn from the counter.
    again.recalled = true;
    again.docNo = QString::number(no);
    again.pid = QStringLiteral("PC2");
    again.boxAccount = BoxCashB;
    EXPECT_EQ(fnSavePettyash(company(), year, again, 5, QDate(2026, 6, 3)), no);
    // PC1 gets back the stored 30, not the new total, and PC2 pays 10 + 1.75 = 11.75, which leaves
    // 38.25. Giving the new total back to the new box would leave both wrong.
    EXPECT_EQ(boxBalance("PC1"), m("100"));
    EXPECT_EQ(boxBalance("PC2"), m("38.25"));
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 60 AND NACCODE = ?", {Stationery}), 0);
    EXPECT_EQ(count("QPCAS200_2026"), 1);
    EXPECT_EQ(count("TAXTAB_2026", "VRTYPE = 60"), 1);
    // Stationery is checked as well although it has no line left, because taking the old voucher
    // back has to undo its balance too.
    for (qint64 a : {BoxCash, Stationery, Postage, VatInput})
        expectRunningRow(core::NominalLedger, a);

    EXPECT_TRUE(deletePettyCashVoucher(company(), year, no));
    EXPECT_EQ(boxBalance("PC2"), m("50"));
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 60"), 0);
    EXPECT_EQ(count("QPCAS201_2026"), 0);
    EXPECT_EQ(count("TAXTAB_2026", "VRTYPE = 60"), 0);
    for (qint64 a : {BoxCash, BoxCashB, Postage, VatInput})
        expectRunningRow(core::NominalLedger, a);
    // A second delete finds no voucher and says so by returning false. It must not give the money
    // back again.
    EXPECT_FALSE(deletePettyCashVoucher(company(), year, no));
    test::expectBooksAgree(company(), year);
}

// Two clerks at once, each on a connection and a thread of its own, moving two vouchers between
// the same two days in opposite directions, round after round: each edit takes the running rows
// of both days and of its accounts once and in key order, so both stand whole.
TEST_F(PettyCashTest, TwoClerksMovingVouchersBetweenTwoDaysOppositeWaysBothStand) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "1000");
    const QDate days[] = {QDate(2026, 6, 1), QDate(2026, 6, 2)};
    std::array<PettyCashVoucher, 2> vouchers;
    for (int clerk = 0; clerk < 2; ++clerk) {
        PettyCashVoucher &v = vouchers[size_t(clerk)];
        v = voucher({line(Stationery, "10", "2", "17.5"), line(Postage, "6", "2", "17.5")},
                    "1000");
        // Both vouchers are saved before the clerks start, one on each day, so the rounds only
        // edit and never draw a number.
        v.date = days[clerk];
        v.docNo = QString::number(fnSavePettyash(company(), year, v, 5, QDate(2026, 6, 2)));
        v.recalled = true;
    }
    constexpr int rounds = 6;
    const test::ClerkTally t =
        test::twoClerks(db(), rounds, [&](const platform::Db &on, int clerk, int round) {
            // Clerk 0's voucher goes to the second day while clerk 1's goes to the first, and back.
            PettyCashVoucher v = vouchers[size_t(clerk)];
            // In round 0 clerk 0 gets index 1 and clerk 1 gets index 0, and each round swaps them.
            // After the six rounds both vouchers are back on the day they began.
            v.date = days[(clerk + round + 1) % 2];
            fnSavePettyash(on, year, v, 5, QDate(2026, 6, 2));
        });
    EXPECT_EQ(t.saved, 2 * rounds);
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    // Whatever the round, each day holds one voucher. Its two taxed lines make two rows, so a
    // third would be left over from an edit that did not clear the old day.
    EXPECT_EQ(count("TAXTAB_2026", "VRTYPE = 60 AND TDATE = ?", {days[0]}), 2);
    // Each voucher is 11.75 + 7.05 = 18.80, and twelve edits must not charge it more than once:
    // 1000 - 37.60 = 962.40.
    EXPECT_EQ(boxBalance("PC1"), m("962.4"));
    for (qint64 a : {BoxCash, Stationery, Postage, VatInput})
        expectRunningRow(core::NominalLedger, a);
    test::expectBooksAgree(company(), year);
}

TEST_F(PettyCashTest, VoucherChecksInOrder) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        std::vector<PettyCashLine> lines;
        const char *limit;
        const char *pid;
        const char *message;
        int row;
    };
    PettyCashLine noNet = line(Stationery, "0");
    PettyCashLine noAccount = line(0, "5");
    // Clears the "0" that line() writes for account 0, so that the check meets an empty account.
    noAccount.naccode.clear();
    // The row is the line to blame, counted from 1, and -1 where the refusal names none. The limit
    // is held against the gross of a line: 42.56 is below 50, but with VAT it comes to 50.01 and
    // is refused.
    const std::vector<Case> cases{
        {{line(Stationery, "5")}, "0", "", "Please Specify the Petty Cash", -1},
        {{line(Stationery, "101")}, "0", "PC1", "There is no cash balance", -1},
        {{line(Stationery, "5"), noNet}, "0", "PC1", "Please Specify the Amount", 2},
        {{line(Stationery, "50.01")}, "50", "PC1", "Limit reached!", 1},
        {{line(Stationery, "42.56", "2", "17.5")}, "50", "PC1", "Limit reached!", 1},
        {{noAccount}, "0", "PC1", "Please Specify the Account", -1},
    };
    for (const auto &c : cases) {
        PettyCashVoucher v = voucher(c.lines);
        v.limit = m(c.limit);
        // Set after voucher(), which always fills in PC1.
        v.pid = QString::fromLatin1(c.pid);
        // Has to run before the check, because the limit is compared with the grosses that this
        // call writes into the lines.
        const auto t = fnCalculate(v.lines, v.opening);
        const auto r = checkPettyCashVoucher(v, t);
        ASSERT_TRUE(r) << c.message;
        EXPECT_EQ(r->message, QString::fromLatin1(c.message));
        EXPECT_EQ(r->row, c.row) << c.message;
    }
    // Gross 50.00 passes a limit of 50.00, whatever the voucher's total.
    PettyCashVoucher ok = voucher({line(Stationery, "50"), line(Postage, "42.55", "2", "17.5")});
    ok.limit = m("50");
    EXPECT_FALSE(checkPettyCashVoucher(ok, fnCalculate(ok.lines, ok.opening)));
}

TEST_F(PettyCashTest, BoxSetupChecksStoresCapitalsAndShowsItsAccountsBalance) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "100");
    // Leaves the account name empty when no account is given, as in a form where none was chosen.
    auto box = [](const char *pid, const char *name, qint64 account) {
        PettyCashBox b;
        b.pid = QString::fromLatin1(pid);
        b.name = QString::fromLatin1(name);
        b.naccode = account;
        b.accountName = account ? QStringLiteral("Petty Cash B") : QString();
        return b;
    };
    struct Case {
        PettyCashBox b;
        const char *message;
        const char *control;
    };
    // A name of one blank counts as missing, and "pc1" clashes with the stored PC1, so codes are
    // compared without regard to case. The control is the field the setup window should send the
    // clerk back to.
    const std::vector<Case> cases{
        {box("", "New", BoxCashB), "Please Specify the Petty Cash", "TxtPID"},
        {box("PC9", " ", BoxCashB), "Please Specify the Petty Cash", "TxtPettycash"},
        {box("PC9", "New", 0), "Please Specify Account Name", "TxtNACCODE"},
        {box("pc1", "New", BoxCashB), "Code is Already Exists!", "TxtPID"},
        {box("PC9", "Box PC1", BoxCashB), "Petty Cash is Already Exists!", "TxtPettycash"},
    };
    for (const auto &c : cases) {
        const auto r = checkPettyCashBox(company(), c.b);
        ASSERT_TRUE(r) << c.message;
        EXPECT_EQ(r->message, QString::fromLatin1(c.message));
        EXPECT_EQ(r->control, QString::fromLatin1(c.control));
    }

    // A balance typed over the account's is not what the box holds: the account is.
    fund(BoxCashB, "40");
    PettyCashBox fresh = box("pc2", "Second", BoxCashB);
    // The 500 must not be stored. The box takes the 40 its account holds.
    fresh.balance = QStringLiteral("500");
    fresh.userId = QStringLiteral("5");
    fresh.userName = QStringLiteral("clerk");
    ASSERT_FALSE(checkPettyCashBox(company(), fresh));
    savePettyCashBox(company(), year, fresh, 5, QDate(2026, 6, 1));
    EXPECT_EQ(boxBalance("PC2"), m("40"));
    auto shown = SelectDetails(company(), year, QStringLiteral("PC2"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pid, "PC2");
    EXPECT_EQ(shown->accountName, "Petty Cash B");
    EXPECT_EQ(shown->limit, "0.00");
    EXPECT_EQ(shown->userName, "clerk");
    EXPECT_EQ(shown->balance, "40.00");

    // A top-up posted while the box is shown stays in it when the shown box is saved.
    fund(BoxCashB, "10");
    shown->blocked = 1;
    // A box read back by SelectDetails does not count as a duplicate of itself, although its code
    // and its name are in the table.
    ASSERT_FALSE(checkPettyCashBox(company(), *shown));
    // The shown box still says 40.00, read before the top-up. The save has to take the account's
    // 50 and not carry the old figure back. The count below shows that it changed the row and
    // added none.
    savePettyCashBox(company(), year, *shown, 5, QDate(2026, 6, 1));
    EXPECT_EQ(boxBalance("PC2"), m("50"));
    EXPECT_EQ(count("QPCAS100"), 2);
    EXPECT_EQ(SelectDetails(company(), year, QStringLiteral("PC2"))->blocked, 1);
    EXPECT_FALSE(SelectDetails(company(), year, QStringLiteral("NONE")));
    // An emptied box can still be changed (blocked, its limit raised).
    fund(BoxCashB, "-50");
    shown->limit = QStringLiteral("20");
    ASSERT_FALSE(checkPettyCashBox(company(), *shown));
    // The account stands at 40 + 10 - 50 = 0, and a balance of zero is no reason to refuse the
    // setup.
    savePettyCashBox(company(), year, *shown, 5, QDate(2026, 6, 1));
    EXPECT_EQ(boxBalance("PC2"), m("0"));
    test::expectBooksAgree(company(), year);
}

// A box and its account never differ: vouchers lower both, money paid into the account reaches
// the box, and what the setup window shows is the account's figure.
TEST_F(PettyCashTest, TheBoxFollowsItsAccount) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "100");
    const qint64 no = fnSavePettyash(
        company(), year,
        voucher({line(Stationery, "10.00", "2", "17.5"), line(Postage, "20.00", "2", "17.5")}), 5,
        QDate(2026, 6, 2));
    EXPECT_EQ(boxBalance("PC1"), m("64.75"));
    EXPECT_EQ(pettyCashBalance(company(), year, BoxCash), m("64.75"));

    fund(BoxCash, "20");
    // 64.75 and the 20 paid in make 84.75. This is read through SelectDetails and the window,
    // which show the account's balance. The stored copy is checked only after the next save has
    // refreshed it.
    EXPECT_EQ(SelectDetails(company(), year, QStringLiteral("PC1"))->balance, "84.75");
    PettyCashWindow w;
    w.Form_Load();
    w.txtPIDTag = QStringLiteral("PC1");
    w.boxChosen();
    EXPECT_EQ(w.txtOpening, "84.75");

    // Saving the voucher again refreshes the copy with the top-up in it.
    PettyCashVoucher again = voucher({line(Stationery, "5")});
    // Replaces the first voucher: its 35.25 comes back and 5 goes out, so 100 + 20 - 5 = 115.
    // Deleting it afterwards leaves 120, the two amounts paid in.
    again.recalled = true;
    again.docNo = QString::number(no);
    fnSavePettyash(company(), year, again, 5, QDate(2026, 6, 3));
    EXPECT_EQ(boxBalance("PC1"), m("115"));
    EXPECT_TRUE(deletePettyCashVoucher(company(), year, no));
    EXPECT_EQ(boxBalance("PC1"), m("120"));
    test::expectBooksAgree(company(), year);
}

TEST_F(PettyCashTest, AnOlderCompanysBoxesTakeTheirAccountsBalance) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "100");
    addBox("PC2", "30", "0", "", 0, BoxCashB);
    // Typed balances that drifted from their accounts, and a box without an account.
    company().exec("UPDATE QPCAS100 SET Balance = 500 WHERE PID = 'PC1'");
    company().exec("UPDATE QPCAS100 SET Balance = -35.25 WHERE PID = 'PC2'");
    company().exec("INSERT INTO QPCAS100 (PID, Pettycash, NACCODE, Balance) VALUES ('PC3', 'Box "
                   "PC3', 0, 12)");
    // Sets the recorded schema version back, so that the upgrade runs the steps after 38 again.
    // The drifted balances have to be in place before that, as those steps are what corrects them.
    platform::schema::stamp(company(), platform::schema::Family::Company, 38);
    platform::schema::upgrade(company(), platform::schema::Family::Company);
    EXPECT_EQ(boxBalance("PC1"), m("100"));
    EXPECT_EQ(boxBalance("PC2"), m("30"));
    // A box with account 0 has no ledger balance to take, so its stored 12 becomes 0.
    EXPECT_EQ(boxBalance("PC3"), m("0"));
}

TEST_F(PettyCashTest, VoucherBoxListOffersOpenBoxesOfTheUserOrOfNobody) {
    TARVIK_REQUIRE_DATABASE();
    // Box A belongs to nobody, B to user 5 and C to user 6. D belongs to nobody as well, so only
    // its blocked flag can keep it off the list.
    addBox("A", "10");
    addBox("B", "10", "0", "5");
    addBox("C", "10", "0", "6");
    addBox("D", "10", "0", "", 1);
    QStringList codes;
    for (const auto &r : company().rows(pettyCashVoucherBoxListSql(), {QStringLiteral("5")}))
        codes << r.text("PID");
    EXPECT_EQ(codes, QStringList({"A", "B"}));
}

TEST_F(PettyCashTest, WindowSavesRecallsAndDeletes) {
    TARVIK_REQUIRE_DATABASE();
    addBox("PC1", "100", "50");
    setCounter("PETTYPAYVRNO", 4);
    PettyCashWindow w;
    w.Form_Load();
    EXPECT_EQ(w.txtDocNo, "4");
    EXPECT_EQ(w.DtpPDate, "01/Jun/2026");
    w.txtPIDTag = QStringLiteral("PC1");
    EXPECT_EQ(w.boxChosen(), PettyCashWindow::Focus::Date);
    EXPECT_EQ(w.txtPID, "Box PC1");
    EXPECT_EQ(w.txtOpening, "100.00");
    EXPECT_EQ(w.txtPLimit, "50.00");
    // Two lines as the account and tax lists fill them.
    for (int row : {1, 2}) {
        // The cells stand in the grid's column order. Net is left empty to be typed below, and
        // gross is empty because the window works it out.
        const QString cells[] = {row == 1 ? "6101" : "6201",
                                 row == 1 ? "Stationery" : "Postage",
                                 "",
                                 "",
                                 "2",
                                 "",
                                 "13",
                                 "17.5",
                                 QString::number(row == 1 ? Stationery : Postage)};
        for (int c = 0; c < PettyCashWindow::ColumnCount; ++c)
            w.GrdTrans.setGrd(row, c, cells[c]);
    }
    // The totals follow the typing while the cell is still open: 11.75 is shown before the first
    // line is left. leaveCell then closes the last edit, so that the grid holds both lines.
    w.GrdTrans.StartEdit(1, PettyCashWindow::NetCol);
    w.GrdTrans.editorTextChanged(QStringLiteral("10"));
    EXPECT_EQ(w.TxtGrossTotal, "11.75");
    w.GrdTrans.StartEdit(2, PettyCashWindow::NetCol);
    w.GrdTrans.editorTextChanged(QStringLiteral("20"));
    w.GrdTrans.leaveCell();
    EXPECT_EQ(w.GrdTrans.Grd(2, PettyCashWindow::GrossCol), "23.50");
    EXPECT_EQ(w.txtNetTax, "5.25");
    EXPECT_EQ(w.TxtGrossTotal, "35.25");
    EXPECT_EQ(w.txtClosing, "64.75");
    // One VAT row for the two lines, as both use tax code 2.
    ASSERT_EQ(w.GrdAdd.size(), 1u);

    // A typed date outside the year is refused before anything is written.
    w.DtpPDate = QStringLiteral("01/Jun/2030");
    EXPECT_EQ(w.BtnSave_Click(), PettyCashWindow::Focus::Date);
    EXPECT_EQ(count("QPCAS200_2026"), 0);
    w.DtpPDate = QStringLiteral("01/Jun/2026");
    // Empties the recorded messages, so that the text checked next can only come from this save.
    responder.clear();
    EXPECT_EQ(w.BtnSave_Click(), PettyCashWindow::Focus::Box);
    EXPECT_EQ(responder.lastText(), "Saved Successfully!");
    EXPECT_EQ(boxBalance("PC1"), m("64.75"));
    EXPECT_EQ(w.txtDocNo, "5"); // a new voucher
    EXPECT_TRUE(w.idle);

    w.txtRetrive = QStringLiteral("99");
    EXPECT_EQ(w.retriveEnter(), PettyCashWindow::Focus::Retrive);
    EXPECT_EQ(responder.lastText(), "Transaction not Found!");
    // A number that is not found leaves the new voucher on the screen with its own number.
    EXPECT_EQ(w.txtDocNo, "5");
    w.txtRetrive = QStringLiteral("4");
    w.retriveEnter();
    EXPECT_TRUE(w.editMode);
    EXPECT_TRUE(w.BtnDeleteEnabled);
    EXPECT_EQ(w.txtDocNo, "4");
    EXPECT_EQ(w.GrdTrans.Grd(2, PettyCashWindow::NameCol), "Postage");
    EXPECT_EQ(w.TxtGrossTotal, "35.25");
    // Shows what the box held before this voucher, not the 64.75 in it now. Otherwise the
    // voucher's own total would be counted twice when it is saved again.
    EXPECT_EQ(w.txtOpening, "100.00");

    // The answer waits for the question that the delete asks. Deleting then gives 64.75 + 35.25 =
    // 100 back to the box.
    responder.queue(platform::Answer::Yes);
    EXPECT_EQ(w.BtnDelete_Click(), PettyCashWindow::Focus::Box);
    EXPECT_EQ(boxBalance("PC1"), m("100"));
    EXPECT_EQ(count("QPCAS200_2026"), 0);
    EXPECT_FALSE(w.editMode);
    test::expectBooksAgree(company(), year);
}

TEST_F(PettyCashTest, SetupWindowSavesANewBoxInCapitals) {
    TARVIK_REQUIRE_DATABASE();
    // The cast gives null when the registry has no such form or one of another class, and the
    // assertion below stops the test before it is used.
    auto *f = qobject_cast<forms::FPettycashsetup *>(
        core::FormRegistry::instance().form(QStringLiteral("FPettycashsetup")));
    ASSERT_TRUE(f);
    // Real key presses, so the capitals are checked as the clerk would see them while typing and
    // not only after the save.
    QTest::keyClicks(f->TxtPID, QStringLiteral("pc1"));
    EXPECT_EQ(f->TxtPID->text(), "PC1");
    f->TxtPettycash->setText(QStringLiteral("Front desk"));
    EXPECT_TRUE(f->TxtBalance->isReadOnly());
    fund(BoxCash, "25");
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Please Specify Account Name");
    f->TxtNACCODE->setText(QStringLiteral("Petty Cash A"));
    // The field shows the account's name, and the Tag property carries its number. Both are set
    // here because no list fills them in, and ShowBalance needs to know which account to read.
    f->TxtNACCODE->setProperty("Tag", QString::number(BoxCash));
    f->ShowBalance();
    EXPECT_EQ(f->TxtBalance->text(), "25.00");
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Saved Successfully");
    // The form is cleared after a save, so the SelectDetails call below has to fill it from the
    // database.
    EXPECT_EQ(f->TxtPID->text(), "");
    EXPECT_EQ(boxBalance("PC1"), m("25"));
    f->SelectDetails(QStringLiteral("PC1"));
    EXPECT_EQ(f->TxtPettycash->text(), "Front desk");
    EXPECT_EQ(f->TxtNACCODE->property("Tag").toString(), QString::number(BoxCash));
    EXPECT_EQ(f->TxtBalance->text(), "25.00");
    // The registry outlives the test, so the form is unloaded to keep its contents away from later
    // tests.
    core::FormRegistry::instance().unloadForm(QStringLiteral("FPettycashsetup"));
    test::expectBooksAgree(company(), year);
}

TEST_F(PettyCashTest, TheBoxSetupNeedsARightAndTheVouchersRightsAreSeeded) {
    TARVIK_REQUIRE_DATABASE();
    const core::Command *setup =
        core::CommandRegistry::instance().find(QStringLiteral("accounts.cashbank.pettyCashSetup"));
    ASSERT_TRUE(setup);
    // The command is tied to a module number, and that module has to exist in MODULES for a right
    // to be given on it. The count covers this one and the two of the vouchers.
    EXPECT_EQ(setup->moduleId, "06.02");
    EXPECT_EQ(platform::toInteger(system().scalar(
                  "SELECT COUNT(*) FROM MODULES WHERE MID IN ('06.01.01', '06.01.02', '06.02')")),
              3);
}

TEST_F(PettyCashTest, AnOlderCompanyGetsTheBoxTable) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The table has to be gone before the upgrade, so that the box added afterwards can only be
    // stored if the upgrade created it again.
    platform::dialect::dropTable(co, "QPCAS100");
    // The version before 0015-petty-cash-boxes.
    platform::schema::stamp(co, platform::schema::Family::Company, 14);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    addBox("PC1", "10");
    EXPECT_EQ(boxBalance("PC1"), m("10"));
    co.exec("INSERT INTO QPCAS200_2026 (DocNo, PID) VALUES (1, 'PC1')");
    // The second row with document 1 has to be refused by the database itself, not just by the
    // code that gives out the numbers.
    EXPECT_THROW(co.exec("INSERT INTO QPCAS200_2026 (DocNo, PID) VALUES (1, 'PC1')"),
                 platform::DbError);

    const platform::Db &sys = system();
    // Removes the rows first, so that the count of 3 below can only come from the upgrade. The
    // system database has a version of its own and is stamped and upgraded apart from the
    // company's.
    sys.exec("DELETE FROM MODULES WHERE MID IN ('06.01.01', '06.01.02', '06.02')");
    // The version before 0007-petty-cash-rights.
    platform::schema::stamp(sys, platform::schema::Family::System, 6);
    platform::schema::upgrade(sys, platform::schema::Family::System);
    EXPECT_EQ(platform::toInteger(sys.scalar(
                  "SELECT COUNT(*) FROM MODULES WHERE MID IN ('06.01.01', '06.01.02', '06.02')")),
              3);
}

} // namespace
