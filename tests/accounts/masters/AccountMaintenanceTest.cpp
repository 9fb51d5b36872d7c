/*
 * Checks the deletion, the wizard's save, the multiple master and the control accounts against the
 * database, without their forms. The stores share one bookkeeping rule that many cases return to:
 * an opening is kept on the first and the last day of the year, and a party's opening is also
 * contained in the rows of its control account. Refusals come back as values before anything is
 * written, whereas a store called without its check throws and must leave the tables as they were.
 * The last case goes below the stores and tests the unique indexes and the schema upgrade that
 * introduces them.
 */
#include "accounts/masters/AccountDeletion.h"
#include "accounts/masters/AccountWizard.h"
#include "accounts/masters/ControlAccount.h"
#include "accounts/masters/MultipleMaster.h"
#include "core/posting/Balances.h"
#include "core/posting/NumberSeries.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/StatementPlans.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using platform::Money;

namespace {

// A day inside the open year, handed to the saves as their date.
const QDate saveDay(2026, 6, 15);

// Deletion, the wizard's save, the multiple master and the control accounts on a company with
// the year 2026 open and its delivered debtors (2) and creditors (3) control accounts.
class AccountMaintenanceTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        // Both number series are set to 500, well above the delivered accounts such as 2 and 3.
        // Column names cannot be bound as parameters, so the name is put into the text and only
        // the year is bound.
        for (const char *c : {"PRTYCODENO", "NACCODENO"})
            company().exec(QString("UPDATE QEL0001 SET %1 = 500 WHERE YEARID = ?").arg(c),
                           {year.yearId});
    }
    // Returns the debit first and the credit second for one day. Table and key column go into the
    // statement's text, so they must be fixed names from the tests. A missing row fails the test
    // and gives a default pair, which lets the remaining checks run.
    std::pair<Money, Money> balance(const char *table, const char *key, qint64 code,
                                    const QDate &date) {
        const auto r = company().row(
            QString("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND BDATE = ?").arg(table, key),
            {code, date});
        EXPECT_TRUE(r) << table << " " << code;
        return r ? std::pair{r->money("DRAMT"), r->money("CRAMT")} : std::pair<Money, Money>{};
    }
    // A customer with its opening on both of its rows and on its control account's rows.
    void addCustomer(qint64 code, const char *userCode, const char *debit) {
        // In addParty the 0 stands for a customer, where a supplier has 1, and the 2 is the
        // control account it belongs to.
        addParty(code, userCode, QString("Party ") + userCode, 0, 2);
        addPartyRow(code, year.start, debit, "0");
        addPartyRow(code, year.end, debit, "0");
    }
    // Rebuilds the rows of control account 2, so it has to be called after the customers were
    // added. With customers at 500 and 0 the account then stands at 500.
    void keepControlRows() { rebuildControlAccountRows(company(), year, 2); }
    // An empty result means the account was deleted; otherwise the text says why it was kept.
    std::optional<QString> remove(const char *kind, qint64 code, bool companion = false) {
        return deleteAccount(company(), year, kind, code, companion);
    }
};

