/*
 * Runs the party and bank account functions against a test company and reads the tables afterwards
 * to see what they wrote. A typical test sets counters or seeds rows, saves through the store,
 * then compares number counters, detail rows and the balance rows at year start and year end.
 * Control accounts are checked twice over, against literal amounts and against sums the core works
 * out from the parties, so a party saved without moving its control account fails.
 * BankAccountsTest builds on the PartyStoreTest fixture, whose SetUp puts the counters at known
 * values before the test body runs.
 */
#include "accounts/masters/PartyStore.h"
#include "accounts/masters/BankAccounts.h"
#include "accounts/masters/ControlAccount.h"
#include "core/posting/Balances.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using platform::Money;

namespace {

// Passed to the store as the day of saving. A fixed date lets LUPDATE be compared exactly,
// whatever day the tests run.
const QDate today(2026, 6, 15);

// Adds known counters, entry builders and balance readers to the posting fixture. It inherits a
// member named addParty that inserts a bare row, which is why the tests call the store's own
// addParty by its full namespace.
class PartyStoreTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base SetUp leaves only that function, so this one has to stop by
        // itself before it uses company().
        if (IsSkipped())
            return;
        // The three starting values are far apart, so a wrong counter being used or advanced shows
        // at once: a first customer gives 501 and 11, a first supplier 21.
        setCounter("PRTYCODENO", 500);
        setCounter("AUTOCUST", 10);
        setCounter("AUTOSUPP", 20);
    }
    // A column name cannot be a bound parameter, so it is placed in the SQL text. Pass literals
    // only; the value and the year are bound.
    void setCounter(const char *column, qint64 value) {
        company().exec(QString("UPDATE QEL0001 SET %1 = ? WHERE YEARID = ?").arg(column),
                       {value, year.yearId});
    }
    // There is no year condition here, unlike in setCounter, so the result belongs to the test's
    // year only while QEL0001 holds a single row.
    qint64 counter(const char *column) {
        return company().scalar(QString("SELECT %1 FROM QEL0001").arg(column)).toLongLong();
    }
    // Gives the least a customer needs to be saved. The alias is cut to ten characters, so "Bell
    // Travel" becomes "Bell Trave". Group 21 leads to control account 2, and an empty debit means
    // no opening amount.
    static PartyEntry customer(const char *name, const char *code, const char *debit = "") {
        PartyEntry e;
        e.kind = PartyKind::Customer;
        e.name = name;
        e.alias = QString(name).left(10);
        e.code = code;
        e.groupCode = "21";
        e.debit = debit;
        return e;
    }
    // Starts from a customer entry, so kind and group must be overwritten together; a supplier
    // left in group 21 would land under the customers' control account.
    static PartyEntry supplier(const char *name, const char *code) {
        PartyEntry e = customer(name, code);
        e.kind = PartyKind::Supplier;
        e.groupCode = "16";
        return e;
    }
    // Reads one balance row by key and date. A missing row fails the test but still returns a
    // default pair, so the remaining comparisons run instead of dereferencing nothing.
    std::pair<Money, Money> balance(const char *table, const char *key, qint64 code,
                                    const QDate &date) {
        const auto r = company().row(
            QString("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND BDATE = ?").arg(table, key),
            {code, date});
        EXPECT_TRUE(r) << table << " " << code;
        return r ? std::pair{r->money("DRAMT"), r->money("CRAMT")} : std::pair<Money, Money>{};
    }
    // The control account's two rows equal the core's sums over its parties.
    void expectControlRowsMatchCore(qint64 control) {
        EXPECT_EQ(balance("QEL0014", "NACCODE", control, year.start),
                  (std::pair{core::ControlAccountOpeningDebit(company(), year, control),
                             core::ControlAccountOpeningCredit(company(), year, control)}));
        // The year-end row includes the year's postings while the year-start row holds openings
        // alone, hence the two different pairs of core functions.
        EXPECT_EQ(balance("QEL0014", "NACCODE", control, year.end),
                  (std::pair{core::ControlAccountDebit(company(), year, control),
                             core::ControlAccountCredit(company(), year, control)}));
    }
    // A debit item of the party: its open item, its party line and the control account's line.
    void postDebit(qint64 party, qint64 number, const char *amount) {
        // The date falls after the opening, so the amount belongs in the year-end balance and must
        // leave the year-start one alone. This helper inserts lines only; the caller has to bring
        // the running rows up to date.
        const QDate d(2026, 5, 10);
        // BALANCE starts equal to AMOUNT, so the whole item is open. Account 2 is fixed here and
        // in the account line below, so the helper suits only parties under that control account.
        company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                       "BALANCE, YEARID) VALUES (?, 1, ?, 10, ?, 2, ?, ?, '2026')",
                       {d, number, party, m(amount).toVariant(), m(amount).toVariant()});
        company().exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, "
                       "CRAMT) VALUES (?, 1, ?, 10, ?, ?, 0)",
                       {d, number, party, m(amount).toVariant()});
        company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                       "CRAMT) VALUES (?, 1, ?, 10, 2, ?, 0)",
                       {d, number, m(amount).toVariant()});
    }
};

