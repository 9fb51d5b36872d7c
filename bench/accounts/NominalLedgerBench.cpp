// Cost of the nominal ledger's reads on a SQLite company whose year holds n lines on 2,000
// accounts (posting/YearGenerator.h): the account list's one grouped statement over the whole
// chart, and the activity summary of one account.
//
//   bench_accounts --benchmark_filter='^(GroupedAccountList|ActivitySummary)(/|$)'

#include "accounts/masters/AccountActivity.h"
#include "accounts/masters/GroupedAccounts.h"
#include "posting/YearGenerator.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace tarvik;

namespace {

const platform::Db &yearOf(qint64 lines) {
    static bench::CompanyCache<bench::Company> made;
    return made.get(lines, bench::makeCompany).db;
}

void GroupedAccountList(benchmark::State &state) {
    const platform::Db &db = yearOf(state.range(0));
    size_t rows = 0;
    for (auto _ : state)
        rows = accounts::masters::readGroupedAccounts(db, bench::year).size();
    state.SetLabel("rows: " + std::to_string(rows));
}

void ActivitySummary(benchmark::State &state) {
    const platform::Db &db = yearOf(state.range(0));
    qint64 lines = 0;
    for (auto _ : state) {
        const auto s = accounts::masters::readActivitySummary(
            db, bench::year, accounts::masters::ActivityKind::Nominal, 1101, true);
        lines = s.rows.empty() ? 0 : s.rows.front().count;
    }
    state.SetLabel("account lines: " + std::to_string(lines));
}

} // namespace

BENCHMARK(GroupedAccountList)->Apply(bench::atBothSizes);
BENCHMARK(ActivitySummary)->Apply(bench::atBothSizes);