// Every kind of row that names a party with money, of this year and of last year: the deletion
// is refused, saying why, and keeps the party and its balance rows; once that row is gone, the
// party goes. This year's lines and stock documents keep their old message.
TEST_F(AccountMaintenanceTest, APartyNamedByAnyRowOfAnyYearIsKept) {
    TARVIK_REQUIRE_DATABASE();
    const core::YearContext last{"2025", QDate(2025, 4, 1), QDate(2026, 3, 31), QDate()};
    addYearRow(last);
    // Some tables exist once per year with the year's id in their name. Those of 2025 have to be
    // created before rows can be put into them.
    platform::dialect::createYearTables(company(), last.yearId);
    struct Case {
        QString add, undo, why;
    };
    std::vector<Case> cases;
    // Builds the insert together with the delete that takes it back. The party's code is the one
    // parameter of both, so the loop below can run any case without knowing its table.
    const auto row = [&](const QString &table, const QString &values, const QString &why) {
        cases.push_back({QString("INSERT INTO %1 %2").arg(table, values),
                         QString("DELETE FROM %1 WHERE PRTYCODE = ?").arg(table), why});
    };
    for (const QString id : {"2026", "2025"}) {
        const QString line = "(VRDATE, VRNO, VRTYPE, PRTYCODE) VALUES ('2026-05-01', 1, 10, ?)";
        const QString header = "(TRANID, PRTYCODE) VALUES (1, ?)";
        const QString inYear = QString("VALUES (1, ?, '%1')").arg(id);
        // The same kind of row gives different messages: one of the open year gets the old
        // message, one of last year the newer one.
        const QString thisYear = id == year.yearId ? DeletionNotPossible : PartyTransactionFound;
        row("QEL0023_" + id, line, thisYear);
        for (const char *stock : {"QEL0008PO_", "QEL0008PU_", "QEL0008PR_", "QEL0008QT_",
                                  "QEL0008SA_", "QEL0008SR_", "QEL0008SQT_"})
            row(stock + id, header, thisYear);
        // These tables give the newer message whichever year they belong to.
        for (const char *other : {"QEL0008SINV_", "QEL0008SPER_", "QEL0008TR_INOUT_", "QMANSAH_",
                                  "QMANSRH_", "QMANPUH_", "QMANPRH_"})
            row(other + id, header, PartyTransactionFound);
        // From here on the tables are shared by all years, and the year is a column of the row
        // instead of a part of the table's name.
        for (const char *items : {"TACR", "TACP"})
            row(items,
                "(VRNO, VRDATE, VRTYPE, PRTYCODE, YEARID) VALUES (1, '2026-05-01', 10, ?, '" + id +
                    "')",
                PartyTransactionFound);
        row("BillDetails", "(TRANID, PRTYCODE, YEARID) " + inYear, PartyTransactionFound);
        row("Invoice", "(INVOICENO, PRTYCODE, YEARID) VALUES ('1', ?, '" + id + "')",
            PartyTransactionFound);
    }
    // Four days with two sides each make eight balance cases. With 19 kinds of row for each of the
    // two years that comes to 46 cases.
    for (const QDate &d : {last.start, last.end, year.start, year.end})
        for (const char *side : {"DRAMT", "CRAMT"}) {
            const QString at =
                QString(" WHERE PRTYCODE = ? AND BDATE = '%1'").arg(d.toString(Qt::ISODate));
            cases.push_back({QString("UPDATE QEL0022 SET %1 = 500").arg(side) + at,
                             QString("UPDATE QEL0022 SET %1 = 0").arg(side) + at,
                             PartyBalanceFound});
        }
    // Each case has a party of its own, numbered from 601, so nothing left by one case can decide
    // the next.
    qint64 code = 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.add.toStdString());
        ++code;
        addCustomer(code, qPrintable(QString::number(code)), "0");
        // addCustomer writes the rows of the open year; these add last year's two. All four must
        // exist, because the balance cases update rows and do not insert them.
        addPartyRow(code, last.start, "0", "0");
        addPartyRow(code, last.end, "0", "0");
        company().exec(c.add, {code});
        EXPECT_EQ(remove("Customer", code), c.why);
        EXPECT_EQ(count("QEL0002", "PRTYCODE = ?", {code}), 1);
        // A refused deletion may not have removed any of the four balance rows on its way.
        EXPECT_EQ(count("QEL0022", "PRTYCODE = ?", {code}), 4);
        // Once the row is taken back the same call has to succeed, which proves that this row was
        // the sole reason for the refusal.
        company().exec(c.undo, {code});
        EXPECT_EQ(remove("Customer", code), std::nullopt);
        EXPECT_EQ(count("QEL0002", "PRTYCODE = ?", {code}), 0);
        EXPECT_EQ(count("QEL0022", "PRTYCODE = ?", {code}), 0);
    }
    test::expectBooksAgree(company(), year);
}

// Each look-up of the party's rows, in every year, takes an index led by the party.
TEST_F(AccountMaintenanceTest, TheDeletionsLookUpsTakeThePartysIndexes) {
    TARVIK_REQUIRE_DATABASE();
    // The check below reads the words of SQLite's query plans, which other databases phrase
    // differently.
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "SQLite's plans";
    const core::YearContext last{"2025", QDate(2025, 4, 1), QDate(2026, 3, 31), QDate()};
    addYearRow(last);
    platform::dialect::createYearTables(company(), last.yearId);
    addCustomer(601, "C1", "0");
    // Collects the statements that mention PRTYCODE while the deletion runs, together with their
    // parameters, so that each can be explained afterwards. The customer holds nothing, so the
    // deletion gets through all its look-ups instead of stopping at a first find.
    const auto ran = test::statementsRun(company(), "PRTYCODE",
                                         [&] { EXPECT_EQ(remove("Customer", 601), std::nullopt); });
    // Guards against passing on an empty list. The case above names fifteen tables for each year
    // (1 + 7 + 7) and five shared ones: TACR, TACP, BillDetails, Invoice and QEL0022. Two years
    // give 2 * 15 + 5 = 35.
    EXPECT_GE(ran.size(), 2u * 15 + 5);
    for (const auto &[sql, params] : ran)
        for (const QString &step : test::planSteps(company(), sql, params))
            EXPECT_FALSE(step.startsWith("SCAN"))
                << sql.toStdString() << ": " << step.toStdString();
}