TEST_F(PartyStoreTest, ACustomersOpeningReachesItsRowsAndTheControlAccountAndAChangeMovesThem) {
    TARVIK_REQUIRE_DATABASE();
    // An earlier customer whose rows are in step with the control account.
    addParty(400, "C400", "Earlier", 0, 2);
    // The party and its control account are seeded with the same 70. Without it a store that
    // overwrote the control rows, rather than adding to them, would still pass.
    addPartyRow(400, year.start, "70", "0");
    addPartyRow(400, year.end, "70", "0");
    addNominalRow(2, year.start, "70", "0");
    addNominalRow(2, year.end, "70", "0");

    const qint64 code =
        accounts::masters::addParty(company(), year, customer("Ann O'Hara", "C1", "150"), 7, today);
    // The new party takes the counter's value as it stood, 500, and the counter then moves on to
    // 501.
    EXPECT_EQ(code, 500);
    EXPECT_EQ(counter("PRTYCODENO"), 501);
    EXPECT_EQ(counter("AUTOCUST"), 11);
    // Nothing has been posted yet, so the opening of 150 stands in both rows.
    for (const QDate &d : {year.start, year.end})
        EXPECT_EQ(balance("QEL0022", "PRTYCODE", code, d), (std::pair{m("150"), m("0")}));
    // 70 from the earlier customer plus the new opening of 150 makes 220 on both dates.
    EXPECT_EQ(balance("QEL0014", "NACCODE", 2, year.start), (std::pair{m("220"), m("0")}));
    EXPECT_EQ(balance("QEL0014", "NACCODE", 2, year.end), (std::pair{m("220"), m("0")}));
    expectControlRowsMatchCore(2);
    const auto row = company().row("SELECT * FROM QEL0002 WHERE PRTYCODE = ?", {code});
    // The apostrophe would end an SQL string early if the name were pasted into the statement, so
    // getting it back whole shows it was stored as a value.
    EXPECT_EQ(row->text("PRTYNAME"), "Ann O'Hara");
    EXPECT_EQ(row->integer("NACCODE"), 2);
    EXPECT_EQ(row->integer("PRTYMEMORNOT"), 1);
    EXPECT_EQ(row->integer("PRTYCUSTORSUPP"), 0);
    EXPECT_EQ(count("QEL0002CUST", "PRTYCODE = ?", {code}), 1);

    // A sale of 40, posted as the posting session would, reaches the running rows.
    postDebit(code, 9001, "40");
    // The account's row is moved by a given amount, whereas the party's row is rewritten without
    // one. The second call must therefore come after postDebit has inserted the party line that
    // carries the 40.
    core::AddToRunningRow(company(), year, core::NominalLedger, 2, m("40"), m("0"));
    core::RewriteRunningRow(company(), year, core::PartyLedger, code);

    // Lowering the opening from 150 to 100 must shift all four rows by 50 and keep the sale: the
    // party ends at 100 + 40 = 140, and the control account goes from 220 to 170 at the start and
    // from 260 to 210 at the end.
    PartyEntry changed = customer("Ann O'Hara", "C1", "100");
    updateParty(company(), year, code, changed, 7, today);
    EXPECT_EQ(balance("QEL0022", "PRTYCODE", code, year.start), (std::pair{m("100"), m("0")}));
    EXPECT_EQ(balance("QEL0022", "PRTYCODE", code, year.end), (std::pair{m("140"), m("0")}));
    EXPECT_EQ(balance("QEL0014", "NACCODE", 2, year.start), (std::pair{m("170"), m("0")}));
    EXPECT_EQ(balance("QEL0014", "NACCODE", 2, year.end), (std::pair{m("210"), m("0")}));
    expectControlRowsMatchCore(2);

    // A credit opening on the other side.
    changed.debit = "";
    changed.credit = "25.5";
    updateParty(company(), year, code, changed, 7, today);
    // Switching sides has to clear the old debit as well as write the credit; leaving 100 beside
    // 25.5 would misstate the opening.
    EXPECT_EQ(balance("QEL0022", "PRTYCODE", code, year.start), (std::pair{m("0"), m("25.5")}));
    expectControlRowsMatchCore(2);
}

