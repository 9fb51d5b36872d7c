// Cost of a 5-line sales invoice's save, recall, edit and delete in a SQLite company whose year
// holds n nominal lines (bench/posting's year), n / 10 sales lines of 50 products and a VAT
// register of n lines: each step must not grow with the year.
//
//   sales_save_bench                                   both sizes, every step
//   sales_save_bench --benchmark_filter='^Edit/1000000(/|$)'

#include "core/posting/VatRegister.h"
#include "posting/YearGenerator.h"
#include "support/BenchRun.h"
#include "trading/sales/SalesDocumentStore.h"
#include "trading/sales/SalesDocuments.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::sales;
using platform::Money;

namespace {

// Fills the masters first and then the year's documents, straight through SQL. For 1,000,000
// nominal lines that is 100,000 sales lines on 20,000 headers, and 1,000,000 register rows. Tax
// code 2 names accounts 101 and 100, the same two that fiveLines posts to.
void addSalesRows(const platform::Db &db, qint64 lines) {
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, SALEACCCODE) VALUES (2, "
            "'Standard', 17.5, 101, 100)");
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                          "PMUNIT, PMNACCODE, TAXNO, PGRCODE) SELECT n, 'P' || "
                                          "n, 'Product ' || n, 'NOS', 100, 2, 1 FROM seq"));
    // The unit must be 'NOS' here, in the product row and in fiveLines alike. The balance dwarfs
    // the 1 to 3 units a bench line sells.
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, "
                                          "OPTBAL) SELECT n, 'NOS', 1, 1000000 FROM seq"));
    // Dated on the last day of the year, later than the other dates this bench writes.
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, "
                                          "PMSTOCKOUT) SELECT '2027-03-31', n, 1000000000000, 0 "
                                          "FROM "
                                          "seq"));
    const qint64 sales = lines / 10;
    db.exec(sequence(sales / 5) +
            QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "MODE, NETAMT) SELECT 100000000 + n, 10, CAST(100000000 + n AS "
                           "VARCHAR(30)), '2026-05-01', 1001 + n % 200, '1', 50 FROM seq"));
    db.exec(sequence(sales) +
            QStringLiteral("INSERT INTO QEL0009SA_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, TAXNO, SLNO, QTY_CONVERT) SELECT 100000000 + 1 + n / 5, "
                           "10, 1 + (n * 7919) % 50, 'NOS', 1, 10, 10, 2, 1 + n % 5, 1 FROM seq"));
    db.exec("UPDATE QEL0001 SET TRANID = 1, SALESVRNO = 1");
    // The register the invoice's lines join: sales and purchases over the year, numbered apart
    // from the bench's own invoices.
    db.exec(
        sequence(lines) +
        QStringLiteral("INSERT INTO TAXTAB_2026 (TDATE, VRTYPE, VRNO, SLNO, AMOUNT, TAX) SELECT "
                       "%1, 10 + 2 * (n % 2), "
                       "'R' || ((n + 4) / 5), 1 + n % 5, 10.5, 1.84 FROM seq")
            .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    // Must follow the register insert: those rows went in by plain SQL, and a rebuild done earlier
    // would miss them.
    core::RebuildVatDayRows(db, year);
}

Company &salesYear(qint64 lines) {
    // The static cache outlives the call, so the benchmarks work on shared companies and have to
    // leave them as they found them.
    static CompanyCache<Company> companies;
    return companies.get(lines, [](qint64 n) { return makeCompanyWith(n, addSalesRows); });
}