// A customer brought forward at 500.00 DR with no line this year is kept, and so is its control
// account's opening of 500.00 that the opening trial balance shows; a customer holding nothing
// goes and leaves the control account as it was.
TEST_F(AccountMaintenanceTest, ACustomerBroughtForwardIsKeptWithItsControlAccountsOpening) {
    TARVIK_REQUIRE_DATABASE();
    addCustomer(601, "C1", "500");
    addCustomer(602, "C2", "0");
    // Called once both customers are in, so that the control account starts at 500 + 0 = 500.
    keepControlRows();
    ASSERT_EQ(balance("QEL0014", "NACCODE", 2, year.start), (std::pair{m("500"), m("0")}));

    EXPECT_EQ(remove("Customer", 601), PartyBalanceFound);
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 601"), 1);
    // The refusal must leave both days alone, on the party's rows and on the control account's.
    for (const QDate &d : {year.start, year.end}) {
        EXPECT_EQ(balance("QEL0022", "PRTYCODE", 601, d), (std::pair{m("500"), m("0")}));
        EXPECT_EQ(balance("QEL0014", "NACCODE", 2, d), (std::pair{m("500"), m("0")}));
    }

    EXPECT_EQ(remove("Customer", 602), std::nullopt);
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 602"), 0);
    EXPECT_EQ(count("QEL0022", "PRTYCODE = 602"), 0);
    // The account still holds the 500 of customer 601. Removing a customer at zero must not change
    // it on either day.
    for (const QDate &d : {year.start, year.end})
        EXPECT_EQ(balance("QEL0014", "NACCODE", 2, d), (std::pair{m("500"), m("0")}));
    test::expectBooksAgree(company(), year);
}

TEST_F(AccountMaintenanceTest, ACompanionCustomerLosesItsCompanionRowsInstead) {
    TARVIK_REQUIRE_DATABASE();
    addParty(601, "C1", "Companion", 0, 2, "CQEL0002");
    // The companion's row lies in SCUT100 and refers to the party through CUSTCO.
    company().exec("INSERT INTO SCUT100 (CUSTCO) VALUES (601)");
    addCustomer(602, "C2", "0");
    // With the last argument true the deletion works on the companion's rows.
    EXPECT_EQ(remove("Customer", 601, true), std::nullopt);
    EXPECT_EQ(count("SCUT100", "CUSTCO = 601"), 0);
    // Customer 602 is a bystander: the deletion has to keep to the code it was given.
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 602"), 1);
}

TEST_F(AccountMaintenanceTest, NominalAccountsGoOnlyWhenOrdinaryAndUnused) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(701, 40, "701", "Free");
    addAccount(702, 40, "702", "Used");
    addAccount(703, 40, "703", "Fixed");
    // Marks 703 as fixed. It has no lines, so the mark alone must be enough to refuse it.
    company().exec("UPDATE QEL0011 SET HARDCODE = 'T' WHERE NACCODE = 703");
    company().exec("INSERT INTO QEL0013_2026 (VRDATE, VRNO, VRTYPE, NACCODE) VALUES "
                   "('2026-05-01', 1, 10, 702)");
    // All three openings are zero, so neither refusal can come from a balance.
    for (qint64 c : {701, 702, 703})
        addNominalRow(c, year.start, "0", "0");
    EXPECT_EQ(remove("Nominal", 702), DeletionNotPossible);
    EXPECT_EQ(remove("Nominal", 703), DeletionNotPossible);
    EXPECT_EQ(remove("Nominal", 701), std::nullopt);
    // The two refused accounts remain out of three; the deleted one must not leave a balance row
    // behind.
    EXPECT_EQ(count("QEL0011", "NACCODE IN (701, 702, 703)"), 2);
    EXPECT_EQ(count("QEL0014", "NACCODE = 701"), 0);
}