TEST_F(PartyStoreTest, AChangeKeepsMembershipStampsTheUserAndKeepsAddressLineThreeAsTyped) {
    TARVIK_REQUIRE_DATABASE();
    PartyEntry e = customer("Bell Travel", "C2");
    // Outer spaces are typed on purpose. Line one is expected back trimmed, while line three keeps
    // its spaces in both the business and the postal address.
    e.business.line1 = "  1 High St ";
    e.business.line3 = "  Flat 3 ";
    e.postal.line3 = " PO Box";
    e.email = "a.b@c.de";
    e.customer.mode = 2;
    e.customer.creditLimit = "500";
    e.customer.atol = " AT1 ";
    // The first save uses another user and an earlier day than the change below, so the stamp of
    // user 9 and today can only come from the update.
    const qint64 code = accounts::masters::addParty(company(), year, e, 7, QDate(2026, 5, 1));
    // A new party is stored with 1 in this column. Setting it to 0 behind the store's back shows
    // whether a change carries the stored value over or falls back to the value for new parties.
    company().exec("UPDATE QEL0002 SET PRTYMEMORNOT = 0 WHERE PRTYCODE = ?", {code});

    e.name = "Bell Travel Ltd";
    updateParty(company(), year, code, e, 9, today);
    const auto row = company().row("SELECT * FROM QEL0002 WHERE PRTYCODE = ?", {code});
    EXPECT_EQ(row->text("PRTYNAME"), "Bell Travel Ltd");
    EXPECT_EQ(row->integer("PRTYMEMORNOT"), 0);
    EXPECT_EQ(row->integer("UID"), 9);
    EXPECT_EQ(row->date("LUPDATE"), today);
    EXPECT_EQ(row->text("PRTYADD1"), "1 High St");
    EXPECT_EQ(row->text("PRTYADD3"), "  Flat 3 ");
    EXPECT_EQ(row->text("PRTYADD3P"), " PO Box");
    EXPECT_EQ(count("QEL0002", "PRTYCODE = ?", {code}), 1);

    const auto p = readParty(company(), year, code);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->entry.customer.mode, 2);
    EXPECT_EQ(p->entry.customer.creditLimit, "500");
    // A customer's value comes back trimmed, unlike the supplier's atolNo in the next test, which
    // keeps its leading space.
    EXPECT_EQ(p->entry.customer.atol, "AT1");
    EXPECT_EQ(p->entry.groupCode, "21");
    EXPECT_EQ(p->groupName, "Sundry Debtors");
    EXPECT_EQ(p->memberState, 0);
    // The entry never set this, so the business address is what a party has by default.
    EXPECT_EQ(p->entry.activeAddress, "Business Address");
}

