#pragma once

#include "reports/engine/PreviewPages.h"
#include "reports/engine/ReportRunner.h"
#include "reports/engine/TemplatePrint.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

// Template prints as the report control runs them, over the benchmarks' year:
//
//   previewCase(state, db, [](const platform::Db &) { return myPrint(); });   // first page
//
// (TARVIK_REPORT_TEMPLATES names the templates' folder.)
namespace tarvik::bench {

// What the report control hands the engine for a print: its parameters, formula or statement.
inline reports::engine::ReportInput templateInput(const reports::engine::TemplatePrint &p) {
    reports::engine::ReportInput input;
    input.parameterFields = p.parameterFields;
    input.selectionFormula = p.selectionFormula;
    input.sqlQuery = p.statement;
    input.yearId = year.yearId;
    return input;
}

// The preview of a print: each iteration makes the print (`build`, as the window does when the
// print is asked for) and lays it out as far as the preview's first page, or on to its last page
// keeping only the last few; the pages laid out go in the label, the peak in the figures.
inline void
previewCase(benchmark::State &state, const platform::Db &db,
            const std::function<reports::engine::TemplatePrint(const platform::Db &)> &build,
            bool toTheEnd = false) {
    size_t laidOut = 0;
    const PeakMemory peak(state);
    for (auto _ : state) {
        const reports::engine::TemplatePrint p = build(db);
        reports::engine::PreviewPages pages(reports::engine::ReportStream(
            db, QStringLiteral(TARVIK_REPORT_TEMPLATES), p.fileName, templateInput(p)));
        pages.layOutTo(0);
        if (toTheEnd)
            pages.layOutToEnd();
        laidOut = pages.pagesLaidOut();
        benchmark::DoNotOptimize(pages.page(0));
    }
    state.SetLabel(QStringLiteral("%1 lines, %2 pages laid out")
                       .arg(state.range(0))
                       .arg(laidOut)
                       .toStdString());
}

} // namespace tarvik::bench
