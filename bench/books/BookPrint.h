#pragma once

#include "platform/Db.h"
#include "reports/books/BookPages.h"
#include "support/BenchRun.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace tarvik::bench {

// A book window's print as the window writes it: every row of the book `makeBook()` gives, read
// again from the first, and its print row written into `table`, the work table the print template
// reads; the rows printed go in the case's label.
template <typename MakeBook>
void printBook(benchmark::State &state, const platform::Db &db,
               const reports::engine::WorkTable &table, MakeBook makeBook,
               const reports::books::PrintRow &printRow) {
    const QVariant session(qint64(1));
    qint64 printed = 0;
    const PeakMemory peak(state);
    for (auto _ : state) {
        const reports::books::PagedBook book = makeBook();
        printed = 0;
        reports::books::writeBookPrint(
            db, session, table, book.layout.cols,
            [&](const reports::engine::RowReader &onRow) {
                return reports::engine::readAllRows(*book.rows, onRow);
            },
            [&](const QStringList &cells) {
                std::optional<QVariantList> row = printRow(cells);
                printed += row ? 1 : 0;
                return row;
            });
    }
    state.SetLabel(
        QStringLiteral("%1 lines, %2 rows printed").arg(state.range(0)).arg(printed).toStdString());
}

} // namespace tarvik::bench