// Sells products 7, 14, 21, 28 and 35, all within the 50 that addSalesRows creates. The code "P7"
// and the product number 7 must go on naming the same row. The totals are worked out here by hand,
// so a change to the rate or the number of lines must reach netQty and net too.
SalesRecord fiveLines(qint64 qty) {
    SalesRecord r;
    r.vrType = 10;
    r.number = QStringLiteral("1");
    r.date = QDate(2026, 6, 1);
    r.mode = 1;
    r.customer = customer;
    r.netQty = Money::fromWhole(5 * qty);
    for (int row = 1; row <= 5; ++row) {
        SalesItemRow i;
        i.row = row;
        i.code = QStringLiteral("P%1").arg(row * 7);
        i.unit = QStringLiteral("NOS");
        i.qty = platform::Quantity::fromWhole(qty);
        i.rate = Money::fromWhole(10);
        i.amount = Money::fromWhole(10 * qty);
        // Has to equal the TAXRATE of tax code 2. It is parsed from text because the rate is not a
        // whole number.
        i.vatPercent = Money::parse(QStringLiteral("17.5"));
        i.vatCode = 2;
        i.taxNo = 2;
        i.salesAccount = 100;
        i.product = row * 7;
        r.items.push_back(i);
    }
    const Money net = Money::fromWhole(50 * qty);
    // Multiplies before dividing, since 175 / 1000 on its own would be 0 in integers. A quantity
    // of 1 gives a net of 50 and tax of 8.75; a quantity of 3 gives 150 and 26.25.
    r.netTax = Money::fromUnits(net.units() * 175 / 1000);
    // Net goes to account 100 and tax to 101, both in the last field. This reads r.netTax, so it
    // must come after the line that sets it.
    r.accounts = {{1, 100, {}, {}, Money(), net}, {2, 101, {}, {}, Money(), r.netTax}};
    return r;
}

const SalesSaver saver{1, QDate(2026, 6, 1), {}};

// A new invoice saved; the loaded one changed; both as the window would.
SavedSales saveNew(Company &c) {
    return saveSalesInvoice(c.db, year, fiveLines(1), saver);
}
// Takes the id and number from an earlier save, so that the record refers to that stored invoice.
// The loaded party equals the record's customer, so the edit does not move the invoice to another
// customer.
SalesRecord loadedRecord(const SavedSales &s, qint64 qty) {
    SalesRecord r = fiveLines(qty);
    r.editing = true;
    r.tranId = s.tranId;
    r.loadedNo = s.number;
    r.loadedParty = customer;
    return r;
}

void Save(benchmark::State &state) {
    Company &c = salesYear(state.range(0));
    for (auto _ : state) {
        const SavedSales s = saveNew(c);
        state.PauseTiming();
        // Done off the clock, so that each save meets a year of the same size.
        deleteSalesDocument(c.db, year, 10, s.tranId, s.number);
        state.ResumeTiming();
    }
    labelLines(state);
}

void Recall(benchmark::State &state) {
    Company &c = salesYear(state.range(0));
    // Saved once, ahead of the loop, because a recall leaves the invoice in place for the next
    // pass. The delete after the loop restores the shared company.
    const SavedSales s = saveNew(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            loadSalesDocument(c.db, year, SalesKind::Invoice, s.number, 10, true));
    deleteSalesDocument(c.db, year, 10, s.tranId, s.number);
    labelLines(state);
}

void Edit(benchmark::State &state) {
    Company &c = salesYear(state.range(0));
    const SavedSales s = saveNew(c);
    // The quantity runs 3, 1, 2 and round again, since the first pass computes 1 + 2 % 3. The
    // invoice was saved with 1, so no edit repeats the quantity already stored.
    qint64 qty = 1;
    for (auto _ : state)
        saveSalesInvoice(c.db, year, loadedRecord(s, 1 + (++qty % 3)), saver);
    deleteSalesDocument(c.db, year, 10, s.tranId, s.number);
    labelLines(state);
}

void Delete(benchmark::State &state) {
    Company &c = salesYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // A delete uses up its invoice, so every pass saves a fresh one with the clock stopped.
        const SavedSales s = saveNew(c);
        state.ResumeTiming();
        deleteSalesDocument(c.db, year, 10, s.tranId, s.number);
    }
    labelLines(state);
}

} // namespace

// The library runs these in the order they are registered, on the shared companies, which is a
// further reason for each to clean up after itself.
BENCHMARK(Save)->Apply(bench::atBothSizes);
BENCHMARK(Recall)->Apply(bench::atBothSizes);
BENCHMARK(Edit)->Apply(bench::atBothSizes);
BENCHMARK(Delete)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
