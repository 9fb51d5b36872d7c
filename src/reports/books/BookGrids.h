#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/books/BookPages.h"
#include "reports/books/BookRows.h"
#include "reports/books/Ledgers.h"
#include "reports/books/Schedules.h"
#include "reports/engine/ReportGrid.h"

namespace tarvik::reports::books {

// The book grids as their windows show them: headings, alignments and width percentages.
engine::ReportGrid registerGrid(const Book &book);
engine::ReportGrid scheduleGrid(const Book &book);

// The builders: arguments in, the window's grid out (with the book's title and period).
struct BookGrid {
    engine::ReportGrid grid;
    QString title;
    QString period;
};
BookGrid registerReport(const platform::Db &db, const core::YearContext &year,
                        const RegisterRequest &request);
BookGrid scheduleReport(const platform::Db &db, const core::YearContext &year,
                        const ScheduleRequest &request);

// The ledger as its window shows it, read as the grid scrolls (ledgerRows): headings bold white
// on near black, openings and balances cyan, totals shaded (the party ledgers' totals bold).
struct PagedBookGrid {
    PagedBook book;
    QString title;
    QString period;
};
PagedBookGrid pagedLedgerReport(const platform::Db &db, const core::YearContext &year,
                                const LedgerRequest &request,
                                int linesPerBlock = LedgerLinesPerBlock);

// The texts of one grid row, or of rows 1 .. last, for the print and the drill-down: of a whole
// grid or of the model a window shows.
template <typename Grid> QStringList gridRowTexts(const Grid &grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.cols(); ++c)
        cells << grid.text(row, c);
    return cells;
}
template <typename Grid> std::vector<QStringList> gridRowTexts(const Grid &grid) {
    std::vector<QStringList> rows;
    for (int r = 1; r < grid.rows(); ++r)
        rows.push_back(gridRowTexts(grid, r));
    return rows;
}

} // namespace tarvik::reports::books
