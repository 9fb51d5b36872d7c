// A 10,000-row report with a group, group and page totals and page numbers, rendered to PDF.
#include "platform/Db.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"
#include "support/BenchRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

const char *const templateJson = R"({
  "format": "tarvik-report", "version": 1, "title": "Bench",
  "data": {"tables": [{"name": "RptSale", "columns": "*"}]},
  "sort": [{"field": "RptSale.SALENO"}],
  "groups": [{"field": "RptSale.PARTY",
    "header": {"height": 6, "elements": [
      {"type": "field", "x": 0, "y": 0, "width": 80, "height": 5, "field": "RptSale.PARTY", "font": {"bold": true}}]},
    "footer": {"height": 6, "elements": [
      {"type": "line", "x": 120, "y": 0, "x2": 190, "y2": 0},
      {"type": "field", "x": 150, "y": 0.5, "width": 40, "height": 5, "total": "PartyAmount", "format": "#,##0.00", "align": "right"}]}}],
  "totals": [
    {"name": "PartyAmount", "field": "RptSale.AMOUNT", "reset": "group", "group": 0},
    {"name": "PageAmount", "field": "RptSale.AMOUNT", "reset": "page"}],
  "bands": {
    "pageHeader": {"height": 8, "elements": [
      {"type": "text", "x": 0, "y": 0, "width": 100, "height": 6, "text": "Sales", "font": {"size": 12}}]},
    "detail": {"height": 5, "elements": [
      {"type": "field", "x": 0, "y": 0, "width": 20, "height": 5, "field": "RptSale.SALENO"},
      {"type": "field", "x": 20, "y": 0, "width": 30, "height": 5, "field": "RptSale.SALEDATE", "format": "dd/MMM/yyyy"},
      {"type": "field", "x": 50, "y": 0, "width": 90, "height": 5, "field": "RptSale.NOTE"},
      {"type": "field", "x": 150, "y": 0, "width": 40, "height": 5, "field": "RptSale.AMOUNT", "format": "#,##0.00", "align": "right"}]},
    "pageFooter": {"height": 6, "elements": [
      {"type": "field", "x": 0, "y": 0, "width": 40, "height": 5, "total": "PageAmount"},
      {"type": "field", "x": 140, "y": 0, "width": 50, "height": 5, "special": "pageNofM", "align": "right"}]}
  }
})";

void reportToPdf(benchmark::State &state) {
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("Bench.rpt"));
        f.open(QIODevice::WriteOnly);
        f.write(templateJson);
    }
    platform::Db db = platform::Db::openSqlite(dir.filePath("bench.db"), "bench");
    db.exec("CREATE TABLE RptSale (SALENO INTEGER, PARTY VARCHAR(40), SALEDATE DATE, AMOUNT "
            "NUMERIC(19,4), NOTE VARCHAR(60))");
    {
        platform::Transaction tx(db);
        for (int i = 1; i <= 10000; ++i)
            db.exec("INSERT INTO RptSale VALUES (?, ?, ?, ?, ?)",
                    {i, QStringLiteral("Party %1").arg(i / 100, 3, 10, QLatin1Char('0')),
                     QDate(2006, 4, 1).addDays(i % 365), QString::number(i * 1.25, 'f', 2),
                     QStringLiteral("Ticket %1 London - Paris").arg(i)});
        tx.commit();
    }
    size_t pages = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const RenderedReport report = ReportRunner::render(db, dir.path(), "Bench.rpt", {});
        ReportRenderer::writePdf(report, dir.filePath("bench.pdf"));
        pages = report.pages.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["pdfBytes"] = double(QFile(dir.filePath("bench.pdf")).size());
}
BENCHMARK(reportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
