/*
 * Saves manual sales and purchase documents through their stores and reads them back through the
 * party ledgers, the schedules and the balance rows, against figures worked out by hand. The tests
 * share one company and year, set up by the fixture, and the helpers turn rows into short strings
 * so that a whole result compares in one step. One test rebuilds the summaries after the saves,
 * one changes and deletes documents, and one removes the party lines and lets the schema upgrade
 * write them again.
 */
#include "core/posting/CustomerMonths.h"
#include "core/posting/NumberSeries.h"
#include "platform/SchemaUpgrade.h"
#include "reports/books/Ledgers.h"
#include "reports/books/Schedules.h"
#include "support/BooksAgree.h"
#include "support/TakeBackTable.h"
#include "trading/purchase/ManualPurchaseStore.h"
#include "trading/sales/ManualSalesFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;
namespace sales = tarvik::trading::sales;
namespace purchase = tarvik::trading::purchase;
namespace schema = platform::schema;

namespace {

// The manual sales fixture with the suppliers' side beside it: creditors 3 (group 16), input VAT
// 26 on both VAT codes, suppliers 30 and 31 on account 3, the manual purchase series at invoice 9
// and return 4.
class ManualDocumentLedgersTest : public test::ManualSalesTest {
protected:
    void SetUp() override {
        ManualSalesTest::SetUp();
        // A skip in the base `SetUp` only returns from that function, so without this check the
        // statements below would run with no company prepared.
        if (IsSkipped())
            return;
        addAccount(3, 16, "CRED", "Creditors");
        company().exec("UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE = 3");
        addAccount(26, 15, "V26", "Input VAT");
        addParty(30, "S30", "Paper Mill", 1, 3);
        addParty(31, "S31", "Ink Works", 1, 3);
        company().exec("UPDATE QEL0012 SET TAXACCCODE_PUR = 26, TAXACNAME_PUR = 'Input VAT'");
        core::SetNextNumbers(company(), year, {{"MANPURCHVRNO", 9}, {"MANPURCHRENO", 4}});
    }

    // Supplier 30's invoice `number` of 15/May on credit: `amount` on 61 and, when given,
    // `second` on 62, both at 17.5 %.
    static purchase::ManualPurchaseRecord purchaseInvoice(const QString &number, const char *amount,
                                                          const char *second = nullptr) {
        // Mode 1 makes it a credit invoice; `saveTheYear` sets 0 for cash. With amounts of 100 and
        // 50 the net is 150.00, the VAT at 17.5 % is 26.25, and the supplier is owed 176.25.
        purchase::ManualPurchaseRecord r;
        r.vrType = purchase::ManualInvoiceType;
        r.number = number;
        r.date = r.billDate = QDate(2026, 5, 15);
        r.amountShown = true;
        r.mode = 1;
        r.supplier = 30;
        r.supplierName = QStringLiteral("Paper Mill");
        r.reference = QStringLiteral("P1");
        r.lines = {purchaseLine(1, 61, amount)};
        // Without a second amount the invoice has this single line, so one figure decides the
        // whole document. The take-back test relies on that.
        if (second)
            r.lines.push_back(purchaseLine(2, 62, second));
        return r;
    }
    // Code and name follow from the account number: 61 gives "A61" and "Account 61".
    static purchase::ManualPurchaseLine purchaseLine(int row, qint64 account, const char *amount) {
        return {.row = row,
                .code = QStringLiteral("A%1").arg(account),
                .accountName = QStringLiteral("Account %1").arg(account),
                .amount = m(amount),
                .vatCode = 2,
                .account = account};
    }
    const purchase::PurchaseSaver purchaseSaver{3, QDate(2026, 5, 20), {}};