TEST_F(PartyStoreTest, ASuppliersCommissionRowsAreKeptInPlace) {
    TARVIK_REQUIRE_DATABASE();
    PartyEntry e = supplier("Sky Air", "S1");
    // The middle row has no type and is dropped although it has a rate of 9, so two of the three
    // rows are stored.
    e.commissions = {
        {"Flights", "5", "Gross", "31"}, {"", "9", "", "0"}, {"Hotels", "7.5", "", "32"}};
    e.supplier.selfBilling = "Yes";
    e.supplier.paymentTerm = 3;
    e.supplier.atolNo = " A 1";
    const qint64 code = accounts::masters::addParty(company(), year, e, 7, today);
    EXPECT_EQ(counter("AUTOSUPP"), 21);
    EXPECT_EQ(count("QEL0002TYPE", "PRTYCODE = ?", {code}), 2);
    EXPECT_EQ(count("QEL0002SUPP", "PRTYCODE = ?", {code}), 1);
    EXPECT_EQ(count("QEL0002CUST", "PRTYCODE = ?", {code}), 0);

    // Saving the same list again must leave two rows; a store that simply inserted on each change
    // would reach four.
    updateParty(company(), year, code, e, 7, today);
    EXPECT_EQ(count("QEL0002TYPE", "PRTYCODE = ?", {code}), 2);

    auto p = readParty(company(), year, code);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->entry.kind, PartyKind::Supplier);
    EXPECT_EQ(p->entry.supplier.selfBilling, "Yes");
    EXPECT_EQ(p->entry.supplier.paymentTerm, 3);
    EXPECT_EQ(p->entry.supplier.atolNo, " A 1");
    ASSERT_EQ(p->entry.commissions.size(), 2u);

    // One row changed, one removed, one added.
    e.commissions = {{"Flights", "6", "Sales", "31"}, {"Cars", "2", "Purchase", "33"}};
    // Flights goes from 5 Gross to 6 Sales, Hotels is gone from the list and must be deleted, and
    // Cars is new.
    updateParty(company(), year, code, e, 7, today);
    p = readParty(company(), year, code);
    std::vector<CommissionRow> rows = p->entry.commissions;
    // Sorting by type keeps the comparison independent of the order in which the rows are read
    // back.
    std::sort(rows.begin(), rows.end(),
              [](const CommissionRow &a, const CommissionRow &b) { return a.type < b.type; });
    EXPECT_EQ(rows, (std::vector<CommissionRow>{{"Cars", "2", "Purchase", "33"},
                                                {"Flights", "6", "Sales", "31"}}));
}

