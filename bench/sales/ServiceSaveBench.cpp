// Cost of a two-line service invoice's save, recall, edit and delete in a SQLite company whose
// year holds n nominal lines (bench/posting's year) and n / 10 service invoice lines: each step
// must not grow with the year.
//
//   service_save_bench                                   both sizes, every step
//   service_save_bench --benchmark_filter=Edit/1000000

#include "posting/YearGenerator.h"
#include "support/BenchRun.h"
#include "trading/sales/ServiceDocuments.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::sales;

namespace {

// Adds the VAT account, the tax code that posts to it, and the service documents. For 1,000,000
// nominal lines there are 100,000 service lines on 50,000 headers.
void addServiceRows(const platform::Db &db, qint64 lines) {
    db.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE) VALUES (10, 'VAT', "
            "'VAT', 15)");
    // The service's VAT posts to the tax code's own account.
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE) VALUES (3, '1', "
            "'Standard', 17.5, 10)");
    const qint64 serviceLines = lines / 10;
    // The header totals are those of its two lines: twice 10 is 20, and twice 1.75 is 3.5.
    db.exec(sequence(serviceLines / 2) +
            QStringLiteral("INSERT INTO QEL0008SINV_2026 (TRANID, VRTYPE, VRNO, VRDATE, PRTYCODE, "
                           "NACCODE, MODE, NETAMT, NETVAT) SELECT 100000000 + n, 16, "
                           "CAST(100000000 + n AS VARCHAR(30)), '2026-05-01', 1001 + n % 200, "
                           "100, 1, 20, 3.5 FROM seq"));
    // Two lines share a document: n = 2 and 3 both give 100000002. The VRNO text is built from the
    // same expression as the TRANID, so the line agrees with its header on both. TAXAMT is 17.5
    // percent of 10.
    db.exec(sequence(serviceLines) +
            QStringLiteral("INSERT INTO QEL0009SINV_2026 (TRANID, VRNO, VRTYPE, NARRATION, "
                           "TAXAMT, AMT, SLNO, TAXNO, TAXPER) SELECT 100000000 + 1 + n / 2, "
                           "CAST(100000000 + 1 + n / 2 AS VARCHAR(30)), 16, 'Service', 1.75, "
                           "10, 0, 3, 17.5 FROM seq"));
    db.exec("UPDATE QEL0001 SET SERVICENO = 1");
}

Company &serviceYear(qint64 lines) {
    // Kept between calls, so the benchmarks share the company of each size and must remove the
    // invoices they add.
    static CompanyCache<Company> companies;
    return companies.get(lines, [](qint64 n) { return makeCompanyWith(n, addServiceRows); });
}

// The first row has text only; the second carries the price in both of its remaining fields, as
// text. No number is set here: the save returns the one to use afterwards.
ServiceRecord invoice(int price) {
    ServiceRecord r;
    r.kind = ServiceKind::Invoice;
    r.date = QDate(2026, 6, 1);
    r.mode = 1;
    r.customer = customer;
    r.serviceAccount = 100;
    const QString p = QString::number(price);
    r.rows = {{QStringLiteral("Visa"), {}, {}}, {QStringLiteral("fee"), p, p}};
    return r;
}

// The stored invoice is identified by its number alone, with no id beside it. The loaded party is
// the invoice's own customer, so an edit changes the price and not the party.
ServiceRecord loadedRecord(const QString &number, int price) {
    ServiceRecord r = invoice(price);
    r.editing = true;
    r.loadedNo = number;
    r.loadedParty = customer;
    return r;
}

void Save(benchmark::State &state) {
    Company &c = serviceYear(state.range(0));
    for (auto _ : state) {
        const QString no = saveServiceDocument(c.db, year, invoice(100), {1});
        state.PauseTiming();
        // The number returned by the save is all the delete needs. It runs with the clock stopped,
        // so the year does not grow from pass to pass.
        deleteServiceDocument(c.db, year, ServiceKind::Invoice, no);
        state.ResumeTiming();
    }
    labelLines(state);
}

void Recall(benchmark::State &state) {
    Company &c = serviceYear(state.range(0));
    // One saved invoice serves every pass, and is deleted once the loop has ended.
    const QString no = saveServiceDocument(c.db, year, invoice(100), {1});
    for (auto _ : state)
        benchmark::DoNotOptimize(loadServiceDocument(c.db, year, ServiceKind::Invoice, no));
    deleteServiceDocument(c.db, year, ServiceKind::Invoice, no);
    labelLines(state);
}

void Edit(benchmark::State &state) {
    Company &c = serviceYear(state.range(0));
    const QString no = saveServiceDocument(c.db, year, invoice(100), {1});
    // The price runs 102, 100, 101 and round again: 101 % 3 is 2, so the first edit asks for 102.
    // The invoice was saved at 100, so each edit differs from what is stored.
    int price = 100;
    for (auto _ : state)
        saveServiceDocument(c.db, year, loadedRecord(no, 100 + (++price % 3)), {1});
    deleteServiceDocument(c.db, year, ServiceKind::Invoice, no);
    labelLines(state);
}

void Delete(benchmark::State &state) {
    Company &c = serviceYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Supplies the invoice this pass will delete; only the delete is timed.
        const QString no = saveServiceDocument(c.db, year, invoice(100), {1});
        state.ResumeTiming();
        deleteServiceDocument(c.db, year, ServiceKind::Invoice, no);
    }
    labelLines(state);
}

} // namespace

// The size set by atBothSizes reaches each function as state.range(0).
BENCHMARK(Save)->Apply(bench::atBothSizes);
BENCHMARK(Recall)->Apply(bench::atBothSizes);
BENCHMARK(Edit)->Apply(bench::atBothSizes);
BENCHMARK(Delete)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
