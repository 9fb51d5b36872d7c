/*
 * Turns the books' rows into what their windows draw, by two routes. Registers and schedules are
 * built whole as a Book and copied into a ReportGrid by fill. The ledger instead gets a layout and
 * a row source, and its colours come from ledgerLook, which is asked per cell and decides by the
 * row's kind. Title and period travel beside the grid in each result.
 */
#include "reports/books/BookGrids.h"

#include "reports/books/CashBooks.h"

namespace tarvik::reports::books {

using engine::ReportGrid;
namespace colour = engine::colour;

namespace {

using bookColour::Cyan;
using bookColour::Highlight3D;
using bookColour::Light3D;
using bookColour::NearBlack;

// Expects the column count to be set already: cells beyond g.cols() are dropped, and a short row
// leaves its remaining cells untouched. Row 0 is kept for the headings, so book row i lands in
// grid row i + 1.
void fill(ReportGrid &g, const Book &book) {
    g.setRows(int(book.rows.size()) + 1);
    for (size_t i = 0; i < book.rows.size(); ++i)
        for (int c = 0; c < book.rows[i].cells.size() && c < g.cols(); ++c)
            g.setText(int(i) + 1, c, book.rows[i].cells.at(c));
    g.styleHeadingRow();
}

const QStringList LedgerHeadings{QStringLiteral("Vr.No"),    QStringLiteral("Vr.Type"),
                                 QStringLiteral("Vr.Date"),  QStringLiteral("Account Description"),
                                 QStringLiteral("Debit "),   QStringLiteral("Credit"),
                                 QStringLiteral("Narration")};
// One width per column: seven for the headings above, then eight zeros for columns that carry data
// without being shown.
const QList<double> LedgerWidths{5.5, 12, 10, 30, 12, 12, 50, 0, 0, 0, 0, 0, 0, 0, 0};

// Headings bold white on near black, openings and balances cyan, totals shaded (the party
// ledgers' totals bold).
engine::CellLook ledgerLook(const engine::ReportRow &row, int col, bool partyLedger) {
    // A cell that no case below touches keeps this default look.
    engine::CellLook look;
    // Columns 3 to 5 are the account description, debit and credit.
    const bool amounts = col >= 3 && col <= 5;
    switch (BookRowKind(row.style)) {
    case BookRowKind::Heading:
        if (col == 3) {
            look.bold = true;
            look.fore = colour::White;
            look.back = NearBlack;
        }
        break;
    case BookRowKind::Opening:
        // Description and debit are coloured even when blank, the credit only when it has text.
        if (col == 3 || col == 4 || (col == 5 && !row.cell(5).isEmpty()))
            look.back = Cyan;
        break;
    case BookRowKind::Balance:
        // On a balance row the cyan cell is the narration; the description and the amounts are
        // shaded.
        if (col == 6)
            look.back = Cyan;
        else if (amounts)
            look.back = Light3D;
        break;
    case BookRowKind::Total:
        if (amounts) {
            look.back = Highlight3D;
            look.bold = partyLedger;
        }
        break;
    case BookRowKind::PartyBalance:
        if (col == 3) {
            look.back = Cyan;
            look.bold = true;
        }
        break;
    default:
        break;
    }
    return look;
}

} // namespace

ReportGrid registerGrid(const Book &book) {
    ReportGrid g(9);
    g.setFormatString(book.format);
    g.setCols(9);
    // Five columns share the width; the last four are present in the grid but zero wide.
    g.setWidthPercents({52, 12, 12, 12, 12, 0, 0, 0, 0});
    fill(g, book);
    return g;
}

ReportGrid scheduleGrid(const Book &book) {
    ReportGrid g(9);
    g.setFormatString(book.format);
    g.setCols(9);
    g.setWidthPercents({52, 12, 12, 12, 12, 0, 0, 0, 0});
    // Runs after setCols, because it copies only as many cells as the grid has columns.
    fill(g, book);
    return g;
}

BookGrid registerReport(const platform::Db &db, const core::YearContext &year,
                        const RegisterRequest &request) {
    const Book book = buildScheduleRegister(db, year, request);
    return {registerGrid(book), book.title, book.period};
}

PagedBookGrid pagedLedgerReport(const platform::Db &db, const core::YearContext &year,
                                const LedgerRequest &request, int linesPerBlock) {
    PagedBookGrid out;
    out.title = ledgerTitle(request.mode);
    out.period = cashBookPeriod(request.from, request.to);
    // Every mode other than the exact text "General" counts as a party ledger, which here only
    // makes the totals bold.
    const bool partyLedger = request.mode != QLatin1String("General");
    // The rule is kept in the layout and called after this function has returned, so it captures
    // the flag by value.
    out.book.layout = bookLayout(LedgerColumns, ledgerFormat(), LedgerWidths,
                                 [partyLedger](const engine::ReportRow &row, int col) {
                                     return ledgerLook(row, col, partyLedger);
                                 });
    // Replaces the headings bookLayout took from the format string; the alignments it read there
    // stay, so both must list the columns in the same order.
    out.book.layout.headings = LedgerHeadings;
    out.book.rows = ledgerRows(db, year, request, linesPerBlock);
    return out;
}

BookGrid scheduleReport(const platform::Db &db, const core::YearContext &year,
                        const ScheduleRequest &request) {
    const Book book = buildSchedule(db, year, request);
    return {scheduleGrid(book), book.title, book.period};
}

} // namespace tarvik::reports::books
