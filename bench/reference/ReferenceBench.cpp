// Cost of the airline and city masters on a SQLite company of 10,000 and 1,000,000 rows: a new
// row numbered highest + 1 inside its transaction, a replace under a loaded number, and a load
// by code (the lowest-numbered row of the code).
//
//   bench_reference                                   every case at both sizes
//   bench_reference --benchmark_filter='^NewCity/1000000(/|$)'

#include "platform/Db.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/reference/Airlines.h"
#include "travel/reference/CityCodes.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

// A company whose airline and city tables hold `rows` rows each; codes repeat every 5,000 rows.
std::unique_ptr<bench::BenchCompany> makeMasters(qint64 rows) {
    auto c = bench::emptyCompany(QStringLiteral("2026"), QStringLiteral("reference%1").arg(rows));
    {
        const QString seq = bench::sequence(rows);
        platform::Transaction tx(c->db);
        c->db.exec(seq + QStringLiteral("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME, "
                                        "AIRCOUNTRY) SELECT n, 'A' || (n % 5000), 'Airline ' || "
                                        "n, 'Country' FROM seq"));
        c->db.exec(seq + QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME, "
                                        "COUNTRY) SELECT n, 'C' || (n % 5000), 'City ' || n, "
                                        "'Country' FROM seq"));
        tx.commit();
    }
    return c;
}

platform::Db &company(qint64 rows) {
    static bench::CompanyCache<bench::BenchCompany> made;
    return made.get(rows, makeMasters).db;
}

void NewAirline(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(saveAirline(db, {"ZZ", "New airline", "Nowhere"}, std::nullopt));
}

void ReplaceAirline(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(saveAirline(db, {"A7", "Renamed", "Nowhere"}, 7));
}

void LoadAirline(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(loadAirline(db, QStringLiteral("A4321")));
}

void NewCity(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    const City city{"ZZZ", "New city", "", "", "Nowhere", "", "", {}, ""};
    for (auto _ : state)
        benchmark::DoNotOptimize(saveCity(db, city, std::nullopt));
}

void LoadCity(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(loadCity(db, QStringLiteral("C4321")));
}

BENCHMARK(NewAirline)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplaceAirline)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAirline)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(NewCity)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadCity)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
