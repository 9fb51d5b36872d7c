// Cost of the final accounts' builds over a SQLite year of n nominal lines on 2,000 accounts:
// the trial balance work table (plain at the year end and mid-year, "P&L" for all profit centres
// and for one), the trial balance window's two fills (condensed and detailed, at the year end) and
// the month-wise profit and loss in both views (every account of the chart in one of its groups).
//
//   final_bench                                    every case at both sizes
//   final_bench --benchmark_filter='/1000000(/|$)'

#include "YearGenerator.h"
#include "reports/final/BalanceSheet.h"
#include "reports/final/MonthWiseProfitLoss.h"
#include "reports/final/ProfitLossAccount.h"
#include "reports/final/TrialBalanceGrid.h"
#include "reports/final/TrialBalanceWork.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports::final;
using tarvik::reports::engine::ReportGrid;

namespace {

// One company per size, made once for every case.
CompanyCache<Company> companies;

const platform::Db &companyOf(qint64 lines) {
    return companies.get(lines, makeCompany).db;
}

void run(benchmark::State &state, const core::YearContext &y, const TrialBuild &build) {
    const platform::Db &db = companyOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateTrialBalance(db, y, build, 1));
    labelLines(state);
}

void PlainYearEnd(benchmark::State &state) {
    run(state, year, {});
}

void PlainMidYear(benchmark::State &state) {
    core::YearContext y = year;
    y.reportTo = QDate(2026, 10, 15);
    run(state, y, {});
}

void ProfitAndLoss(benchmark::State &state) {
    run(state, year, {ProfitAndLossMode, year.start, year.end, {}});
}

// The yardstick of the builds from the lines: a plain GROUP BY over the same lines, summed as
// the database keeps them (not exact to the cent on SQLite).
void PlainGroupBy(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(db.rows(QStringLiteral("SELECT NACCODE, SUM(DRAMT), SUM(CRAMT) "
                                                        "FROM QEL0013_2026 GROUP BY NACCODE")));
    labelLines(state);
}

void ProfitAndLossOneCentre(benchmark::State &state) {
    run(state, year, {ProfitAndLossMode, year.start, year.end, QStringLiteral("PC3")});
}

void fill(benchmark::State &state, bool condensed) {
    const platform::Db &db = companyOf(state.range(0));
    for (auto _ : state) {
        ReportGrid grid = emptyTrialGrid();
        benchmark::DoNotOptimize(FillTrialGrid(db, {year.end, condensed, false}, grid));
    }
    labelLines(state);
}

void FillCondensed(benchmark::State &state) {
    fill(state, true);
}

void FillDetailed(benchmark::State &state) {
    fill(state, false);
}

// The hub's "P&L" OK and the two statements over its rows, in one view.
void statements(benchmark::State &state, bool condensed) {
    const platform::Db &db = companyOf(state.range(0));
    const StatementSource source = StatementSource::workTrial(1, ProfitAndLossMode);
    for (auto _ : state) {
        UpdateTrialBalance(db, year, {ProfitAndLossMode, year.start, year.end, {}}, 1);
        ReportGrid grid = emptyStatementGrid(5000, ProfitLossPercents);
        ReportGrid totals = emptyStatementTotals(ProfitLossPercents);
        benchmark::DoNotOptimize(
            BuildProfitLoss(db, {source, condensed, year.start, year.end, {}, {}}, grid, totals));
        benchmark::DoNotOptimize(
            BuildBalanceSheet(db, {source, condensed, {}}, std::nullopt, grid, totals));
    }
    labelLines(state);
}

void StatementsCondensed(benchmark::State &state) {
    statements(state, true);
}

void StatementsDetailed(benchmark::State &state) {
    statements(state, false);
}

void BalanceSheetOpening(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    for (auto _ : state) {
        const auto result = RefreshBalanceSheetRows(db, year, 2);
        ReportGrid grid = emptyStatementGrid(5000, BalanceSheetPercents);
        ReportGrid totals = emptyStatementTotals(BalanceSheetPercents);
        benchmark::DoNotOptimize(BuildBalanceSheet(
            db, {StatementSource::workTrial(2, QString()), true, {}}, result, grid, totals));
    }
    labelLines(state);
}

// The month-wise profit and loss: one grouped statement and the twelve months' arithmetic.
void monthWise(benchmark::State &state, bool condensed) {
    const platform::Db &db = companyOf(state.range(0));
    for (auto _ : state) {
        MonthWiseBuild b =
            condensed ? BuildMonthWiseSummary(db, year) : BuildMonthWiseDetails(db, year);
        benchmark::DoNotOptimize(b.printRows);
    }
    labelLines(state);
}

void MonthWiseCondensed(benchmark::State &state) {
    monthWise(state, true);
}

void MonthWiseDetailed(benchmark::State &state) {
    monthWise(state, false);
}

} // namespace

BENCHMARK(PlainYearEnd)->Apply(bench::atBothSizes);
BENCHMARK(PlainMidYear)->Apply(bench::atBothSizes);
BENCHMARK(ProfitAndLoss)->Apply(bench::atBothSizes);
BENCHMARK(PlainGroupBy)->Apply(bench::atBothSizes);
BENCHMARK(ProfitAndLossOneCentre)->Apply(bench::atBothSizes);
BENCHMARK(FillCondensed)->Apply(bench::atBothSizes);
BENCHMARK(FillDetailed)->Apply(bench::atBothSizes);
BENCHMARK(StatementsCondensed)->Apply(bench::atBothSizes);
BENCHMARK(StatementsDetailed)->Apply(bench::atBothSizes);
BENCHMARK(BalanceSheetOpening)->Apply(bench::atBothSizes);
BENCHMARK(MonthWiseCondensed)->Apply(bench::atBothSizes);
BENCHMARK(MonthWiseDetailed)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
