// Eight clerks on eight connections saving, changing and deleting sales invoices of one customer
// and manual purchase invoices of one supplier at once. Counts what reaches the clerks and checks
// the books afterwards.
//
//   concurrent_documents_bench                                  SQLite, 10 seconds
//   TARVIK_TEST_PG="host=... port=... user=... dbname=..." concurrent_documents_bench
//   CONCURRENT_BENCH_SECONDS=60 concurrent_documents_bench      longer runs
//
// Counters: saves/s, changes, deletions; deadlocks (raw "deadlock detected" text reaching a clerk:
// goal 0); retry (the plain "try again" message); errors (anything else: goal 0); books (faults
// expectBooksAgree would report) and stock (running stock rows that differ from their recount),
// both goal 0.

#include "core/posting/SaveLocks.h"
#include "core/posting/StockQuantities.h"
#include "platform/Messages.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/BooksAgree.h"
#include "support/SharedCompany.h"
#include "trading/purchase/ManualPurchaseStore.h"
#include "trading/sales/SalesDocumentStore.h"

#include <QCoreApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

using namespace tarvik;
using platform::Money;
using platform::Quantity;

namespace {

using bench::year;
// Measures how document saves hold up when several connections write to the same few rows.
// EightClerks seeds a company, and bench::runClerks gives each clerk a number and a deadline.
// Until then a clerk picks saves, changes and deletions at random, building its records with sale
// and purchase, and counts the outcomes in the one Tally they share. The books and the stock are
// checked only after the clerks are done, through the company's own connection. The codes below
// must match the rows makeCompany lays down.
constexpr qint64 party = 12;    // the customer of every sale
constexpr qint64 supplier = 30; // the supplier of every purchase, on the creditors
// The only product sold, so the sales meet on its stock as well as on the customer.
constexpr qint64 product = 7;
constexpr int clerks = 8;

// Lays down the least a sale and a purchase need, in one transaction that is committed before the
// company is returned, so that the clerks' own connections see the rows.
std::unique_ptr<bench::SharedCompany> makeCompany(bool postgres) {
    auto c = bench::sharedCompany(postgres, year.yearId);
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE, TRANID, SALESVRNO, "
                           "MANPURCHVRNO) VALUES (?, ?, ?, 1, 1, 1)"),
            {year.yearId, year.start, year.end});
    // Account 900 takes the sales and 902 the purchases; sale and purchase name them by these
    // codes.
    db.exec(QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE) VALUES "
                           "(900, '900', 'Sales', 13), (902, '902', 'Stationery', 10)"));
    db.exec(QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                           "PRTYCUSTORSUPP, NACCODE) VALUES (?, 'P12', 'Alba', 0, 2), (?, 'S30', "
                           "'Ink Works', 1, 3)"),
            {party, supplier});
    db.exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMNACCODE) "
                           "VALUES (?, 'P7', 'Guide', 'NOS', 900)"),
            {product});
    db.exec(QStringLiteral("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES "
                           "(?, 'NOS', 1, 100000)"),
            {product});
    // The running stock row, dated to the year's end, which EightClerks reads back at the end. It
    // is held in units: 100000000000 here stands beside the opening 100000 above, a million units
    // to one, so the two figures must be changed together. At three pieces a sale at most, the
    // stock lasts for over 33,000 sales.
    db.exec(QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES "
                           "(?, ?, 100000000000, 0)"),
            {year.end, product});
    tx.commit();
    return c;
}

// Adds changes to the shared counts; it is atomic because the clerks raise it at the same time.
struct Tally : bench::ClerkTally {
    std::atomic<qint64> changes{0};
    // Sorts a message by its text. The database's deadlock wording is looked for anywhere in it,
    // while the retry message must match exactly and is taken from the exception itself, so a new
    // wording there needs no change here.
    void count(const QString &message) {
        if (message.contains(QStringLiteral("deadlock detected")))
            ++deadlocks;
        else if (message == core::ConcurrentSaveError().message())
            ++retry;
        else
            error(message);
    }
};