TEST_F(AccountMaintenanceTest, ABankGoesOnlyWithoutOpeningLinesOrChequesThisYear) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        qint64 code;
        const char *opening;
        // How the bank was used: by a posted line, by a cheque of this year or by a cheque of last
        // year. The last does not stop the deletion, as only the open year counts here.
        const char *use; // "", "line", "cheque", "oldCheque"
        std::optional<QString> refusal;
    } cases[] = {{801, "5", "", BankOpeningFound},
                 {802, "0", "line", BankTransactionFound},
                 {803, "0", "cheque", BankTransactionFound},
                 {804, "0", "oldCheque", std::nullopt},
                 {805, "0", "", std::nullopt}};
    for (const auto &c : cases) {
        // A bank is spread over three tables: the account itself, its details in QEL0020 and its
        // two balance rows. The checks at the end of the loop look at each of them.
        addAccount(c.code, 19, QString::number(c.code), "Bank", "B");
        company().exec("INSERT INTO QEL0020 (NACCODE) VALUES (?)", {c.code});
        addNominalRow(c.code, year.start, c.opening, "0");
        addNominalRow(c.code, year.end, c.opening, "0");
        const QString use = c.use;
        if (use == "line")
            company().exec("INSERT INTO QEL0013_2026 (VRDATE, VRNO, VRTYPE, NACCODE) VALUES "
                           "('2026-05-01', 1, 31, ?)",
                           {c.code});
        if (use == "cheque" || use == "oldCheque")
            company().exec("INSERT INTO QEL0019 (NBNKVRNO, VRTYPE, BNKCODE, BDOCNO, YEARID) "
                           "VALUES (1, 31, ?, ?, ?)",
                           {c.code, c.code, use == "cheque" ? "2026" : "2025"});
        EXPECT_EQ(remove("Bank", c.code), c.refusal) << c.code;
        // A refused bank keeps its single row in QEL0011 and QEL0020 and both balance rows, hence
        // 2 * left; a deleted one leaves zero in all three.
        const int left = c.refusal ? 1 : 0;
        EXPECT_EQ(count("QEL0011", "NACCODE = ?", {c.code}), left) << c.code;
        EXPECT_EQ(count("QEL0020", "NACCODE = ?", {c.code}), left) << c.code;
        EXPECT_EQ(count("QEL0014", "NACCODE = ?", {c.code}), 2 * left) << c.code;
    }
}

// Needs no database and no fixture, since the next page is worked out from the kind, the current
// page and the direction alone.
TEST(AccountWizardSteps, EachKindWalksItsStepsBothWays) {
    const struct {
        const char *kind;
        std::vector<int> forward;
    } cases[] = {{"Customer", {0, 1, 2, 3, 4, 5}},
                 {"Supplier", {0, 1, 2, 3, 4, 5}},
                 {"Nominal", {0, 1, 3, 5}},
                 {"Bank", {0, 1, 2, 3, 5}},
                 {"Ageing Payable", {0}}};
    for (const auto &c : cases) {
        std::vector<int> walked{0};
        // Seven tries are more than the five moves of the longest walk. At the end wizardStep
        // returns the page it was given, which is not added again, so the extra tries also prove
        // that the walk stops there.
        for (int i = 0; i < 7; ++i)
            if (int s = wizardStep(c.kind, walked.back(), true); s != walked.back())
                walked.push_back(s);
        EXPECT_EQ(walked, c.forward) << c.kind;
        // The way back starts from the page where the forward walk ended and, read in reverse,
        // must name the same pages. For Bank that is 5, 3, 2, 1, 0, with page 4 left out in both
        // directions.
        std::vector<int> back{walked.back()};
        for (int i = 0; i < 7; ++i)
            if (int s = wizardStep(c.kind, back.back(), false); s != back.back())
                back.push_back(s);
        EXPECT_EQ(std::vector<int>(back.rbegin(), back.rend()), c.forward) << c.kind;
    }
}

// Fills in only what every kind needs. Opening, e-mail address and bank fields stay at their
// defaults, so a test sets just the fields it is about.
WizardEntry wizardEntry(const char *kind, const char *name, const char *code, const char *group) {
    WizardEntry e;
    e.kind = kind;
    e.party.name = name;
    e.party.code = code;
    e.party.groupCode = group;
    return e;
}

