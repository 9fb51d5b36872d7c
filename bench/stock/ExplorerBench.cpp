// Cost of listing the two stock explorers' largest views, as the windows list them:
//
//   explorer_bench                                   both views, both sizes
//   explorer_bench --benchmark_filter=ProductView/100000
//
// ProductView: n products, each with its group, brand, base unit and both stock rows of the year.
// SalesView: a year of n sales lines, five to an invoice (n / 5 invoices listed), read whole;
// SalesViewFirstScreen the window's first block; SalesViewCount its count of rows.
// ProductsExplorerFirstScreen: the products explorer (FInvOthers) on a catalogue of n products, its
// first block; ProductsExplorerCount the count its label shows.

#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "trading/stock/DocumentExplorer.h"
#include "trading/stock/InventoryExplorer.h"
#include "travel/reference/TravelExplorerViews.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;

namespace {

void addProducts(const platform::Db &db, qint64 products) {
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0016 (PGRCODE, PGRROUP) SELECT n, "
                                          "'Group ' || n FROM seq"));
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004BRAND (PMBCODE, PMBRAND) SELECT n, "
                                          "'Brand ' || n FROM seq"));
    db.exec(sequence(products) +
            QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PGRCODE, PMBCODE, "
                           "PMUNIT) SELECT n, 'P' || n, 'Product ' || n, 1 + n % 50, 1 + n % 50, "
                           "'NOS' FROM seq"));
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE) SELECT PMCODE, 'NOS', "
            "1, 2.5 FROM QEL0004");
    for (const char *date : {"2026-04-01", "2027-03-31"})
        db.exec(QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) SELECT "
                               "'%1', PMCODE, 100000000, 3000000 FROM QEL0004")
                    .arg(QLatin1String(date)));
}

std::unique_ptr<BenchCompany> makeProducts(qint64 products) {
    return withRows(openBenchCompany(year, QStringLiteral("products%1").arg(products)), products,
                    addProducts);
}

void addSales(const platform::Db &db, qint64 lines) {
    db.exec(sequence(lines / 5) +
            QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, VRREF, MODE, "
                           "PRTYNAME, NETAMT) SELECT n, 10, '' || n, '2026-05-01', 'R', '1', "
                           "'Customer', 100 FROM seq"));
    db.exec(sequence(lines) + QStringLiteral("INSERT INTO QEL0009SA_2026 (TRANID, VRTYPE, SLNO, "
                                             "PMCODE) SELECT 1 + (n - 1) / 5, 10, n % 5, 1 "
                                             "FROM seq"));
}

std::unique_ptr<BenchCompany> makeSales(qint64 lines) {
    auto c =
        withRows(openBenchCompany(year, QStringLiteral("sales%1").arg(lines)), lines, addSales);
    // PostgreSQL's planner is told the tables' sizes, as in a company in use.
    if (onPostgres())
        settle(c->db);
    return c;
}

void ProductView(benchmark::State &state) {
    auto company = makeProducts(state.range(0));
    trading::stock::ListRequest r{trading::stock::ProductList, year.yearId, year.end};
    for (auto _ : state) {
        std::vector<QString> cells;
        benchmark::DoNotOptimize(trading::stock::readInventoryView(company->db, r, cells));
    }
    state.SetLabel(QStringLiteral("%1 products").arg(state.range(0)).toStdString());
}

void SalesView(benchmark::State &state) {
    auto company = makeSales(state.range(0));
    trading::stock::ListRequest r{QStringLiteral("Sales"), year.yearId, year.end};
    const PeakMemory peak(state);
    for (auto _ : state) {
        std::vector<QString> cells;
        benchmark::DoNotOptimize(trading::stock::readDocumentView(company->db, r, cells));
    }
    labelLines(state);
}

// The window's first block of the view (its first screen); the count of its rows, which the window
// reads only for a filtered view.
void SalesViewFirstScreen(benchmark::State &state) {
    auto company = makeSales(state.range(0));
    trading::stock::ListRequest r{QStringLiteral("Sales"), year.yearId, year.end};
    r.limit = 256 + 1; // the window's first block and one row to tell whether more follow
    const PeakMemory peak(state);
    for (auto _ : state) {
        std::vector<QString> cells;
        benchmark::DoNotOptimize(trading::stock::readDocumentView(company->db, r, cells));
    }
    labelLines(state);
}
void SalesViewCount(benchmark::State &state) {
    auto company = makeSales(state.range(0));
    const trading::stock::ListRequest r{QStringLiteral("Sales"), year.yearId, year.end};
    for (auto _ : state)
        benchmark::DoNotOptimize(trading::stock::countDocumentView(company->db, r));
    labelLines(state);
}

void addCatalogue(const platform::Db &db, qint64 products) {
    db.exec(sequence(products) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) "
                                                "SELECT n, 'P' || n, 'Product ' || n FROM seq"));
}

travel::reference::TravelListRequest productsRequest() {
    travel::reference::TravelListRequest r;
    r.view = travel::reference::ProductView;
    r.others = true;
    return r;
}

// The products explorer's first block: 256 rows and one to tell whether more follow.
void ProductsExplorerFirstScreen(benchmark::State &state) {
    const platform::Db &db = analysedCompany<addCatalogue>("catalogue", state.range(0));
    travel::reference::TravelListRequest r = productsRequest();
    r.limit = 256 + 1;
    const PeakMemory peak(state);
    for (auto _ : state) {
        std::vector<QString> cells;
        benchmark::DoNotOptimize(travel::reference::readTravelView(db, r, cells));
    }
    state.SetLabel(QStringLiteral("%1 products").arg(state.range(0)).toStdString());
}
void ProductsExplorerCount(benchmark::State &state) {
    const platform::Db &db = analysedCompany<addCatalogue>("catalogue", state.range(0));
    const travel::reference::TravelListRequest r = productsRequest();
    for (auto _ : state)
        benchmark::DoNotOptimize(travel::reference::countTravelView(db, r));
    state.SetLabel(QStringLiteral("%1 products").arg(state.range(0)).toStdString());
}

} // namespace

BENCHMARK(ProductView)->Apply(bench::upToAHundredThousand)->MinTime(bench::minTime(1.0));
BENCHMARK(SalesView)->Apply(bench::atBothSizes)->MinTime(bench::minTime(1.0));
BENCHMARK(SalesViewFirstScreen)->Apply(bench::atBothSizes)->MinTime(bench::minTime(1.0));
BENCHMARK(ProductsExplorerFirstScreen)->Apply(bench::atBothSizes)->MinTime(bench::minTime(1.0));
BENCHMARK(ProductsExplorerCount)->Apply(bench::atBothSizes)->MinTime(bench::minTime(1.0));
BENCHMARK(SalesViewCount)->Apply(bench::atBothSizes)->MinTime(bench::minTime(1.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