// Pins which refusal wins when an entry has several faults, along with the box to focus and the
// e-mail kind that go with it. A caller relies on these texts exactly, trailing spaces included.
TEST_F(PartyStoreTest, TheChecksComeInOrder) {
    TARVIK_REQUIRE_DATABASE();
    addParty(400, "C9", "Cust Nine", 0, 2);
    // One entry to check and the refusal expected for it. self is the party's own code when it is
    // being changed and stays empty for a new one.
    struct Case {
        const char *name, *code, *group, *email, *emailP, *emailO, *debit;
        PartyKind kind;
        std::optional<qint64> self;
        const char *message, *title, *focus, *emailKind;
    };
    // Early cases leave later faults in place to prove the order: the third lacks a group and also
    // has the bad address "a@b", yet the group is reported. In the fifth ".a@b" passes as a
    // business address, so the personal one, "ab.c", is refused for having no @. The code C9
    // belongs to a customer and is refused to a supplier, so codes are unique across both kinds.
    const Case cases[] = {
        {"",
         "",
         "",
         "",
         "",
         "",
         "",
         PartyKind::Customer,
         {},
         "Please specify the Account Name",
         "",
         "txtName",
         ""},
        {"N",
         " ",
         "",
         "",
         "",
         "",
         "",
         PartyKind::Customer,
         {},
         "Please specify the Account Code",
         "",
         "TxtCode",
         ""},
        {"N",
         "X1",
         "",
         "a@b",
         "",
         "",
         "",
         PartyKind::Customer,
         {},
         "Please specify the Account Group",
         "",
         "txtAccountName",
         ""},
        {"N",
         "X1",
         "21",
         "a@b",
         "",
         "",
         "",
         PartyKind::Customer,
         {},
         "Invalid Business E-mail Id",
         "Morvane",
         "",
         "B"},
        {"N",
         "X1",
         "21",
         ".a@b",
         "ab.c",
         "",
         "",
         PartyKind::Customer,
         {},
         "Invalid Personal E-mail Id",
         "Morvane",
         "",
         "P"},
        {"N",
         "X1",
         "21",
         "",
         "",
         "x",
         "",
         PartyKind::Customer,
         {},
         "Invalid Other E-mail Id",
         "Morvane",
         "",
         "O"},
        {"N",
         "C9",
         "16",
         "",
         "",
         "",
         "",
         PartyKind::Supplier,
         {},
         "'Cust Nine' has the Same Code ,Please specify Another Code ",
         "Morvane",
         "txtName",
         ""},
        {"N",
         "X1",
         "21",
         "",
         "",
         "",
         "1x",
         PartyKind::Customer,
         {},
         "Please specify the Opening Balance as an amount",
         "",
         "txtDebit",
         ""},
    };
    for (const Case &c : cases) {
        PartyEntry e;
        e.kind = c.kind;
        e.name = c.name;
        e.code = c.code;
        e.groupCode = c.group;
        e.email = c.email;
        e.emailPersonal = c.emailP;
        e.emailOther = c.emailO;
        e.debit = c.debit;
        const auto r = checkParty(company(), e, c.self);
        // This stops the test when no refusal came back, since the lines below dereference it.
        ASSERT_TRUE(r) << c.message;
        EXPECT_EQ(r->message, c.message);
        EXPECT_EQ(r->title, c.title) << c.message;
        EXPECT_EQ(r->focus, c.focus) << c.message;
        EXPECT_EQ(r->emailKind, c.emailKind) << c.message;
    }
    // The party keeps its own code; the companion's table is read for customers while it is on.
    PartyEntry own = customer("Cust Nine", "C9");
    EXPECT_FALSE(checkParty(company(), own, 400));
    // Party 400 holds C9 in the company's own table and no self is given, yet nothing is refused:
    // with the flag on, a customer's code is looked up in the companion's table instead of the own
    // one.
    EXPECT_FALSE(checkParty(company(), own, {}, true));
    // C10 exists only in the companion's table, so the refusal below can only come from there.
    addParty(401, "C10", "Companion", 0, 2, "CQEL0002");
    own.code = "C10";
    EXPECT_EQ(checkParty(company(), own, {}, true)->message,
              "'Companion' has the Same Code ,Please specify Another Code ");
}