TEST_F(AccountMaintenanceTest, TheWizardRefusesInTheOrderOfFinish) {
    TARVIK_REQUIRE_DATABASE();
    addParty(601, "S1", "Kept Supplier", 1, 3);
    addAccount(701, 40, "100", "Kept Nominal");
    WizardEntry bank = wizardEntry("Bank", "B", "5", "19");
    bank.receivedName = "R";
    bank.paidName = "P";
    // Copied before the next line sets the account number, so this entry keeps the default and is
    // refused, while the single blank in bank is accepted.
    WizardEntry noAccountNo = bank;
    bank.accountNo = " ";
    WizardEntry badMail = wizardEntry("Customer", "C", "C9", "21");
    badMail.party.email = "a@b";
    WizardEntry blankMail = wizardEntry("Customer", "C", "C9", "21");
    // An address of blanks alone counts as none given and passes, unlike "a@b", which is refused
    // as malformed.
    blankMail.party.email = "   ";
    // The entries show the order as well as the rules. The bank with code 100 has a taken code and
    // no cheque account, and the message is about the cheque account. A customer may not take
    // supplier S1's code, so the two kinds share their codes. The nominal code "0100" equals the
    // stored "100", as these codes are compared as numbers.
    const struct {
        WizardEntry entry;
        const char *message;
    } cases[] = {{wizardEntry("Nominal", "", "", ""), "Please specify the Account Name"},
                 {wizardEntry("Nominal", "N", " ", ""), "Please specify the Account Code"},
                 {wizardEntry("Nominal", "N", "1", ""), "Please specify the Account Group"},
                 {wizardEntry("Bank", "B", "5", "19"), "Please specify the Cheque Received A/c"},
                 {badMail, "Invalid Business E-mail Id"},
                 {noAccountNo, "Bank A/c No should not be empty"},
                 {wizardEntry("Customer", "C", "S1", "21"),
                  "Account Code Exists ,Please specify Another Code"},
                 {wizardEntry("Nominal", "N", "0100", "40"),
                  "Account Code Exists ,Please specify Another Code"},
                 {wizardEntry("Bank", "B", "100", "19"), "Please specify the Cheque Received A/c"},
                 {blankMail, ""},
                 {bank, ""}};
    for (const auto &c : cases) {
        const auto refusal = checkWizardEntry(company(), c.entry);
        // An accepted entry is turned into an empty text, so accepted and refused entries can
        // share one table.
        EXPECT_EQ(refusal ? refusal->message : QString(), QString(c.message)) << c.message;
    }
    // This entry has just passed with code 5. Changing only the code brings up the duplicate,
    // which shows that banks and nominal accounts draw on the same codes.
    bank.party.code = "100";
    const auto same = checkWizardEntry(company(), bank);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->message, "Bank With Same Code Exists ,Please specify Another Code");
}

TEST_F(AccountMaintenanceTest, TheWizardSavesEachKindWithItsRows) {
    TARVIK_REQUIRE_DATABASE();
    // Sets the last code used to 41 for the three kinds. The saves below take 42, so the next code
    // proposed must be 43.
    for (const char *c : {"AUTOCUST", "AUTONOMINAL", "AUTOBANK"})
        company().exec(QString("UPDATE QEL0001 SET %1 = 41").arg(c));
    WizardEntry customer = wizardEntry("Customer", "Wiz Customer", "42", "21");
    customer.party.credit = "75";
    const qint64 party = saveWizardEntry(company(), year, customer, 7, saveDay);
    EXPECT_EQ(count("QEL0002CUST", "PRTYCODE = ?", {party}), 0);
    // The party's credit has to arrive in control account 2 as well, with the same 75 on both
    // days.
    for (const QDate &d : {year.start, year.end}) {
        EXPECT_EQ(balance("QEL0022", "PRTYCODE", party, d), (std::pair{m("0"), m("75")}));
        EXPECT_EQ(balance("QEL0014", "NACCODE", 2, d), (std::pair{m("0"), m("75")}));
    }
    EXPECT_EQ(proposedWizardCode(company(), year, "Customer"), 43);

    WizardEntry control = wizardEntry("Nominal", "Agents Control", "42", "21");
    // This flag sets the account apart from a plain nominal one and is what the HARDCODE and
    // CTRLACC checks below rest on.
    control.control = true;
    control.party.debit = "10";
    const qint64 ctrl = saveWizardEntry(company(), year, control, 7, saveDay);
    const auto row =
        company().row("SELECT HARDCODE, CTRLACC, NATYPE FROM QEL0011 WHERE NACCODE = ?", {ctrl});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("HARDCODE"), "T");
    EXPECT_EQ(row->text("CTRLACC"), "T");
    EXPECT_EQ(balance("QEL0014", "NACCODE", ctrl, year.end), (std::pair{m("10"), m("0")}));
    // The control account's save moves the proposed code on, as a plain nominal save does.
    EXPECT_EQ(proposedWizardCode(company(), year, "Nominal"), 43);
    const auto listed = readControlAccounts(company());
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [&](const ControlAccountRow &r) { return r.code == ctrl; }));
    // The converse of the check before: the list holds the new account, and nothing in it lacks
    // the control mark.
    EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), [&](const ControlAccountRow &r) {
        return company()
                   .scalar("SELECT CTRLACC FROM QEL0011 WHERE NACCODE = ?", {r.code})
                   .toString() == "T";
    }));

    WizardEntry bank = wizardEntry("Bank", "Wiz Bank", "43", "19");
    bank.receivedName = "R";
    bank.receivedAccount = "0";
    bank.paidName = "P";
    bank.accountNo = "12345678";
    bank.party.debit = "250";
    const qint64 b = saveWizardEntry(company(), year, bank, 7, saveDay);
    const auto details = company().row("SELECT BNKACCNO, BANKNAME, BankIban FROM QEL0020 WHERE "
                                       "NACCODE = ?",
                                       {b});
    ASSERT_TRUE(details);
    EXPECT_EQ(details->text("BNKACCNO"), "12345678");
    EXPECT_EQ(details->text("BANKNAME"), "");
    // A bank is itself a nominal account, so its opening goes straight to its own rows in QEL0014
    // and not through a control account.
    for (const QDate &d : {year.start, year.end})
        EXPECT_EQ(balance("QEL0014", "NACCODE", b, d), (std::pair{m("250"), m("0")}));
}

