// Cost of the airline and city masters on a SQLite company of 10,000 and 1,000,000 rows: a new
// row numbered highest + 1 inside its transaction, a replace under a loaded number, and a load
// by code (the lowest-numbered row of the code).
//
//   bench_reference                                   every case at both sizes
//   bench_reference --benchmark_filter='^NewCity/1000000(/|$)'

#include "platform/Db.h"
#include "platform/Schema.h"
#include "travel/reference/Airlines.h"
#include "travel/reference/CityCodes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

struct Company {
    QTemporaryDir dir;
    platform::Db db;
};

// A company whose airline and city tables hold `rows` rows each; codes repeat every 5,000 rows.
platform::Db &company(qint64 rows) {
    static std::map<qint64, std::unique_ptr<Company>> made;
    auto &c = made[rows];
    if (!c) {
        c = std::make_unique<Company>();
        c->db = platform::Db::openSqlite(c->dir.filePath(QStringLiteral("bench.db")),
                                         QStringLiteral("reference%1").arg(rows));
        platform::schema::createCompanyDatabase(c->db, QStringLiteral("2026"));
        const QString seq = QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT "
                                           "n + 1 FROM seq WHERE n < %1) ")
                                .arg(rows);
        platform::Transaction tx(c->db);
        c->db.exec(seq + QStringLiteral("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME, "
                                        "AIRCOUNTRY) SELECT n, 'A' || (n % 5000), 'Airline ' || "
                                        "n, 'Country' FROM seq"));
        c->db.exec(seq + QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME, "
                                        "COUNTRY) SELECT n, 'C' || (n % 5000), 'City ' || n, "
                                        "'Country' FROM seq"));
        tx.commit();
    }
    return c->db;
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

BENCHMARK(NewAirline)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplaceAirline)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAirline)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewCity)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadCity)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
