// Cost of the maintenance tools that recompute every running balance row of a year: "Balance
// Updation" on an open year and "Rebuilt Files", on a SQLite company whose year holds n nominal
// lines (bench/posting's year: 2,002 accounts, 20,000 customers).
//
//   maintenance_bench                                   both tools, both sizes
//   maintenance_bench --benchmark_filter='^RebuiltFiles/1000000(/|$)'
//
// Each source is read once for every account and party, in the order of its code index.

#include "company/RebuildTools.h"
#include "core/posting/BalanceCarryForward.h"
#include "posting/YearGenerator.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;

namespace {

void BalanceUpdation(benchmark::State &state) {
    auto company = bench::makeCompany(state.range(0));
    const core::RightHolder admin = bench::benchAdministrator(*company);
    for (auto _ : state)
        core::updateBalances(admin, company->db, bench::year, std::nullopt);
    bench::labelLines(state);
}

void RebuiltFiles(benchmark::State &state) {
    auto company = bench::makeCompany(state.range(0));
    const core::RightHolder admin = bench::benchAdministrator(*company);
    for (auto _ : state)
        company::rebuildFiles(admin, company->db, bench::year, false);
    bench::labelLines(state);
}

} // namespace

BENCHMARK(BalanceUpdation)->Apply(bench::atBothSizes)->Iterations(bench::iterations(3));
BENCHMARK(RebuiltFiles)->Apply(bench::atBothSizes)->Iterations(bench::iterations(3));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