TEST_F(AccountMaintenanceTest, AWizardPartyOfAGroupWithoutControlAccountWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    // Takes the control mark from the accounts of group 21, so a customer of that group has no
    // control account to belong to.
    company().exec("UPDATE QEL0011 SET CTRLACC = 'F' WHERE ACGRPCODE = 21");
    const qint64 before = core::PeekNextNumber(company(), year, "PRTYCODENO");
    // Caught by hand and not with EXPECT_THROW because the message is checked too; reaching the
    // line after the save is a failure in itself.
    try {
        saveWizardEntry(company(), year, wizardEntry("Customer", "C", "C1", "21"), 7, saveDay);
        ADD_FAILURE() << "saved";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), NoControlAccountMessage);
    }
    EXPECT_EQ(count("QEL0002", "PRTYUSRCODE = 'C1'"), 0);
    // The number series must stand where it stood, so a refused save does not use up a party
    // number.
    EXPECT_EQ(core::PeekNextNumber(company(), year, "PRTYCODENO"), before);
}

// Gives a braced list of rows its type, so grids can be written in place inside the case tables
// and loops. A row holds code, name, amount and Dr or Cr.
std::vector<MultiMasterRow> grid(std::initializer_list<MultiMasterRow> rows) {
    return rows;
}

TEST_F(AccountMaintenanceTest, TheMultipleMasterRefusesBeforeStoringAnything) {
    TARVIK_REQUIRE_DATABASE();
    addParty(601, "C1", "Kept", 0, 2);
    addAccount(701, 40, "12", "Kept Nominal");
    const struct {
        const char *kind;
        const char *group;
        std::vector<MultiMasterRow> rows;
        const char *message;
        // The grid cell the form should go to, counted from 1; 0 and 0 stand for a refusal that
        // concerns the whole grid. Blank rows are skipped but still counted, so the missing name
        // of C5 below an empty row is reported at row 2, column 2.
        int row, column;
    } cases[] = {
        {"Customer", "", grid({{"", "Name only", "", ""}}), "Invalid Entry", 0, 0},
        {"Nominal", "40", grid({{"0", "Zero code", "", ""}}), "Invalid Entry", 0, 0},
        {"Nominal", "", grid({{"5", "N", "", ""}}), "Please Specify the Group Name", 0, 0},
        {"Customer", "", grid({{"", "", "", ""}, {"C5", " ", "", ""}}),
         "Please Specify the Party Name", 2, 2},
        {"Nominal", "40", grid({{"5", "", "", ""}}), "Please Specify the Account Name", 1, 2},
        {"Supplier", "", grid({{"S5", "S", "10", "X"}}), "Please Specify Dr Or Cr ", 1, 4},
        {"Customer", "", grid({{"C1", "Again", "", ""}}),
         "Account Code Exists ,Please specify Another Code", 1, 1},
        {"Nominal", "40", grid({{"0012", "Again", "", ""}}),
         "Account Code Exists ,Please specify Another Code", 1, 1},
        {"Customer", "", grid({{"C7", "First", "", ""}, {"C7", "Second", "", ""}}),
         "Account Code Exists ,Please specify Another Code", 2, 1},
        {"Nominal", "40", grid({{"30", "First", "", ""}, {"030", "Second", "", ""}}),
         "Account Code Exists ,Please specify Another Code", 2, 1},
    };
    for (const auto &c : cases) {
        // Codes are compared with the database and also within the grid. "30" and "030" are the
        // same nominal code, and the later of the two rows is the one reported.
        const auto refusal = checkMultiMaster(company(), c.kind, c.group, c.rows);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->row, c.row) << c.message;
        EXPECT_EQ(refusal->column, c.column) << c.message;
    }
    // Just the party added at the start is there: checking a grid stores none of its rows.
    EXPECT_EQ(count("QEL0002"), 1);
}

