// Cost of the month-wise profit and loss over a SQLite year of n nominal lines on 2,000 accounts
// spread over the seven profit and loss groups: the condensed and the detailed view, each one
// grouped statement and the arithmetic of the twelve months.
//
//   monthwise_bench                                both views at both sizes
//   monthwise_bench --benchmark_filter=/1000000

#include "YearGenerator.h"
#include "reports/final/MonthWiseProfitLoss.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <map>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports::final;

namespace {

std::map<qint64, std::unique_ptr<Company>> companies;

const platform::Db &companyOf(qint64 lines) {
    auto &c = companies[lines];
    if (!c) {
        c = makeCompany(lines);
        c->db.exec("UPDATE QEL0011 SET ACGRPCODE = CASE NACCODE % 7 WHEN 0 THEN 13 WHEN 1 THEN 14 "
                   "WHEN 2 THEN 10 WHEN 3 THEN 11 WHEN 4 THEN 15 WHEN 5 THEN 12 ELSE 3 END "
                   "WHERE NACCODE >= 100");
        c->db.exec("ANALYZE");
    }
    return c->db;
}

void view(benchmark::State &state, bool condensed) {
    const platform::Db &db = companyOf(state.range(0));
    for (auto _ : state) {
        MonthWiseBuild b =
            condensed ? BuildMonthWiseSummary(db, year) : BuildMonthWiseDetails(db, year);
        benchmark::DoNotOptimize(b.printRows);
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

void MonthWiseCondensed(benchmark::State &state) {
    view(state, true);
}

void MonthWiseDetailed(benchmark::State &state) {
    view(state, false);
}

} // namespace

BENCHMARK(MonthWiseCondensed)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthWiseDetailed)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    companies.clear();
    benchmark::Shutdown();
    return 0;
}
