// Cost of the purchase order reports over a SQLite year of n order lines, five to an order, the
// orders spread over the year and 2,000 suppliers, 500 products: the whole year's summary and
// one month in detail, each the template's one statement with the formula as its WHERE clause,
// fetched and laid out into pages; and the year's summary as far as the preview's first page.
//
//   inventory_bench                                  every case at both sizes
//   inventory_bench --benchmark_filter='/1000000(/|$)'

#include "reports/engine/ReportData.h"
#include "reports/engine/ReportRunner.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/trading/PurchaseOrderReport.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/TemplatePreview.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports;

namespace {

void addYearRows(const platform::Db &db, qint64 lines) {
    const qint64 orders = lines / 5;
    db.exec(sequence(orders) +
            QStringLiteral("INSERT INTO QEL0008PO_2026 (TRANID, BNO, PRTYCODE, PRTYNAME, BDATE, "
                           "NETAMT, POSTEDYN, STATUS) SELECT n, 'PO' || n, 1 + n % 2000, "
                           "'Supplier ' || (1 + n % 2000), "
                           "%1, 52.5, CASE WHEN n % 4 = 0 THEN '' ELSE 'Y' END, "
                           "CASE WHEN n % 50 = 0 THEN 4 ELSE 0 END FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009PO_2026 (TRANID, VRTYPE, PMCODE, SLNO, QTY, RATE, "
                           "AMT, DESCRIPTION) SELECT (n + 4) / 5, 15, 1 + n % 500, 1 + n % 5, 1, "
                           "10.5, 10.5, 'Product ' || (1 + n % 500) FROM seq"));
}

const platform::Db &companyOf(qint64 lines) {
    return analysedCompany<addYearRows>("po", lines);
}

void run(benchmark::State &state, const trading::PurchaseOrderChoice &choice) {
    const platform::Db &db = companyOf(state.range(0));
    const engine::TemplatePrint p = trading::purchaseOrderPrint(choice);
    const engine::ReportInput input = templateInput(p);
    size_t rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const engine::RenderedReport r = engine::ReportRunner::render(
            db, QStringLiteral(TARVIK_REPORT_TEMPLATES), p.fileName, input);
        rows = r.rowCount;
        benchmark::DoNotOptimize(r.pages.size());
    }
    state.SetLabel(
        QStringLiteral("%1 lines, %2 rows printed").arg(state.range(0)).arg(rows).toStdString());
}

// The preview's first page: the print laid out as far as the preview goes before it shows.
void firstPage(benchmark::State &state, const trading::PurchaseOrderChoice &choice) {
    previewCase(state, companyOf(state.range(0)),
                [&](const platform::Db &) { return trading::purchaseOrderPrint(choice); });
}

trading::PurchaseOrderChoice wholeYearSummary() {
    trading::PurchaseOrderChoice c;
    c.yearId = year.yearId;
    c.summary = true;
    c.from = year.start;
    c.to = year.end;
    return c;
}

void WholeYearSummary(benchmark::State &state) {
    run(state, wholeYearSummary());
}

void WholeYearSummaryFirstPage(benchmark::State &state) {
    firstPage(state, wholeYearSummary());
}

// One month of posted orders of products 1 to 100, in detail.
void OneMonthDetails(benchmark::State &state) {
    trading::PurchaseOrderChoice c;
    c.yearId = year.yearId;
    c.from = QDate(2026, 6, 1);
    c.to = QDate(2026, 6, 30);
    c.productFrom = {QStringLiteral("Product 1"), 1};
    c.productTo = {QStringLiteral("Product 100"), 100};
    c.status = trading::PostingStatus::Posted;
    run(state, c);
}

} // namespace

BENCHMARK(WholeYearSummary)->Apply(bench::atBothSizes);
BENCHMARK(WholeYearSummaryFirstPage)->Apply(bench::atBothSizes);
BENCHMARK(OneMonthDetails)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
