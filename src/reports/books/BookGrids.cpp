#include "reports/books/BookGrids.h"

namespace tarvik::reports::books {

using engine::ReportGrid;
namespace colour = engine::colour;

namespace {

using bookColour::Cyan;
using bookColour::Highlight3D;
using bookColour::Light3D;
using bookColour::NearBlack;

void fill(ReportGrid &g, const Book &book) {
    g.setRows(int(book.rows.size()) + 1);
    for (size_t i = 0; i < book.rows.size(); ++i)
        for (int c = 0; c < book.rows[i].cells.size() && c < g.cols(); ++c)
            g.setText(int(i) + 1, c, book.rows[i].cells.at(c));
    g.styleHeadingRow();
}

} // namespace

ReportGrid ledgerGrid(const Book &book, bool partyLedger) {
    ReportGrid g(LedgerColumns);
    g.setFormatString(book.format);
    g.setCols(LedgerColumns);
    g.setHeadings({QStringLiteral("Vr.No"), QStringLiteral("Vr.Type"), QStringLiteral("Vr.Date"),
                   QStringLiteral("Account Description"), QStringLiteral("Debit "),
                   QStringLiteral("Credit"), QStringLiteral("Narration")});
    g.setWidthPercents({5.5, 12, 10, 30, 12, 12, 50, 0, 0, 0, 0, 0, 0, 0, 0});
    fill(g, book);
    for (size_t i = 0; i < book.rows.size(); ++i) {
        const int r = int(i) + 1;
        switch (book.rows[i].kind) {
        case BookRowKind::Heading:
            g.setBold(r, 3);
            g.setFore(r, 3, colour::White);
            g.setBack(r, 3, NearBlack);
            break;
        case BookRowKind::Opening:
            g.setBack(r, 3, Cyan);
            g.setBack(r, 4, Cyan);
            if (!book.rows[i].cells.value(5).isEmpty())
                g.setBack(r, 5, Cyan);
            break;
        case BookRowKind::Balance:
            g.setBack(r, 6, Cyan);
            g.setRowBack(r, 3, 5, Light3D);
            break;
        case BookRowKind::Total:
            g.setRowBack(r, 3, 5, Highlight3D);
            if (partyLedger)
                for (int c = 3; c <= 5; ++c)
                    g.setBold(r, c);
            break;
        case BookRowKind::PartyBalance:
            g.setBack(r, 3, Cyan);
            g.setBold(r, 3);
            break;
        default:
            break;
        }
    }
    return g;
}

ReportGrid registerGrid(const Book &book) {
    ReportGrid g(9);
    g.setFormatString(book.format);
    g.setCols(9);
    g.setWidthPercents({52, 12, 12, 12, 12, 0, 0, 0, 0});
    fill(g, book);
    return g;
}

ReportGrid scheduleGrid(const Book &book) {
    ReportGrid g(9);
    g.setFormatString(book.format);
    g.setCols(9);
    g.setWidthPercents({52, 12, 12, 12, 12, 0, 0, 0, 0});
    fill(g, book);
    return g;
}

BookGrid ledgerReport(const platform::Db &db, const core::YearContext &year,
                      const LedgerRequest &request) {
    const Book book = buildLedger(db, year, request);
    return {ledgerGrid(book, request.mode != QLatin1String("General")), book.title, book.period};
}

BookGrid registerReport(const platform::Db &db, const core::YearContext &year,
                        const RegisterRequest &request) {
    const Book book = buildScheduleRegister(db, year, request);
    return {registerGrid(book), book.title, book.period};
}

BookGrid scheduleReport(const platform::Db &db, const core::YearContext &year,
                        const ScheduleRequest &request) {
    const Book book = buildSchedule(db, year, request);
    return {scheduleGrid(book), book.title, book.period};
}

} // namespace tarvik::reports::books
