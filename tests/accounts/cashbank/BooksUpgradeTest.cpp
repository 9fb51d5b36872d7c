/*
 * Checks that the company schema upgrade can rebuild ledger rows which earlier saves did not
 * write. Both tests run the same course: save documents and see the books agree, delete the rows
 * an earlier save lacked and see them disagree, then stamp the database one version below the
 * upgrade script and upgrade it. What the upgrade writes is compared with fixed amounts in the
 * first test, and with the items present before the deletion in the second. The fixture adds the
 * accounts and the tax rate the documents refer to.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/BankLineVoucher.h"
#include "accounts/cashbank/BankTransaction.h"
#include "accounts/cashbank/JournalVoucher.h"
#include "accounts/cashbank/PriceWriteOff.h"
#include "platform/SchemaUpgrade.h"

#include <QDir>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
namespace schema = platform::schema;

namespace {

// A company saved before every party line came with its open item and every bank VAT line with
// its register row: the upgrade writes what is missing, and the books agree again.
class BooksUpgradeTest : public test::CashbankTest {
protected:
    static constexpr qint64 Bank = 120;
    static constexpr qint64 VatInput = 80;
    static constexpr qint64 Expense = 60;

    void SetUp() override {
        test::CashbankTest::SetUp();
        // The base SetUp may have skipped the test; the inserts below need the company it
        // prepares, so they must not run then.
        if (IsSkipped())
            return;
        addAccount(Bank, 18, QStringLiteral("1200"), QStringLiteral("Main Bank"),
                   QStringLiteral("B"));
        addAccount(VatInput, 16, QStringLiteral("8000"), QStringLiteral("VAT Input"));
        addAccount(Expense, 13, QStringLiteral("6001"), QStringLiteral("Office Expense"));
        // Tax number 2 carries 17.5 percent and names the input VAT account in both of its account
        // columns; bankPayment repeats the same number, rate and account in its line.
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE, "
                       "TAXACCCODE_PUR) VALUES (2, 'S', 'Standard', 17.5, ?, ?)",
                       {VatInput, VatInput});
    }
    void journal(std::vector<JournalRow> rows) {
        JournalEntry e;
        e.number = QStringLiteral("1");
        e.date = QDate(2026, 6, 1);
        e.ref = QStringLiteral("J-1");
        e.rows = std::move(rows);
        SaveJournalTransaction(company(), year, e);
    }
    void bankPayment(const char *net) {
        BankLine l{.date = "02/Jun/2026",
                   .code = "6001",
                   .name = "Office Expense",
                   .net = QString::fromLatin1(net),
                   .vatRate = "17.5",
                   .vatGroup = "16",
                   .vatAccount = QString::number(VatInput),
                   .taxno = "2",
                   .group = "13",
                   .naccode = QString::number(Expense)};
        // The line gives only net and rate, so the tax has to be computed before the save: 100 at
        // 17.5 percent gives the 17.50 checked after the upgrade.
        computeBankLine(l, m("1"));
        SaveBankLines(company(), year, {BankPayment, Bank, 18, {l}});
    }
};

TEST_F(BooksUpgradeTest, TheUpgradeWritesMissingItemsPartyLinesAndVatRowsAndTheBooksAgree) {
    TARVIK_REQUIRE_DATABASE();
    // The supplier is credited 40.00 here and the customer debited 25.00 below, so the journals
    // need one open item in TACP and one in TACR, with opposite signs: -40 and 25.
    journal({journalLine(Expense, Expense, "0011", "40.00", "0.00"),
             journalLine(3, Supplier, "0002", "0.00", "40.00")});
    journal({journalLine(2, Customer, "0002", "25.00", "0.00"),
             journalLine(Expense, Expense, "0011", "0.00", "25.00")});
    bankPayment("100");
    // A customer's invoice and its write-off.
    {
        // The invoice brings its own open item, because the write-off below settles an item of
        // voucher 501, type 10. Debit and credit are both 0.40, and the scope ends the session
        // before the write-off starts.
        core::PostingSession s(company(), year,
                               {.vrdate = QDate(2026, 5, 1), .vrno = 501, .vrtype = 10});
        s.addLine({.prtycode = Customer, .debit = m("0.40")});
        s.addLine({.naccode = Sales, .credit = m("0.40")});
        s.addReceivableItem({.vrdate = QDate(2026, 5, 1),
                             .slno = 1,
                             .vrno = 501,
                             .vrtype = 10,
                             .prtycode = Customer,
                             .amount = m("0.40"),
                             .against = 501,
                             .balance = m("0.40")});
        s.post();
    }
    PriceWriteOff::writeOff(company(), year,
                            {.vrno = 501,
                             .vrtype = 10,
                             .yearid = "2026",
                             .prtycode = Customer,
                             .against = 501,
                             .balance = m("0.40")},
                            Expense, QDate(2026, 6, 3));
    // The books must agree at this point, or the disagreement expected after the deletes could
    // have another cause.
    test::expectBooksAgree(company(), year);

    // As the previous version left them: journals without open items, the write-off without its
    // party line, the bank VAT without its register row.
    company().exec("DELETE FROM TACR WHERE VRTYPE = 5");
    company().exec("DELETE FROM TACP WHERE VRTYPE = 5");
    company().exec("DELETE FROM QEL0023_2026 WHERE VRTYPE = 62");
    company().exec("DELETE FROM TAXTAB_2026");
    // The deletes go past the posting code, so the running rows are written again for both parties
    // to match the lines that are left.
    for (qint64 party : {Customer, Supplier})
        core::RewriteRunningRow(company(), year, core::PartyLedger, party);
    // Shows that the check notices the missing rows; without this the agreement after the upgrade
    // would prove nothing.
    EXPECT_FALSE(test::booksDisagreements(company(), year).isEmpty());

    const int newest = schema::newestVersion(schema::Family::Company);
    // The script is looked up by the end of its name, so its number is not repeated here. Exactly
    // one match is required, because the version is read from that name.
    const QStringList files = QDir(schema::upgradeFolder(schema::Family::Company))
                                  .entryList({QStringLiteral("*-party-items-and-bank-vat.sql")});
    ASSERT_EQ(files.size(), 1);
    // The first four characters of the file name are the script's version, and stamping one less
    // makes it due: a script named 0042-party-items-and-bank-vat.sql would put the company at 41.
    // The upgrade must then arrive at the newest version, not just at this one.
    schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
    schema::upgrade(company(), schema::Family::Company);
    EXPECT_EQ(schema::version(company(), schema::Family::Company), newest);

    test::expectBooksAgree(company(), year);
    // The supplier's journal is the only one with a line for TACP, so this single row is its item.
    // A credit gives a negative amount, and with nothing paid against it the balance is still the
    // full -40.
    const auto item = company().row("SELECT AMOUNT, BALANCE, AGAINST FROM TACP WHERE VRTYPE = 5");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money("AMOUNT"), m("-40"));
    EXPECT_EQ(item->money("BALANCE"), m("-40"));
    EXPECT_EQ(count("TACR", "VRTYPE = 5 AND AMOUNT = 25"), 1);
    // The write-off credited the customer with the whole 0.40; this is the party line deleted
    // above.
    EXPECT_EQ(count("QEL0023_2026", "VRTYPE = 62 AND CRAMT = 0.4"), 1);
    // The VAT row has to be rebuilt from the bank payment: net 100, tax 17.50, the bank as the
    // first account and the expense as the second.
    const auto vat = company().row("SELECT VRTYPE, AMOUNT, TAX, NACCODE1, NACCODE2 FROM "
                                   "TAXTAB_2026");
    ASSERT_TRUE(vat);
    EXPECT_EQ(vat->integer("VRTYPE"), BankPayment);
    EXPECT_EQ(vat->money("AMOUNT"), m("100"));
    EXPECT_EQ(vat->money("TAX"), m("17.50"));
    EXPECT_EQ(vat->integer("NACCODE1"), Bank);
    EXPECT_EQ(vat->integer("NACCODE2"), Expense);
    // A restored party line changes the customer's total, so the upgrade has to leave the running
    // rows right as well.
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::PartyLedger, Supplier);
}

// Bank vouchers of the bank tab with a customer or supplier as the other account, saved before
// such a party line came with its open item: the upgrade gives each line the item the save writes
// now, and the books agree again.
TEST_F(BooksUpgradeTest, BankVouchersOfPartiesGetTheOpenItemsTheSaveWritesNow) {
    TARVIK_REQUIRE_DATABASE();
    // Saves one bank voucher against a party. Control account and group follow the party: 2 and 21
    // for the customer, 3 and 16 for the supplier. Date and reference are the same in every
    // voucher, so only type, party and amount set them apart.
    const auto bank = [&](int vrtype, qint64 party, const char *amount) {
        const bool customer = party == Customer;
        BankTransactionEntry e;
        e.vrtype = vrtype;
        e.date = QDate(2026, 6, 1);
        e.ref = QStringLiteral("B-1");
        e.currency = QStringLiteral("1");
        e.bankId = e.bankCtrlId = QString::number(Bank);
        e.bankGrpId = QStringLiteral("18");
        e.accountId = QString::number(party);
        e.accountCtrlId = customer ? QStringLiteral("2") : QStringLiteral("3");
        e.accountGrpId = customer ? QStringLiteral("21") : QStringLiteral("16");
        e.tablType = QStringLiteral("0002");
        e.amount = QString::fromLatin1(amount);
        e.narration = QStringLiteral("Fees");
        SaveBankTransaction(company(), year, e, 5);
    };
    bank(BankReceipt, Customer, "70.25");
    bank(BankPayment, Supplier, "30.10");
    bank(BankPayment, Customer, "12.00");
    test::expectBooksAgree(company(), year);
    // Renders each open item of the bank vouchers as one line of text, so comparing two lists
    // covers date, line, voucher, party, account, amounts, currency and years at once. The order
    // by type and number keeps the lists comparable whatever order the rows were inserted in.
    const auto items = [&] {
        QStringList out;
        for (const char *table : {"TACR", "TACP"})
            for (const auto &r : company().rows(
                     QStringLiteral("SELECT VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                                    "BALANCE, AGAINST, CRNCYCODE, YEARID, AYEARID FROM %1 WHERE "
                                    "VRTYPE IN (3, 4) ORDER BY VRTYPE, VRNO")
                         .arg(QLatin1String(table))))
                out << QStringLiteral("%1 %2 %3/%4 line %5 party %6 on %7: %8 open %9 against %10 "
                                      "%11 %12/%13")
                           .arg(QLatin1String(table))
                           .arg(r.date("VRDATE").toString(Qt::ISODate))
                           .arg(r.integer("VRTYPE"))
                           .arg(r.integer("VRNO"))
                           .arg(r.integer("SLNO"))
                           .arg(r.integer("PRTYCODE"))
                           .arg(r.integer("NACCODE"))
                           .arg(r.money("AMOUNT").toString(2), r.money("BALANCE").toString(2))
                           .arg(r.integer("AGAINST"))
                           .arg(r.text("CRNCYCODE"), r.text("YEARID"), r.text("AYEARID"));
        return out;
    };
    const QStringList saved = items();
    // Three vouchers give three items: the 12.00 paid to a customer needs one just as the receipt
    // from a customer does.
    ASSERT_EQ(saved.size(), 3);

    // As the earlier save left them: the party lines without their items.
    company().exec("DELETE FROM TACR WHERE VRTYPE IN (3, 4)");
    company().exec("DELETE FROM TACP WHERE VRTYPE IN (3, 4)");
    for (qint64 party : {Customer, Supplier})
        core::RewriteRunningRow(company(), year, core::PartyLedger, party);
    EXPECT_FALSE(test::booksDisagreements(company(), year).isEmpty());

    const QStringList files = QDir(schema::upgradeFolder(schema::Family::Company))
                                  .entryList({QStringLiteral("*-bank-party-items.sql")});
    ASSERT_EQ(files.size(), 1);
    // Stamped as in the first test, one below the script, so that the upgrade has to run it.
    schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
    schema::upgrade(company(), schema::Family::Company);
    // The expected rows are those the save itself wrote. If the save starts to fill an item
    // differently, this fails until the script and the save agree again.
    EXPECT_EQ(items(), saved);
    test::expectBooksAgree(company(), year);
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::PartyLedger, Supplier);
}

} // namespace