    // The hand figures: customer 12's credit invoice of 176.25 (100.00 and 50.00 at 17.5 %) and
    // supplier 30's of the same; a cash invoice each of customer 15 and supplier 31, which leave
    // their ledgers at nothing.
    void saveTheYear() {
        sales::saveManualSales(company(), year, creditInvoice(), saver);
        sales::ManualSalesRecord cash = creditInvoice();
        // From here the copy differs from the credit invoice in payment mode and customer only, so
        // any difference in the party lines comes from those.
        cash.mode = 0;
        cash.customer = 15;
        cash.customerName = QStringLiteral("Beta Tours");
        sales::saveManualSales(company(), year, cash, saver);
        purchase::saveManualPurchase(company(), year, purchaseInvoice("S-100", "100", "50"),
                                     purchaseSaver);
        purchase::ManualPurchaseRecord paid = purchaseInvoice("I-7", "100", "50");
        paid.mode = 0;
        paid.supplier = 31;
        paid.supplierName = QStringLiteral("Ink Works");
        purchase::saveManualPurchase(company(), year, paid, purchaseSaver);
    }

    // The ledger's rows as "account|debit|credit|narration", the blank rows left out.
    QStringList ledger(const char *mode, qint64 from, qint64 to, const QDate &start) {
        // Only the party range is filled, so this helper serves the customer and supplier ledgers;
        // a General ledger takes its range from `fromCode` and `toCode`. The opening switch keeps
        // its default, and the June readings below count on an opening row.
        LedgerRequest r;
        r.mode = QString::fromLatin1(mode);
        r.fromParty = from;
        r.toParty = to;
        r.from = start;
        r.to = year.end;
        QStringList out;
        for (const BookRow &row : buildLedger(company(), year, r).rows)
            if (row.kind != BookRowKind::Blank)
                out << QStringList{row.cells[3], row.cells[4], row.cells[5], row.cells[6]}.join(
                    u'|');
        return out;
    }
    // The schedule's filled rows as "name|debit|credit|balance|side|code", from the year's start.
    QStringList schedule(qint64 group) {
        // The first six cells carry all that is compared. A party with no balance has empty
        // balance and side cells, as in "Beta Tours|0.00|0.00|||15".
        QStringList out;
        for (const BookRow &row :
             buildSchedule(company(), year, {group, year.start, year.end, true, false}).rows)
            if (!row.cells[0].isEmpty())
                out << row.cells.mid(0, 6).join(u'|');
        return out;
    }

    void expectTheHandFigures() {
        // The documents are dated in May, so a ledger starting in June has no lines of theirs and
        // must bring the 176.25 forward as its opening balance.
        const QDate june(2026, 6, 1);
        EXPECT_EQ(ledger("CustLedger", 12, 15, june),
                  (QStringList{"Alpha Travel|||", "Opening Balance|176.25||", "Total|176.25|0.00|",
                               "Balance :      176.25        [DR.]|||", "Beta Tours|||",
                               "Total|0.00|0.00|"}));
        // The ledger goes by name, Ink Works (31) before Paper Mill (30), while the creditors'
        // schedule further down expects 30 first.
        EXPECT_EQ(ledger("SuppLedger", 30, 31, june),
                  (QStringList{"Ink Works|||", "Total|0.00|0.00|", "Paper Mill|||",
                               "Opening Balance||176.25|", "Total|0.00|176.25|",
                               " Balance :    176.25     [CR.]  |||"}));
        // Read from the invoice's own month, the ledger closes at the same balance.
        const QStringList may = ledger("CustLedger", 12, 12, QDate(2026, 5, 1));
        // Only the total and the balance are compared, since from May the invoice appears as lines
        // of the period instead of an opening.
        EXPECT_EQ(may.mid(may.size() - 2),
                  (QStringList{"Total|176.25|0.00|", "Balance :      176.25        [DR.]|||"}));
        const QStringList suppliersMay = ledger("SuppLedger", 30, 30, QDate(2026, 5, 1));
        EXPECT_EQ(suppliersMay.mid(suppliersMay.size() - 2),
                  (QStringList{"Total|0.00|176.25|", " Balance :    176.25     [CR.]  |||"}));

        EXPECT_EQ(schedule(DebtorsGroup), (QStringList{"Alpha Travel|176.25|0.00|176.25|DR|12",
                                                       "Beta Tours|0.00|0.00|||15"}));
        EXPECT_EQ(schedule(CreditorsGroup),
                  (QStringList{"Paper Mill|0.00|176.25|176.25|CR|30", "Ink Works|0.00|0.00|||31"}));
        // Each control account must equal its one party with a balance, 12 for the debtors and 30
        // for the creditors, because the cash invoices leave nothing open.
        EXPECT_EQ(account(2), "176.25/0");
        EXPECT_EQ(account(3), "0/176.25");
        EXPECT_EQ(party(12), "176.25/0");
        EXPECT_EQ(party(30), "0/176.25");
    }

