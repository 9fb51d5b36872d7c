// Cost of moving one product's running stock row: by a save's own quantities (AddToStockRow)
// against a recount of the year's lines (RewriteStockRow), in a SQLite company whose year holds
// n stock lines, 2 % of them on the product moved.
//
//   stock_bench                                     both sizes, both ways
//   stock_bench --benchmark_filter=AddToStockRow/1000000
//
// The lines are half sales and half purchases over 50 products, each counted in one unit.

#include "core/posting/StockQuantities.h"
#include "support/BenchCompany.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::bench;
using platform::Quantity;

namespace {

const YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31), QDate()};
constexpr qint64 product = 1;

std::unique_ptr<BenchCompany> makeStockYear(qint64 lines) {
    auto c = openBenchCompany(year, QStringLiteral("stock%1").arg(lines));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                          "PMUNIT) SELECT n, 'P' || n, 'Product ' || n, 'NOS' "
                                          "FROM seq"));
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) SELECT PMCODE, 'NOS', "
            "1, 100 FROM QEL0004");
    for (const char *date : {"2026-04-01", "2027-03-31"})
        db.exec(QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) SELECT "
                               "'%1', PMCODE, 100, 0 FROM QEL0004")
                    .arg(QLatin1String(date)));
    // Line n is on product 1 when n % 50 = 0 (2 %), else spread over products 2 to 50.
    const QString productOf =
        QStringLiteral("CASE WHEN n % 50 = 0 THEN 1 ELSE 2 + (n * 7919) % 49 END");
    for (const char *table : {"QEL0009SA_2026", "QEL0009PU_2026"})
        db.exec(sequence(lines / 2) +
                QStringLiteral("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY) SELECT "
                               "n / 3, %2, 'NOS', 1.5 FROM seq")
                    .arg(QLatin1String(table), productOf));
    tx.commit();
    return c;
}

void AddToStockRow(benchmark::State &state) {
    auto company = makeStockYear(state.range(0));
    for (auto _ : state) {
        platform::Transaction tx(company->db);
        core::AddToStockRow(company->db, year, product, Quantity(), Quantity::fromWhole(2));
        tx.commit();
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

void RewriteStockRow(benchmark::State &state) {
    auto company = makeStockYear(state.range(0));
    for (auto _ : state) {
        platform::Transaction tx(company->db);
        core::RewriteStockRow(company->db, year, product);
        tx.commit();
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

} // namespace

BENCHMARK(AddToStockRow)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(RewriteStockRow)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