TEST_F(PartyStoreTest, AGroupWithoutAControlAccountRefusesBeforeAnythingIsWritten) {
    TARVIK_REQUIRE_DATABASE();
    // Account 2 was the control account for group 21, so clearing its flag leaves the group with
    // none.
    company().exec("UPDATE QEL0011 SET CTRLACC = 'F' WHERE NACCODE = 2");
    try {
        accounts::masters::addParty(company(), year, customer("Nobody", "C5", "10"), 7, today);
        // Reached only if the save did not throw.
        FAIL() << "saved without a control account";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), "Control A/c not specified, please check. ");
    }
    // The control account has to be found before the first write. Otherwise a refused save would
    // leave a party without balances or use up a number.
    EXPECT_EQ(count("QEL0002"), 0);
    EXPECT_EQ(count("QEL0022"), 0);
    EXPECT_EQ(counter("PRTYCODENO"), 500);
    EXPECT_EQ(counter("AUTOCUST"), 10);

    // Of several control accounts of a group the hard-coded one is taken, whoever writes.
    addAccount(40, 21, "40", "Other Debtors");
    addAccount(41, 21, "41", "Main Debtors");
    company().exec("UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE IN (40, 41)");
    company().exec("UPDATE QEL0011 SET HARDCODE = 'T' WHERE NACCODE = 41");
    // Account 40 has the lower number but 41 is marked hard-coded, so the mark decides and not the
    // order of the rows. Account 2 is out of the running, its flag still being cleared.
    EXPECT_EQ(controlAccountOfGroup(company(), 21), 41);
    const qint64 code =
        accounts::masters::addParty(company(), year, customer("Somebody", "C6", "10"), 7, today);
    EXPECT_EQ(
        company().scalar("SELECT NACCODE FROM QEL0002 WHERE PRTYCODE = ?", {code}).toLongLong(),
        41);
    // The new party is the only one under 41, so its opening of 10 must be the account's whole
    // balance.
    expectControlRowsMatchCore(41);
}

TEST_F(PartyStoreTest, AChangeRemovesThatPartysOpeningVoucherOnly) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 code =
        accounts::masters::addParty(company(), year, customer("Opened", "C7", "150"), 7, today);
    addParty(401, "C8", "Other", 0, 2);
    // Writes an opening voucher by hand: one party line and a balanced pair of account lines, 150
    // debit to 2 and 150 credit to 11. Type 20 and the shared number tie the three together.
    const auto voucher = [&](qint64 number, qint64 party) {
        company().exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, "
                       "CRAMT) VALUES (?, 1, ?, 20, ?, 150, 0)",
                       {year.start, number, party});
        for (auto [account, dr, cr] : {std::tuple{2, 150, 0}, std::tuple{11, 0, 150}})
            company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                           "CRAMT) VALUES (?, 1, ?, 20, ?, ?, ?)",
                           {year.start, number, account, dr, cr});
    };
    voucher(1, code);
    // A second voucher of the same type, date and amount for another party. Only its number and
    // party differ, so a delete by type or date alone would take it too.
    voucher(2, 401);
    EXPECT_EQ(openingVoucherOf(company(), year, code), 1);
    EXPECT_EQ(readParty(company(), year, code)->openingVoucher, 1);

    // The opening is unchanged at 150, yet the save still removes the voucher's party line and
    // both account lines.
    updateParty(company(), year, code, customer("Opened", "C7", "150"), 7, today);
    EXPECT_EQ(count("QEL0023_2026", "VRTYPE = 20 AND VRNO = 1"), 0);
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 20 AND VRNO = 1"), 0);
    EXPECT_EQ(count("QEL0023_2026", "VRTYPE = 20 AND VRNO = 2"), 1);
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 20 AND VRNO = 2"), 2);
    // With its voucher gone the party still stands at 150, now from the stored opening alone;
    // counting both would have given 300.
    EXPECT_EQ(balance("QEL0022", "PRTYCODE", code, year.end), (std::pair{m("150"), m("0")}));
}

// Works on an entry in memory, so this test needs no database.
TEST_F(PartyStoreTest, TheFolderAddressTakesTheActiveSetsLines) {
    PartyEntry e;
    e.business = {"1 High St", "", " Flat 3", "Leeds", "Area", "LS1", "UK"};
    e.postal = {"PO Box 9", "Lane", "", "York", "", "YO1", ""};
    e.phone = "0113";
    e.emailOther = "o@x.y";
    e.fax = " ";
    // Empty lines leave no gap, and the fax of one space adds none. "Area" and "UK" are not part
    // of the result, and the leading space of " Flat 3" stays.
    EXPECT_EQ(folderAddress(e), "1 High St\r\n Flat 3\r\nLeeds\r\nLS1\r\n0113\r\no@x.y");
    // Switching sets changes only the address lines; phone and e-mail belong to the party and
    // follow either address.
    e.activeAddress = "Postal Address";
    EXPECT_EQ(folderAddress(e), "PO Box 9\r\nLane\r\nYork\r\nYO1\r\n0113\r\no@x.y");
}