// A sale of one line at a rate of 10, so qty 3 gives 30. The quantity stands in both the header
// and the item, and the amount in both the item and the row for account 900; each pair must stay
// equal. The number is the same in every record: clerk keeps the one the save returns.
trading::sales::SalesRecord sale(int qty) {
    trading::sales::SalesRecord r;
    r.vrType = 10;
    r.number = QStringLiteral("1");
    r.date = QDate(2026, 6, 1);
    r.mode = 1;
    r.customer = party;
    r.customerName = QStringLiteral("Alba");
    r.netQty = Money::fromWhole(qty);
    trading::sales::SalesItemRow i;
    i.row = 1;
    i.code = QStringLiteral("P7");
    i.name = QStringLiteral("Guide");
    i.unit = QStringLiteral("NOS");
    i.qty = Quantity::parse(QString::number(qty));
    i.rate = Money::fromWhole(10);
    i.amount = Money::fromWhole(10 * qty);
    i.salesAccount = 900;
    i.product = product;
    r.items = {i};
    r.accounts = {{1, 900, QStringLiteral("Sales"), QString(), Money(), i.amount}};
    return r;
}

// A bill of one line on account 902. The caller passes an n of its own for each bill, as all the
// bills are from one supplier.
trading::purchase::ManualPurchaseRecord purchase(int n, int amount) {
    trading::purchase::ManualPurchaseRecord r;
    r.vrType = trading::purchase::ManualInvoiceType;
    r.number = QStringLiteral("B%1").arg(n);
    r.date = QDate(2026, 6, 1);
    r.billDate = QDate(2026, 5, 30);
    r.amountShown = true;
    r.mode = 1;
    r.supplier = supplier;
    r.supplierName = QStringLiteral("Ink Works");
    trading::purchase::ManualPurchaseLine l;
    l.row = 1;
    l.code = QStringLiteral("902");
    l.accountName = QStringLiteral("Stationery");
    l.amount = Money::fromWhole(amount);
    l.account = 902;
    r.lines = {l};
    return r;
}

// A document this clerk saved: sales (true) or purchase, its TRANID and number.
struct Mine {
    bool sales = true;
    qint64 tranId = 0;
    QString number;
};