TEST_F(AccountMaintenanceTest, TheMultipleMasterStoresPartiesAndNominalAccountsWithOpenings) {
    TARVIK_REQUIRE_DATABASE();
    // The empty middle row is to be passed over, and "cr" in small letters is accepted as a
    // credit.
    const auto customers =
        grid({{"C1", "Credit Customer", "150", "cr"}, {"", "", "", ""}, {"C2", "Zero", "0", ""}});
    ASSERT_EQ(checkMultiMaster(company(), "Customer", "", customers), std::nullopt);
    const auto keys =
        storeMultiMaster(company(), year, "Customer", "", customers, 7, QDate(2026, 6, 1));
    // Two keys for three rows, in the order of the grid: the blank row yields no key, so a key's
    // position is not the row's number.
    ASSERT_EQ(keys.size(), 2u);
    for (const QDate &d : {year.start, year.end}) {
        EXPECT_EQ(balance("QEL0022", "PRTYCODE", keys[0], d), (std::pair{m("0"), m("150")}));
        EXPECT_EQ(balance("QEL0022", "PRTYCODE", keys[1], d), (std::pair{m("0"), m("0")}));
        // The control account holds the sum of both customers, 150 + 0, on the credit side.
        EXPECT_EQ(balance("QEL0014", "NACCODE", 2, d), (std::pair{m("0"), m("150")}));
    }
    const auto party = company().row("SELECT * FROM QEL0002 WHERE PRTYCODE = ?", {keys[0]});
    EXPECT_EQ(party->integer("NACCODE"), 2);
    // The grid has no column for the alias, so the name is used for it as well.
    EXPECT_EQ(party->text("PRTYALIAS"), "Credit Customer");
    EXPECT_EQ(party->integer("PRTYCUSTORSUPP"), 0);

    const auto suppliers = grid({{"S1", "Supplier", "40", "DR"}});
    storeMultiMaster(company(), year, "Supplier", "", suppliers, 7, QDate(2026, 6, 1));
    // The stored opening of the creditors' control account is compared with the figures the
    // posting code works out for it, so the two cannot drift apart unnoticed.
    EXPECT_EQ(balance("QEL0014", "NACCODE", 3, year.start),
              (std::pair{core::ControlAccountOpeningDebit(company(), year, 3),
                         core::ControlAccountOpeningCredit(company(), year, 3)}));

    // The leading zeros go when the account is stored: "0012" becomes "12". This is also why codes
    // that differ only in such zeros collide.
    const auto nominal = grid({{"0012", "Twelve", "9.5", "Dr"}});
    const auto n = storeMultiMaster(company(), year, "Nominal", "40", nominal, 7, saveDay);
    const auto account = company().row("SELECT * FROM QEL0011 WHERE NACCODE = ?", {n.at(0)});
    EXPECT_EQ(account->text("NACCUSRCODE"), "12");
    EXPECT_EQ(account->integer("ACGRPCODE"), 40);
    // The account carries the first day of the year here, not the save day that was passed in.
    EXPECT_EQ(platform::dates::fromVariant(account->value("LUPDATE")), year.start);
    EXPECT_EQ(balance("QEL0014", "NACCODE", n.at(0), year.end), (std::pair{m("9.5"), m("0")}));

    // A caller that skips the check is refused by the store itself: no second "C1", nor a code
    // twice in one grid, and nothing of the grid is written.
    for (const auto &rows : {grid({{"C1", "Again", "0", ""}}),
                             grid({{"C3", "Three", "0", ""}, {"C3", "Three again", "0", ""}})}) {
        // Counted anew for each grid. In the second one the first C3 row is valid by itself, so an
        // unchanged count shows that it was not left behind when the second was refused.
        const qint64 before = count("QEL0002");
        EXPECT_THROW(storeMultiMaster(company(), year, "Customer", "", rows, 7, QDate(2026, 6, 1)),
                     platform::UserError);
        EXPECT_EQ(count("QEL0002"), before);
    }
}

