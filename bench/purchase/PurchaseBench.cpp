// Cost of the purchase window's reads in a SQLite company whose year holds n purchase lines (three
// an invoice, 50 products, 200 suppliers) and n / 3 purchase orders: the last purchases of one
// product from one supplier (F12) and a supplier's open orders (the order list filled when the
// supplier changes).
//
//   purchase_bench                                     both sizes, every read
//   purchase_bench --benchmark_filter='^OpenOrders/1000000(/|$)'

#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "trading/common/EarlierPrices.h"
#include "trading/purchase/PurchaseQueries.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;

namespace {

void addPurchaseYearRows(const platform::Db &db, qint64 lines) {
    const qint64 documents = lines / 3;
    db.exec(sequence(documents) +
            QStringLiteral("INSERT INTO QEL0008PU_2026 (TRANID, VRTYPE, BNO, BDATE, BSLNO, "
                           "PRTYCODE, MODE, NETAMT) SELECT n, 12, 'B' || n, '2026-05-01', n, "
                           "1 + n % 200, '1', 100 FROM seq"));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009PU_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, TAXNO, SLNO) SELECT 1 + n / 3, 12, 1 + (n * 7919) % 50, "
                           "'NOS', 1, 10, 10, 1, 1 + n % 3 FROM seq"));
    // Every second order is taken by an invoice, every tenth dropped by a cancellation.
    db.exec(sequence(documents) +
            QStringLiteral("INSERT INTO QEL0008PO_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "POSTED, STATUS, PID) SELECT n, 15, CAST(n AS VARCHAR(30)), "
                           "'2026-05-01', 1 + n % 200, n % 2, CASE WHEN n % 10 = 0 THEN 'D' "
                           "ELSE 'GR' END, '' FROM seq"));
}

std::unique_ptr<BenchCompany> makePurchaseYear(qint64 lines) {
    return withRows(openBenchCompany(year, QStringLiteral("purchase%1").arg(lines)), lines,
                    addPurchaseYearRows);
}

void LastPurchases(benchmark::State &state) {
    auto company = makePurchaseYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(trading::common::earlierPrices(
            company->db, year, {QStringLiteral("QEL0008PU_"), QStringLiteral("QEL0009PU_"), 12}, 7,
            17, 0));
    labelLines(state);
}

void OpenOrders(benchmark::State &state) {
    auto company = makePurchaseYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            trading::purchase::openOrderNumbers(company->db, year, 17, QString()));
    labelLines(state);
}

} // namespace

BENCHMARK(LastPurchases)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenOrders)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