void clerk(const bench::SharedCompany &company, int n, std::chrono::steady_clock::time_point until,
           Tally &tally) {
    // A connection of its own under its own name, so each clerk's transactions are separate from
    // the others'.
    platform::Db db = company.open(QStringLiteral("clerk%1").arg(n));
    // A fixed seed for each clerk gives it the same random numbers in every run; how the clerks
    // interleave still varies.
    std::mt19937 random(unsigned(n) * 7919u);
    // Clerks change and delete only what they saved themselves, so they meet on the customer,
    // supplier and stock, not on one document.
    std::vector<Mine> mine;
    const trading::sales::SalesSaver salesSaver{qint64(n), QDate(2026, 6, 1),
                                                QDateTime(QDate(2026, 6, 1), QTime(9, 0))};
    const trading::purchase::PurchaseSaver purchaseSaver{qint64(n), QDate(2026, 6, 1),
                                                         QDateTime(QDate(2026, 6, 1), QTime(9, 0))};
    // Raised for changed bills as well as new ones. Clerk 2's fifth draw gives "B200005", and
    // clerks' numbers stay apart while each draws fewer than 100,000.
    int drawn = 0;
    while (std::chrono::steady_clock::now() < until) {
        // Steps 0 and 1 delete, 2 and 3 change, 4, 6 and 8 save a sale, and 5, 7 and 9 a purchase:
        // 20, 20, 30 and 30 in a hundred. With no document yet, steps 0 to 3 fall through to a
        // save, even for a sale and odd for a purchase.
        const unsigned step = random() % 10;
        try {
            if (step < 2 && !mine.empty()) {
                // Copied, because pop_back destroys the element. It leaves the list before the
                // deletion is tried, so a document whose deletion fails is not picked again.
                const Mine d = mine.back();
                mine.pop_back();
                if (d.sales)
                    trading::sales::deleteSalesDocument(db, year, 10, d.tranId, d.number);
                else
                    trading::purchase::deleteManualPurchase(
                        db, year, trading::purchase::ManualInvoiceType, d.tranId);
                // Reached only if the call did not throw, so failed attempts are not counted; the
                // other counters work the same way.
                ++tally.deletions;
            } else if (step < 4 && !mine.empty()) {
                const Mine &d = mine[random() % mine.size()];
                const int qty = 1 + int(random() % 3);
                if (d.sales) {
                    trading::sales::SalesRecord r = sale(qty);
                    // These four fields turn a new record into a change of the saved document,
                    // giving its id, number and customer as they were.
                    r.editing = true;
                    r.tranId = d.tranId;
                    r.loadedNo = d.number;
                    r.loadedParty = party;
                    trading::sales::saveSalesInvoice(db, year, r, salesSaver);
                } else {
                    trading::purchase::ManualPurchaseRecord r = purchase(n * 100000 + ++drawn, qty);
                    r.loaded = true;
                    r.tranId = d.tranId;
                    trading::purchase::saveManualPurchase(db, year, r, purchaseSaver);
                }
                ++tally.changes;
            } else if (step % 2 == 0) {
                const auto s = trading::sales::saveSalesInvoice(
                    db, year, sale(1 + int(random() % 3)), salesSaver);
                // Only a save that returned is remembered, with the id and number it gave back.
                mine.push_back({true, s.tranId, s.number});
                ++tally.saves;
            } else {
                const auto s = trading::purchase::saveManualPurchase(
                    db, year, purchase(n * 100000 + ++drawn, 1 + int(random() % 50)),
                    purchaseSaver);
                mine.push_back({false, s.tranId, s.number});
                ++tally.saves;
            }
        } catch (const platform::UserError &e) {
            // A refused document is counted and the clerk goes on with its next step; nothing is
            // tried again.
            tally.count(e.message());
        }
    }
    db.close();
}

void EightClerks(benchmark::State &state, bool postgres) {
    if (!bench::serverAvailable(state, postgres))
        return;
    const int seconds = bench::clerkSeconds();
    platform::ScriptedResponder responder;
    const auto company = makeCompany(postgres);
    Tally tally;
    // The lambda holds company and tally by reference, so both must outlive the clerks.
    bench::runClerks(state, clerks, seconds,
                     [&](int n, auto until) { clerk(*company, n, until, tally); });
    tally.report(state, seconds);
    state.counters["changes"] = double(tally.changes);
    const QStringList faults = test::booksDisagreements(company->db, year);
    state.counters["books"] = double(faults.size());
    // The label shows what the faults are, cut to 200 characters; the counter keeps their full
    // number.
    if (!faults.isEmpty())
        state.SetLabel(faults.join(QStringLiteral("; ")).left(200).toStdString());
    const auto running = company->db.row(
        QStringLiteral("SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = ? AND BDATE = ?"),
        {product, year.end});
    // A flag, 1 or 0, as there is one product. Stock in and stock out are each compared with their
    // recount, so equal errors on both sides still show.
    state.counters["stock"] =
        (platform::Quantity::fromUnitsVariant(running->value(QStringLiteral("PMSTOCKIN"))) !=
             core::StockInQty(company->db, year, product) ||
         platform::Quantity::fromUnitsVariant(running->value(QStringLiteral("PMSTOCKOUT"))) !=
             core::StockOutQty(company->db, year, product))
            ? 1
            : 0;
}

} // namespace

TARVIK_CLERKS_BENCH(EightClerks);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