class BankAccountsTest : public PartyStoreTest {
protected:
    // A complete entry that passes the checks, so a test can spoil a single field and know what
    // caused the refusal.
    static BankEntry bank(const char *name, const char *code) {
        BankEntry e;
        e.name = name;
        e.code = code;
        e.groupCode = "20";
        e.accountNo = "12345678";
        e.receivedName = "Cheques In";
        e.receivedAccount = "60";
        e.paidName = "Cheques Out";
        e.paidAccount = "61";
        return e;
    }
};

TEST_F(BankAccountsTest, ANewBankGetsItsRowsAndEachAdvancesBothCounters) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NACCODENO", 300);
    setCounter("AUTOBANK", 5);
    BankEntry e = bank("High Street Bank", "71");
    e.address1 = " 2 Bank St ";
    e.bankName = "O'Neill Bank";
    e.minBalance = "250";
    const qint64 first = addBankAccount(company(), year, e, 7, today);
    // The second bank shows that each save takes the next number: accounts 300 and 301 leave
    // NACCODENO at 302, and AUTOBANK goes from 5 to 7.
    const qint64 second = addBankAccount(company(), year, bank("Second Bank", "72"), 7, today);
    EXPECT_EQ(first, 300);
    EXPECT_EQ(second, 301);
    EXPECT_EQ(counter("NACCODENO"), 302);
    EXPECT_EQ(counter("AUTOBANK"), 7);
    // A bank without an opening still needs both rows, holding zeros, because later postings add
    // to rows that exist.
    for (const QDate &d : {year.start, year.end})
        EXPECT_EQ(balance("QEL0014", "NACCODE", first, d), (std::pair{m("0"), m("0")}));
    const auto a = company().row("SELECT * FROM QEL0011 WHERE NACCODE = ?", {first});
    EXPECT_EQ(a->text("NATYPE"), "B");
    EXPECT_EQ(a->text("HARDCODE"), "T");
    EXPECT_EQ(a->text("CTRLACC"), "F");
    EXPECT_EQ(a->text("NACCUSRCODE"), "71");
    const auto d = company().row("SELECT * FROM QEL0020 WHERE NACCODE = ?", {first});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text("BNKADD1"), "2 Bank St");
    EXPECT_EQ(d->text("BANKNAME"), "O'Neill Bank");
    EXPECT_EQ(d->money("BNKMINBALANCE"), m("250"));
    EXPECT_EQ(d->integer("BNKRECONSILACCODE"), 60);
    EXPECT_EQ(d->integer("BNKREPAIDCCODE"), 61);

    const auto b = readBankAccount(company(), year, first);
    ASSERT_TRUE(b);
    // Typed as "250", the amount is read back with two decimals.
    EXPECT_EQ(b->entry.minBalance, "250.00");
    EXPECT_EQ(b->groupName, "Bank Accounts");
    // The proposal is one more than the counter: AUTOBANK stands at 7 after the two saves, so 8 is
    // offered.
    EXPECT_EQ(proposedBankCode(company(), year), 8);
}

