// A 10,000-row report with a group, group and page totals and page numbers, rendered to PDF;
// and what the text cache saves in the families a machine has.
#include "platform/Db.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"
#include "reports/engine/TextRuns.h"
#include "support/BenchRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iterator>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

// Times two things: the whole path from stored rows to a PDF file, and how often text is shaped
// when the same lines are drawn twice. The first case writes this template and a SQLite table into
// a temporary folder, then renders and writes the PDF in the timed loop. The second needs no
// database and paints straight onto an image through TextRuns, once per font family. Both keep
// their last iteration's figures in variables outside the loop and report them as counters.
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
    // Declared before the database, so it is destroyed after it and the folder goes last.
    QTemporaryDir dir;
    {
        // The inner scope closes the file, which flushes the template to disk before render reads
        // it by name.
        QFile f(dir.filePath("Bench.rpt"));
        f.open(QIODevice::WriteOnly);
        f.write(templateJson);
    }
    platform::Db db = platform::Db::openSqlite(dir.filePath("bench.db"), "bench");
    db.exec("CREATE TABLE RptSale (SALENO INTEGER, PARTY VARCHAR(40), SALEDATE DATE, AMOUNT "
            "NUMERIC(19,4), NOTE VARCHAR(60))");
    {
        // One transaction for all the rows; otherwise SQLite would commit each of the 10,000
        // inserts on its own. The party number is i / 100 padded to three digits, so sale 250
        // belongs to "Party 002". It never falls as SALENO rises, so the template's sort by SALENO
        // keeps each party's rows together: 101 parties, the first with 99 rows and the last with
        // one.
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
        // The report dies with the iteration, so its page count is carried out here.
        pages = report.pages.size();
    }
    state.counters["pages"] = double(pages);
    // Each iteration writes to the same path, so this is the size of the last PDF.
    state.counters["pdfBytes"] = double(QFile(dir.filePath("bench.pdf")).size());
}
BENCHMARK(reportToPdf)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

// How many of a print's lines the text cache shapes, in families a machine may have besides the
// templates' own: a report's texts drawn twice, "shapedFirst" the lines shaped the first time,
// "shapedAgain" the second. A family the machine lacks draws nothing.
const char *const families[] = {"DejaVu Sans", "DejaVu Serif",   "Liberation Sans",
                                "Nimbus Sans", "C059",           "Noto Sans",
                                "Noto Serif",  "Liberation Mono"};

void textRunsSaving(benchmark::State &state) {
    const QString family = QString::fromLatin1(families[state.range(0)]);
    if (!QFontDatabase::hasFamily(family)) {
        state.SetLabel(family.toStdString() + " (not installed)");
        // The library expects the loop to be run to its end, even in a case with nothing to
        // measure.
        for (auto _ : state) {
        }
        return;
    }
    state.SetLabel(family.toStdString());
    // Four texts for each i, 600 in all. Tickets, dates and amounts are all different, but i / 40
    // gives only four party texts, so some lines repeat even within the first pass.
    QStringList texts;
    for (int i = 1; i <= 150; ++i)
        texts << QStringLiteral("Ticket %1 London - Paris").arg(i)
              << QDate(2006, 4, 1).addDays(i).toString(QStringLiteral("dd/MMM/yyyy"))
              << QString::number(i * 12.75, 'f', 2)
              << QStringLiteral("Party %1 Office Staff Travel").arg(i / 40);
    FontSpec fonts[2];
    fonts[0].family = fonts[1].family = family;
    fonts[1].bold = true;
    QImage page(2000, 400, QImage::Format_RGB32);
    page.setDotsPerMeterX(23622); // 600 dots to the inch, as a PDF is written
    page.setDotsPerMeterY(23622);
    size_t first = 0;
    size_t again = 0;
    for (auto _ : state) {
        // New in each iteration, so the first pass starts with nothing shaped, and shared by both
        // passes, so the second can reuse what the first left.
        TextRuns runs;
        QPainter painter(&page);
        painter.setPen(Qt::black);
        for (size_t *shaped : {&first, &again}) {
            // The count runs on over both passes, so each pass reports only its own increase.
            const size_t before = runs.linesShaped();
            // Every seventh text is bold. Since the texts come in fours, i % 4 == 2 picks the
            // amounts and sets them to the right: index 2 is "12.75".
            for (qsizetype i = 0; i < texts.size(); ++i)
                runs.draw(painter, fonts[i % 7 == 0 ? 1 : 0], QRectF(20, 20, 1800, 120),
                          Qt::AlignTop | Qt::TextSingleLine |
                              (i % 4 == 2 ? Qt::AlignRight : Qt::AlignLeft),
                          texts[i]);
            *shaped = runs.linesShaped() - before;
        }
    }
    state.counters["shapedFirst"] = double(first);
    state.counters["shapedAgain"] = double(again);
}
// One case per entry of families, the argument being its index, so a family added to the array
// gets its case without a change here.
BENCHMARK(textRunsSaving)
    ->DenseRange(0, int(std::size(families)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// Font lookup and text painting need a Qt GUI application object, hence QApplication.
int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
