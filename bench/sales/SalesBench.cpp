// Cost of the sales window's reads in a SQLite company whose year holds n sales lines (three a
// document, 50 products, 200 customers): the earlier prices of one product to one customer (F12),
// loading one document with its lines and posting lines, and a customer's invoices not yet
// returned (the return's reference list).
//
//   sales_bench                                       both sizes, every read
//   sales_bench --benchmark_filter='^EarlierPrices/1000000(/|$)'

#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "trading/sales/SalesDocuments.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::sales;

namespace {

// Writes masters, headers, lines, returns and postings that agree by arithmetic alone. Header n
// belongs to customer 1 + n % 200 and carries n both as TRANID and, as text, as BNO. A change to
// one formula has to be carried to the inserts that repeat it.
void addSalesYearRows(const platform::Db &db, qint64 lines) {
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                          "PMUNIT, PMNACCODE) SELECT n, 'P' || n, 'Product ' || "
                                          "n, 'NOS', 41 FROM seq"));
    const qint64 documents = lines / 3;
    db.exec(sequence(documents) +
            QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "MODE, NETAMT) SELECT n, 10, CAST(n AS VARCHAR(30)), '2026-05-01', "
                           "1 + n % 200, '1', 100 FROM seq"));
    // Three lines share a document: n = 3, 4, 5 give TRANID 2 with SLNO 1, 2, 3. As 7919 has no
    // factor in common with 50, any 50 consecutive lines cover the 50 products once each; those
    // three fall on products 8, 27 and 46.
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009SA_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, TAXNO, SLNO) SELECT 1 + n / 3, 10, 1 + (n * 7919) % 50, "
                           "'NOS', 1, 10, 10, 1, 1 + n % 3 FROM seq"));
    // Every tenth invoice has a return.
    db.exec(sequence(documents / 10) +
            QStringLiteral("INSERT INTO QEL0008SR_2026 (TRANID, VRTYPE, BNO, ORDNO, PRTYCODE) "
                           "SELECT n, 11, CAST(n AS VARCHAR(30)), CAST(n * 10 AS VARCHAR(30)), "
                           "1 + (n * 10) % 200 FROM seq"));
    // One credit of 100 per document, equal to the header's NETAMT and tied to it by TRANID, gives
    // the document load a posting line to find.
    db.exec(sequence(documents) +
            QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, "
                           "DRAMT, CRAMT, TRANID) SELECT '2026-05-01', 0, n, 10, 41, 0, 100, n "
                           "FROM seq"));
}

// The size is part of the name, so the two sizes do not share one. The caller owns the company,
// which lasts until the benchmark function returns; building it comes before the timed loop.
std::unique_ptr<BenchCompany> makeSalesYear(qint64 lines) {
    return withRows(openBenchCompany(year, QStringLiteral("sales%1").arg(lines)), lines,
                    addSalesYearRows);
}

// The table prefixes and voucher type 10 must match what addSalesYearRows writes, or the read
// would look elsewhere.
void EarlierPrices(benchmark::State &state) {
    auto company = makeSalesYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(earlierPrices(
            company->db, year, {QStringLiteral("QEL0008SA_"), QStringLiteral("QEL0009SA_"), 10}, 7,
            17, 0));
    labelLines(state);
}

void LoadDocument(benchmark::State &state) {
    auto company = makeSalesYear(state.range(0));
    // A document from the middle of the year: 10,000 lines make 3,333 documents, and 10,000 / 6
    // picks number 1666, which exists because BNO is the header's n as text.
    const QString number = QString::number(state.range(0) / 6);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            loadSalesDocument(company->db, year, SalesKind::Invoice, number, 10, true));
    labelLines(state);
}

void ReturnReferenceList(benchmark::State &state) {
    // Customer 17 holds invoices 16, 216, 416 and so on. The generated returns refer to multiples
    // of ten, so none of them refers to this customer's invoices.
    auto company = makeSalesYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceNumbers(company->db, year, SalesKind::Return, 17));
    labelLines(state);
}

} // namespace

// The argument arrives as state.range(0), the number of sales lines to build.
BENCHMARK(EarlierPrices)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadDocument)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ReturnReferenceList)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
