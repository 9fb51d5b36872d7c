#pragma once

#include "reports/engine/PagedReportModel.h"
#include "support/BenchRun.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <memory>

// The ways a paged report's rows are read, counted: its first block (the window's first screen),
// every row as copy, export and print read them (readAllRows), and block after block as the
// window's grid reads them when scrolled to its end.
//
//   readRows(state, RowRead::Whole, [&] { return myReportRows(db, ...); });
namespace tarvik::bench {

enum class RowRead { FirstBlock, Whole, BlockByBlock };

inline qint64 readWholeCounting(reports::engine::ReportRowSource &source) {
    qint64 rows = 0;
    reports::engine::readAllRows(source, [&](const reports::engine::ReportRow &) {
        ++rows;
        return true;
    });
    return rows;
}

// The window's own model fetching block after block as its grid does when scrolled to the end,
// keeping the last blocks it read.
inline qint64 readBlockByBlock(std::shared_ptr<reports::engine::ReportRowSource> source) {
    reports::engine::PagedReportModel model;
    model.setSource({}, std::move(source));
    while (model.canFetchMore())
        model.fetchMore();
    return qint64(model.rows() - 1);
}

// One case whose size is its first argument, in lines: `makeSource()` gives a fresh source each
// iteration; the peak memory and the rows read go in the case's figures.
template <typename MakeSource>
void readRows(benchmark::State &state, RowRead how, MakeSource &&makeSource) {
    qint64 rows = 0;
    const PeakMemory peak(state);
    for (auto _ : state) {
        auto source = makeSource();
        rows = how == RowRead::FirstBlock ? qint64(source->read({}).rows.size())
               : how == RowRead::Whole    ? readWholeCounting(*source)
                                          : readBlockByBlock(std::move(source));
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(
        QStringLiteral("%1 lines, %2 rows %3")
            .arg(state.range(0))
            .arg(rows)
            .arg(how == RowRead::FirstBlock ? QStringLiteral("shown") : QStringLiteral("read"))
            .toStdString());
}

} // namespace tarvik::bench
