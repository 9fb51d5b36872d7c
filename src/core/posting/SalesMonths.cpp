/*
 * Keeps monthly sales totals in step with the invoice lines, either moving them by one document's
 * difference or building a whole year again. Both paths read through the same grouped statement,
 * so a line falls under the same key whichever way it is counted. A save gathers its old and new
 * lines in memory with opposite signs, and only the net change is written.
 */
#include "core/posting/SalesMonths.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"

#include <vector>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;
using platform::Quantity;

bool SalesMonthMoves::Sums::none() const {
    // All three must be zero: an edit that only raises a line's amount from 10 to 12 nets 0 lines
    // and 0 quantity but still has 2 to write.
    return lines == 0 && quantity == Quantity() && amount == Money();
}

QString salesLineKey() {
    return QStringLiteral("COALESCE(l.PMCODE, -1) AS PMCODE, COALESCE(l.PMUNIT, '') AS PMUNIT, "
                          "COALESCE(l.PGRCODE, -1) AS PGRCODE, COALESCE(l.REPID, -1) AS REPID, "
                          "COALESCE(h.MODE, '') AS MODE");
}

// Each quantity is rounded to whole millionths before it is summed, so 2.5 adds exactly 2500000.
// The condition is joined on with AND, so one that holds an OR needs its own parentheses.
QString salesMonthLines(const YearContext &year, const QString &where) {
    // Grouped by the select list's first six terms: the month and the key.
    return QStringLiteral("SELECT %1 AS YEARMONTH, %2, COUNT(*) AS LINES, SUM(CAST(ROUND("
                          "COALESCE(l.QTY, 0) * 1000000) AS BIGINT)) AS QTYUNITS, %3 AS AMTUNITS "
                          "FROM %4 l INNER JOIN %5 h ON h.TRANID = l.TRANID WHERE h.BDATE IS NOT "
                          "NULL%6 GROUP BY 1, 2, 3, 4, 5, 6")
        .arg(monthOf(QStringLiteral("h.BDATE")), salesLineKey(),
             unitsSum(QStringLiteral("COALESCE(l.AMT, 0)")),
             year.table(QStringLiteral("QEL0009SA_")), year.table(QStringLiteral("QEL0008SA_")),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

void SalesMonthMoves::add(const Db &db, const YearContext &year, qint64 tranId, int sign) {
    db.forEach(
        salesMonthLines(year, QStringLiteral("h.TRANID = ?")), {tranId},
        [&](const platform::Row &r) {
            // An unchanged line has the same key in both passes of an edit, so its -1 and +1 meet
            // in one entry and cancel.
            Sums &s = moves_[{int(r.integer(QStringLiteral("YEARMONTH"))),
                              r.integer(QStringLiteral("PMCODE")), r.text(QStringLiteral("PMUNIT")),
                              r.integer(QStringLiteral("PGRCODE")),
                              r.integer(QStringLiteral("REPID")), r.text(QStringLiteral("MODE"))}];
            const qint64 lines = r.integer(QStringLiteral("LINES"));
            const Quantity qty = Quantity::fromUnitsVariant(r.value(QStringLiteral("QTYUNITS")));
            const Money amount = Money::fromUnitsVariant(r.value(QStringLiteral("AMTUNITS")));
            s.lines += sign * lines;
            s.quantity = sign > 0 ? s.quantity + qty : s.quantity - qty;
            s.amount = sign > 0 ? s.amount + amount : s.amount - amount;
            return true;
        });
}

bool SalesMonthMoves::empty() const {
    for (const auto &[key, s] : moves_)
        if (!s.none())
            return false;
    return true;
}

void SalesMonthMoves::apply(const Db &db, const YearContext &year) {
    std::vector<QVariantList> rows, emptied;
    for (const auto &[key, s] : moves_) {
        if (s.none())
            continue;
        const auto &[month, product, unit, group, rep, mode] = key;
        const QVariantList k{year.yearId, month, product, text(unit), group, rep, text(mode)};
        rows.push_back(k +
                       QVariantList{s.lines, qint64(s.quantity.units()), qint64(s.amount.units())});
        // Only a falling line count can leave a row without lines, so just these keys are passed
        // on as possibly emptied.
        if (s.lines < 0)
            emptied.push_back(k);
    }
    // The moves are dropped before the write, so a save that is tried again must gather them anew.
    moves_.clear();
    static const RunningRowsAdder monthRows(
        QStringLiteral("SalesMonths"),
        {"YEARID", "YEARMONTH", "PMCODE", "PMUNIT", "PGRCODE", "REPID", "MODE"},
        {{"LINES"}, {"QTYUNITS"}, {"AMTUNITS"}});
    monthRows.add(db, rows, emptied);
}

// Delete and insert share one transaction, so a failure between them does not leave the year
// without its rows.
void rebuildSalesMonths(const Db &db, const YearContext &year) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SalesMonths WHERE YEARID = ?"), {year.yearId});
    db.exec(QStringLiteral("INSERT INTO SalesMonths (YEARID, YEARMONTH, PMCODE, PMUNIT, PGRCODE, "
                           "REPID, MODE, LINES, QTYUNITS, AMTUNITS) SELECT ?, YEARMONTH, PMCODE, "
                           "PMUNIT, PGRCODE, REPID, MODE, LINES, QTYUNITS, AMTUNITS FROM (%1) m")
                .arg(salesMonthLines(year, QString())),
            {year.yearId});
    tx.commit();
}

} // namespace tarvik::core::inline posting