TEST_F(BankAccountsTest, AChangeKeepsTheAccountsOwnColumnsAndWritesMissingDetails) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(80, 20, "80", "Old Bank", "B");
    // These columns are not filled from the entry by this test, so a change that replaced the
    // whole row would lose them.
    company().exec("UPDATE QEL0011 SET BALPAL = 'B', BLOCKED = 'Y', CRNCYCODE = 'EUR', HARDCODE = "
                   "'T' WHERE NACCODE = 80");
    addNominalRow(80, year.start, "10", "0");
    // 999 is deliberately out of step with the opening of 10 and the one posting of 40, to show
    // that an update recomputes this row.
    addNominalRow(80, year.end, "999", "0");
    company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT) "
                   "VALUES (?, 1, 5, 3, 80, 40, 0)",
                   {QDate(2026, 7, 1)});
    auto b = readBankAccount(company(), year, 80);
    ASSERT_TRUE(b);
    // The account has no QEL0020 row yet. It must still be readable, with its details empty, and
    // the update below has to insert that row.
    EXPECT_FALSE(b->hasDetails);
    EXPECT_EQ(b->entry.accountNo, "");
    BankEntry e = b->entry;
    e.name = "Renamed Bank";
    e.accountNo = "ACC-1";
    e.receivedName = "In";
    e.receivedAccount = "60";
    e.paidName = "Out";
    e.paidAccount = "61";
    // The account's own code 80 is no clash. Neither this check nor the update is given an account
    // number apart from the entry, so start from one that readBankAccount returned.
    EXPECT_FALSE(checkBankAccount(company(), e));
    updateBankAccount(company(), year, e, 9, today);
    const auto a = company().row("SELECT * FROM QEL0011 WHERE NACCODE = 80");
    EXPECT_EQ(a->text("NANAME"), "Renamed Bank");
    EXPECT_EQ(a->text("BALPAL"), "B");
    EXPECT_EQ(a->text("BLOCKED"), "Y");
    EXPECT_EQ(a->text("CRNCYCODE"), "EUR");
    EXPECT_EQ(a->integer("UID"), 9);
    EXPECT_EQ(balance("QEL0014", "NACCODE", 80, year.start), (std::pair{m("10"), m("0")}));
    // 10 opening plus the 40 posted on 1 July, with nothing left of the 999.
    EXPECT_EQ(balance("QEL0014", "NACCODE", 80, year.end), (std::pair{m("50"), m("0")}));
    const auto d = company().row("SELECT * FROM QEL0020 WHERE NACCODE = 80");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text("BNKACCNO"), "ACC-1");
    EXPECT_EQ(d->integer("BNKREPAIDCCODE"), 61);

    // Saved again it updates that one row.
    updateBankAccount(company(), year, e, 9, today);
    EXPECT_EQ(count("QEL0020", "NACCODE = 80"), 1);
}

TEST_F(BankAccountsTest, TheBankChecksComeInOrder) {
    TARVIK_REQUIRE_DATABASE();
    // An ordinary account in another group, not a bank: a bank's code must be free among these
    // accounts as well.
    addAccount(90, 12, "77", "Rent");
    // change spoils one field of a fresh, valid bank, so no case carries over into the next.
    struct Case {
        std::function<void(BankEntry &)> change;
        const char *message, *focus;
    };
    const Case cases[] = {
        {[](BankEntry &e) { e.name = " "; }, "Please specify the Account Name", "txtName"},
        {[](BankEntry &e) { e.groupCode = ""; }, "Please specify the Account Group",
         "txtAccountName"},
        {[](BankEntry &e) { e.receivedName = ""; }, "Please specify the Cheque Received A/c",
         "txtReconcilAccName"},
        {[](BankEntry &e) { e.paidName = ""; }, "Please specify the Cheque Paid A/c",
         "txtBNKREPAIDCCODE"},
        {[](BankEntry &e) { e.accountNo = ""; }, "Bank A/c No should not be empty", "txtBankAcNo"},
        {[](BankEntry &e) { e.code = "77"; },
         "'Rent' has the Same Code ,Please specify Another Code ", "txtName"},
    };
    for (const Case &c : cases) {
        BankEntry e = bank("Bank", "70");
        c.change(e);
        const auto r = checkBankAccount(company(), e);
        ASSERT_TRUE(r) << c.message;
        EXPECT_EQ(r->message, c.message);
        EXPECT_EQ(r->focus, c.focus);
    }
    BankEntry blanks = bank("Bank", "70");
    // Two spaces pass although an empty number is refused, so this field is not trimmed before the
    // check, unlike the name, where a single space counts as missing.
    blanks.accountNo = "  ";
    EXPECT_FALSE(checkBankAccount(company(), blanks));
}

} // namespace
