#include "reports/books/DayBook.h"

#include "core/posting/Balances.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "reports/books/BookRows.h"
#include "reports/books/CashBooks.h"
#include "reports/books/VoucherNames.h"

namespace tarvik::reports::books {

using platform::Money;
using platform::Row;

QString dayBookFormat() {
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    return QStringLiteral("<Date ") + blanks(14) + QStringLiteral(" |<Type ") + blanks(9) +
           QStringLiteral("|^Voucher No|<Description ") + blanks(74) + QStringLiteral(" |>Debit") +
           blanks(20) + QStringLiteral("|>Credit ") + blanks(18) + QStringLiteral(" |>Balance") +
           blanks(20);
}

DayBook buildDayBook(const platform::Db &db, const core::YearContext &year,
                     const DayBookRequest &request) {
    DayBook out;
    out.balanceSide = request.balanceSide;
    const Money opening = core::NominalBalanceAsAt(db, year, CashAccount, request.from,
                                                   QStringLiteral("<"), true, out.balanceSide)
                              .rounded(2);
    engine::ReportGrid &g = out.grid;
    g.setCols(9);
    g.setFormatString(dayBookFormat());
    g.setWidthPercents({10, 10, 10, 35, 10, 10, 12, 0, 0});
    g.styleHeadingRow();
    out.title = QStringLiteral(" From '") + platform::dates::toDisplay(request.from) +
                QStringLiteral("' To '") + platform::dates::toDisplay(request.to) +
                QStringLiteral("'  ");

    const QString sql =
        QStringLiteral("SELECT A.VRDATE, A.VRNO, A.VRTYPE, B.NANAME, A.DRAMT, A.CRAMT, A.NACCODE, "
                       "C.VRNAME, %1 AS PRTYNAME FROM %2 A INNER JOIN QEL0011 B ON A.NACCODE = "
                       "B.NACCODE INNER JOIN QEL1000 C ON A.VRTYPE = C.VRTYPE WHERE A.VRDATE "
                       "BETWEEN ? AND ? AND A.NACCODE <> 1 ORDER BY A.VRDATE, A.VRTYPE, A.VRNO, "
                       "A.SLNO")
            .arg(controlLinePartySql(year, QStringLiteral("A"), request.extCustomer),
                 year.table(QStringLiteral("QEL0013_")));
    Money debit, credit;
    int r = 1;
    db.forEach(sql, {request.from, request.to}, [&](const Row &row) {
        if (r == 1 && opening > Money()) {
            const bool dr = out.balanceSide == QLatin1String("DR");
            g.setText(1, 3, QStringLiteral("Opening Balance :"));
            g.setText(1, dr ? 4 : 5, amountText(opening));
            (dr ? debit : credit) += opening;
            r = 2;
        }
        g.setText(r, 0, platform::dates::toDisplay(row.date(QStringLiteral("VRDATE"))));
        g.setText(r, 1, row.text(QStringLiteral("VRNAME")));
        g.setText(r, 2, QString::number(row.integer(QStringLiteral("VRNO"))));
        g.setText(r, 3,
                  row.isNull(QStringLiteral("PRTYNAME")) ? row.text(QStringLiteral("NANAME"))
                                                         : row.text(QStringLiteral("PRTYNAME")));
        const Money dr = row.money(QStringLiteral("DRAMT")).rounded(2);
        const Money cr = row.money(QStringLiteral("CRAMT")).rounded(2);
        if (dr > Money())
            g.setText(r, 4, amountText(dr));
        if (cr > Money())
            g.setText(r, 5, amountText(cr));
        // A line counts on one side: its debit when it has one, else its credit.
        if (dr > Money())
            debit += dr;
        else if (cr > Money())
            credit += cr;
        g.setText(r, 6, amountText(credit - debit));
        g.setText(r, 7, QString::number(row.integer(QStringLiteral("NACCODE"))));
        g.setText(r, 8, QString::number(row.integer(QStringLiteral("VRTYPE"))));
        ++r;
        return true;
    });
    out.records = QString::number(r - 1) + QStringLiteral(" Records Found");
    if (r == 1)
        return out;
    out.totals = DayBookTotals{amountText(debit), amountText(credit), amountText(credit - debit)};
    // Four rows more; the total row two below the last line.
    g.setRows(r + 4);
    const int total = r + 1;
    g.setText(total, 3, core::CenterText(QStringLiteral("Total ---------->"), 60));
    g.setText(total, 4, out.totals->debit);
    g.setText(total, 5, out.totals->credit);
    g.setText(total, 6, out.totals->balance);
    for (int c = 3; c <= 6; ++c)
        g.setBold(total, c);
    return out;
}

} // namespace tarvik::reports::books