    // "party type Dr/Cr SLNO" of each party line.
    QStringList partyLines() {
        // Voucher numbers and ids are left out, so documents saved at different times give equal
        // texts when their postings are equal. VRNO still takes part in the sort, to keep several
        // vouchers of one party and type in a fixed order.
        QStringList out;
        for (const auto &r : company().rows("SELECT PRTYCODE, VRTYPE, DRAMT, CRAMT, SLNO FROM "
                                            "QEL0023_2026 ORDER BY PRTYCODE, VRTYPE, VRNO"))
            out << QStringLiteral("%1 %2 %3/%4 %5")
                       .arg(r.integer("PRTYCODE"))
                       .arg(r.integer("VRTYPE"))
                       .arg(r.money("DRAMT").toString(2), r.money("CRAMT").toString(2))
                       .arg(r.integer("SLNO"));
        return out;
    }
};

TEST_F(ManualDocumentLedgersTest, CreditManualDocumentsShowInTheLedgersAndSchedulesOfTheirParties) {
    TARVIK_REQUIRE_DATABASE();
    saveTheYear();
    // Beside the control line: the customer's on its SLNO 0, the supplier's numbered 1 as the
    // other purchase windows number it; a cash document has none.
    EXPECT_EQ(partyLines(), (QStringList{"12 54 176.25/0.00 0", "30 56 0.00/176.25 1"}));
    expectTheHandFigures();
    test::expectBooksAgree(company(), year);

    // "Rebuilt Files" sets the running and month rows from their sources as the saves left them.
    const auto summaries = [this] {
        // Takes the running rows dated at the year's end and then every column of the month rows.
        // Through `SELECT *`, a column added to `CustomerMonths` is compared without a change
        // here.
        QStringList out;
        for (const auto &r : company().rows("SELECT PRTYCODE, DRAMT, CRAMT FROM QEL0022 "
                                            "WHERE BDATE = ? ORDER BY PRTYCODE",
                                            {year.end}))
            out << r.text("PRTYCODE") + u' ' + r.money("DRAMT").toString(2) + u'/' +
                       r.money("CRAMT").toString(2);
        for (const auto &r : company().rows("SELECT * FROM CustomerMonths ORDER BY PRTYCODE"))
            for (int i = 0; i < r.size(); ++i)
                out << platform::toText(r.at(i));
        return out;
    };
    // Has to be taken before the rebuild, which overwrites the very rows that the saves kept up to
    // date.
    const QStringList saved = summaries();
    core::rebuildSummaries(company(), year);
    EXPECT_EQ(summaries(), saved);
    expectTheHandFigures();
    test::expectBooksAgree(company(), year);
}

// A change or deletion takes back the party line the stored version wrote, alone and with two
// clerks at once: the books as a fresh save of the new version leaves them.
TEST_F(ManualDocumentLedgersTest, ChangesAndDeletionsTakeBackTheirPartyLines) {
    TARVIK_REQUIRE_DATABASE();
    // The invoices the returns give back.
    const sales::SavedManualSales invoice =
        sales::saveManualSales(company(), year, creditInvoice(), saver);
    // `purchaseKind` below captures this result by reference, so it has to outlive the take-back
    // run; the returns read its `tranId` each time a version is made.
    const purchase::SavedPurchase bill = purchase::saveManualPurchase(
        company(), year, purchaseInvoice("S-100", "100", "50"), purchaseSaver);

    // The callbacks are handed only a TRANID, while changing or deleting a sales document also
    // needs its number, so that is read from the stored header. The query goes through the
    // connection passed in, the same one the callback then saves or deletes on.
    const auto bnoOf = [this](const platform::Db &on, int vrType, qint64 tranId) {
        const char *header = vrType == sales::ManualInvoiceType ? "QMANSAH_" : "QMANSRH_";
        return on
            .scalar(QStringLiteral("SELECT BNO FROM %1 WHERE TRANID = ?")
                        .arg(year.table(QString::fromLatin1(header))),
                    {tranId})
            .toString();
    };
    // Packs the saving, changing, deleting and reading of one document type for the shared
    // take-back check. The inner lambdas copy `version`, `vrType` and `bnoOf` because they run
    // after `salesKind` has returned, when references to its locals would dangle.
    const auto salesKind = [&](const char *name, int vrType) {
        const auto version = [this, vrType](const char *amount) {
            sales::ManualSalesRecord r = creditInvoice();
            r.vrType = vrType;
            // Replaces the two lines of the credit invoice by one, so that the amount alone tells
            // one version from another.
            r.lines = {line(1, 61, amount)};
            // The return names the invoice saved at the top of the test by its number, written
            // here as a literal; the last check of the test confirms that the invoice did get 120.
            if (vrType == sales::ManualReturnType)
                r.salesBillNo = QStringLiteral("120");
            return r;
        };
        return test::TakeBackKind{
            name,
            [this, version](const platform::Db &on, const char *amount) {
                return sales::saveManualSales(on, year, version(amount), saver).tranId;
            },
            [this, version, vrType, bnoOf](const platform::Db &on, qint64 tranId,
                                           const char *amount) {
                const QString number = bnoOf(on, vrType, tranId);
                // The byte array behind `constData()` is a temporary that lives until the end of
                // this whole statement, so the pointer holds for the save. Splitting the call over
                // two statements would leave it dangling.
                sales::saveManualSales(
                    on, year, loaded(version(amount), tranId, number.toLatin1().constData(), 12),
                    saver);
            },
            [this, vrType, bnoOf](const platform::Db &on, qint64 tranId) {
                sales::deleteManualSales(on, year, vrType, tranId, bnoOf(on, vrType, tranId));
            },
            [this](const platform::Db &) { return partyLines(); },
            test::DocumentGone};
    };
    // The purchase counterpart of `salesKind`. Its callbacks need no number lookup, as a purchase
    // is changed and deleted by its TRANID.
    const auto purchaseKind = [&](const char *name, int vrType) {
        const auto version = [vrType, &bill](const char *amount) {
            // The number is built from the amount, so two versions with different amounts also
            // carry different numbers.
            purchase::ManualPurchaseRecord r =
                purchaseInvoice(QStringLiteral("B-") + QString::fromLatin1(amount), amount);
            r.vrType = vrType;
            if (vrType == purchase::ManualReturnType)
                r.returnedTranId = bill.tranId;
            return r;
        };
        return test::TakeBackKind{
            name,
            [this, version](const platform::Db &on, const char *amount) {
                return purchase::saveManualPurchase(on, year, version(amount), purchaseSaver)
                    .tranId;
            },
            [this, version](const platform::Db &on, qint64 tranId, const char *amount) {
                purchase::ManualPurchaseRecord r = version(amount);
                // These two fields turn a fresh record into a change of the stored document; the
                // rest is what a first save of the same amount would send.
                r.loaded = true;
                r.tranId = tranId;
                purchase::saveManualPurchase(on, year, r, purchaseSaver);
            },
            [this, vrType](const platform::Db &on, qint64 tranId) {
                purchase::deleteManualPurchase(on, year, vrType, tranId);
            },
            [this](const platform::Db &) { return partyLines(); },
            test::DocumentGone};
    };
    test::expectTakeBacksAsFreshSaves(
        db(), year,
        {salesKind("manual sales invoice", sales::ManualInvoiceType),
         salesKind("manual sales return", sales::ManualReturnType),
         purchaseKind("manual purchase invoice", purchase::ManualInvoiceType),
         purchaseKind("manual purchase return", purchase::ManualReturnType)});
    // Whatever the run saved has to be gone again, leaving the lines of the two documents saved at
    // the start.
    EXPECT_EQ(partyLines(), (QStringList{"12 54 176.25/0.00 0", "30 56 0.00/176.25 1"}));
    EXPECT_EQ(invoice.number, "120");
}

// A company of the previous version, whose credit manual documents were saved without party lines:
// the upgrade writes them as the saves do now, the parties' month rows count them, and the
// ledgers and schedules show the hand figures again.
TEST_F(ManualDocumentLedgersTest, TheUpgradeGivesStoredManualDocumentsTheirPartyLines) {
    TARVIK_REQUIRE_DATABASE();
    saveTheYear();
    // Kept as the saves wrote them, to be compared with what the upgrade writes.
    const QStringList saved = partyLines();

    // As the previous version left them.
    company().exec("DELETE FROM QEL0023_2026 WHERE VRTYPE IN (54, 55, 56, 57)");
    // The month rows still count the deleted lines until they are rebuilt, so this has to follow
    // the deletion.
    core::rebuildCustomerMonths(company(), year);
    // From here to the upgrade, the checks prove that the damage shows in ledger, schedule and
    // balance check; otherwise the test could pass with an upgrade that did nothing.
    EXPECT_TRUE(partyLines().isEmpty());
    EXPECT_EQ(ledger("CustLedger", 12, 12, QDate(2026, 6, 1)),
              (QStringList{"Alpha Travel|||", "Total|0.00|0.00|"}));
    EXPECT_EQ(schedule(DebtorsGroup).first(), "Alpha Travel|0.00|0.00|||12");
    const QStringList faults = test::booksDisagreements(company(), year);
    EXPECT_TRUE(faults.contains("party 12: its ledger (year-start row and party lines) comes to "
                                "0.00, its running row to 176.25"))
        << faults.join("\n").toStdString();
    // The running row is given as debit less credit, so the supplier's 0/176.25 reads -176.25.
    EXPECT_TRUE(faults.contains("party 30: its ledger (year-start row and party lines) comes to "
                                "0.00, its running row to -176.25"))
        << faults.join("\n").toStdString();

    const QStringList files = QDir(schema::upgradeFolder(schema::Family::Company))
                                  .entryList({QStringLiteral("*-manual-document-party-lines.sql")});
    // An assertion that ends the test, because `front()` below must not be called on an empty
    // list.
    ASSERT_EQ(files.size(), 1);
    // The first four characters of the file name are the script's number, and the company is
    // stamped one below it: a script starting with 0070 would give 69. Renumbering the script
    // therefore needs no change here.
    schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
    schema::upgrade(company(), schema::Family::Company);
    // The upgrade runs on to the newest version, not just through this one script.
    EXPECT_EQ(schema::version(company(), schema::Family::Company),
              schema::newestVersion(schema::Family::Company));

    // Includes the SLNO of each line, so the upgrade has to number them as the saves do: 0 for the
    // customer, 1 for the supplier.
    EXPECT_EQ(partyLines(), saved);
    expectTheHandFigures();
    test::expectBooksAgree(company(), year);
}

} // namespace