// Behind the stores' checks the database itself keeps one party and one account per code; blank
// codes may repeat. An older company's duplicates keep their codes on the oldest row and get
// their own number after '#' on the others, cut to fit the column.
TEST_F(AccountMaintenanceTest, CodesAreUniqueAndAnOlderCompanysDuplicatesAreRenamed) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // These two helpers insert straight into the tables, past all checks of the stores, so that
    // whatever refuses a row is the database.
    auto party = [&](qint64 key, const QString &code) {
        co.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, NACCODE) "
                "VALUES (?, ?, 'P', 0, 2)",
                {key, code});
    };
    auto account = [&](qint64 key, const QString &code) {
        co.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE) VALUES (?, ?, "
                "'A', 40)",
                {key, code});
    };
    party(901, "DUP");
    try {
        party(902, "DUP");
        ADD_FAILURE() << "a second party took the code DUP";
    } catch (const platform::DbError &e) {
        // A DbError could have other causes, such as a missing column; this makes sure that it was
        // the unique index that refused the row.
        EXPECT_TRUE(platform::dialect::isUniqueViolation(e)) << e.message().toStdString();
    }
    // Code "2" belongs to the delivered debtors' control account.
    EXPECT_THROW(account(903, "2"), platform::DbError);
    // Two parties with an empty code and two with a null one: neither kind of blank may count as a
    // duplicate.
    party(904, "");
    party(905, "");
    party(906, QString());
    party(907, QString());
    co.exec("DELETE FROM QEL0002 WHERE PRTYCODE >= 904");

    // The version before the unique indexes, with duplicates saved meanwhile.
    co.exec("DROP INDEX QEL0002_PRTYUSRCODE_UNIQUE");
    // With both indexes gone the duplicates below can be stored, as they could be in a company
    // from before the indexes.
    co.exec("DROP INDEX QEL0011_NACCUSRCODE_UNIQUE");
    // Twenty letters, as long as the renamed code expected below, so there is no room for a suffix
    // unless the code is cut.
    const QString longCode = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    party(902, "DUP");
    party(9100, "DUP");
    party(910, longCode);
    party(12345, longCode);
    party(920, "");
    party(921, "");
    account(930, "2");
    // Marks the company as being at version 37, so the upgrade runs the steps that follow it,
    // among them the one that renames duplicates and creates the indexes.
    platform::schema::stamp(co, platform::schema::Family::Company, 37);
    platform::schema::upgrade(co, platform::schema::Family::Company);

    auto codeOf = [&](const char *sql, qint64 key) { return co.scalar(sql, {key}).toString(); };
    const char *partyCode = "SELECT PRTYUSRCODE FROM QEL0002 WHERE PRTYCODE = ?";
    // The row with the lowest number counts as the oldest and keeps the code; 902 and 9100 get
    // their own numbers added, which makes them differ from each other as well.
    EXPECT_EQ(codeOf(partyCode, 901), "DUP");
    EXPECT_EQ(codeOf(partyCode, 902), "DUP#902");
    EXPECT_EQ(codeOf(partyCode, 9100), "DUP#9100");
    EXPECT_EQ(codeOf(partyCode, 910), longCode);
    // The suffix "#12345" takes six characters, so the code is cut to its first fourteen letters:
    // 14 + 6 = 20. The number is never the part that is shortened, since it is what makes the code
    // unique.
    EXPECT_EQ(codeOf(partyCode, 12345), "ABCDEFGHIJKLMN#12345");
    // Blank codes are left as they are, although 920 and 921 share one.
    EXPECT_EQ(codeOf(partyCode, 921), "");
    EXPECT_EQ(codeOf("SELECT NACCUSRCODE FROM QEL0011 WHERE NACCODE = ?", 2), "2");
    EXPECT_EQ(codeOf("SELECT NACCUSRCODE FROM QEL0011 WHERE NACCODE = ?", 930), "2#930");
    // After the renaming the upgrade must have put both indexes back, so a new duplicate is
    // refused again for parties and for accounts.
    EXPECT_THROW(party(940, "DUP"), platform::DbError);
    EXPECT_THROW(account(941, "2"), platform::DbError);
}

} // namespace
