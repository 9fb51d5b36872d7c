// Cost of the category sales report in a SQLite company whose year holds n sales lines: four
// lines an invoice, invoices spread over 100,000 customers and the year, two overlapping
// headings an invoice (lines 1-2 and 2-4, so line 2 is listed twice), 5,000 products.
//
//   salescategory_bench                                          both sizes, every selection
//   salescategory_bench --benchmark_filter=WholeYear/1000000
//
// WholeYear lists every invoice (every block, as copying or reading the whole report does);
// WholeYearFirstScreen the window's first block; OneCustomer the invoices of one customer; OneBill
// a single bill.

#include "reports/trading/SalesCategoryReport.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/ReportRead.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using reports::trading::SalesCategoryCriteria;

namespace {

const qint64 customers = bench::smokeOr<qint64>(100000, 1000);
const qint64 products = bench::smokeOr<qint64>(5000, 50);

void addYearRows(const platform::Db &db, qint64 lines) {
    db.exec(sequence(products) +
            QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) SELECT n, "
                           "'P' || n, 'Product ' || n, 'NOS' FROM seq"));
    const qint64 invoices = lines / 4;
    db.exec(sequence(invoices) +
            QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "PRTYNAME, MODE) SELECT n, 10, n, %2, 1 + n % %1, 'Customer ' || "
                           "(1 + n % %1), '1' FROM seq")
                .arg(customers)
                .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 365"))));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009SA_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, RATE, "
                           "AMT, SLNO) SELECT 1 + (n - 1) / 4, 10, 1 + (n * 7919) % %1, 'NOS', 2, "
                           "1.25, 2.5, 1 + (n - 1) % 4 FROM seq")
                .arg(products));
    db.exec(sequence(invoices) +
            QStringLiteral("INSERT INTO QELCATSA_2026 (TRANID, SACATAGORY, ROWFROM, ROWTO) SELECT "
                           "n, 'Goods', 1, 2 FROM seq UNION ALL SELECT n, 'Accessories', 2, 4 "
                           "FROM seq"));
}

// PostgreSQL's planner is told the tables' sizes, as autovacuum would have told it in a company
// in use; unanalysed, it takes the year's invoices for a few rows and sorts them all for a block.
std::unique_ptr<BenchCompany> makeYear(qint64 lines) {
    auto company = withRows(openBenchCompany(year, QStringLiteral("salescategory%1").arg(lines)),
                            lines, addYearRows);
    if (onPostgres())
        settle(company->db);
    return company;
}

void run(benchmark::State &state, const SalesCategoryCriteria &criteria) {
    auto company = makeYear(state.range(0));
    int rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const auto grid = reports::trading::SalesCatagoryReport(company->db, year, criteria);
        rows = grid.rows();
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(
        QStringLiteral("%1 lines, %2 grid rows").arg(state.range(0)).arg(rows).toStdString());
}

// The window's first screen (the first block of rows of the whole year), the whole year read as
// copy, export and print read it, and block after block as the window's grid scrolled to its end.
void readYear(benchmark::State &state, RowRead how) {
    auto company = makeYear(state.range(0));
    readRows(state, how, [&] {
        return reports::trading::salesCategoryRows(company->db, year,
                                                   {.from = year.start, .to = year.end});
    });
}
void WholeYearFirstScreen(benchmark::State &state) {
    readYear(state, RowRead::FirstBlock);
}
void WholeYearRead(benchmark::State &state) {
    readYear(state, RowRead::Whole);
}
void WholeYearScrolled(benchmark::State &state) {
    readYear(state, RowRead::BlockByBlock);
}

void WholeYear(benchmark::State &state) {
    run(state, {.from = year.start, .to = year.end});
}

void OneCustomer(benchmark::State &state) {
    run(state, {.customer = 42, .from = year.start, .to = year.end});
}

void OneBill(benchmark::State &state) {
    run(state, {.billTranId = 1234, .from = year.start, .to = year.end});
}

} // namespace

BENCHMARK(WholeYear)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(WholeYearFirstScreen)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(WholeYearRead)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(WholeYearScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(OneCustomer)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(OneBill)->Apply(atBothSizes)->Iterations(1);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
