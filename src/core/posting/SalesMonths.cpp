#include "core/posting/SalesMonths.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"

namespace tarvik::core::inline posting {

using platform::Db;
using namespace Qt::Literals::StringLiterals;

QString salesLineKey() {
    return QStringLiteral("COALESCE(l.PMCODE, -1) AS PMCODE, COALESCE(l.PMUNIT, '') AS PMUNIT, "
                          "COALESCE(l.PGRCODE, -1) AS PGRCODE, COALESCE(l.REPID, -1) AS REPID, "
                          "COALESCE(h.MODE, '') AS MODE");
}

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
    db.forEach(salesMonthLines(year, QStringLiteral("h.TRANID = ?")), {tranId},
               [&](const platform::Row &r) {
                   moves_.add(
                       {int(r.integer(QStringLiteral("YEARMONTH"))),
                        r.integer(QStringLiteral("PMCODE")), text(r.text(QStringLiteral("PMUNIT"))),
                        r.integer(QStringLiteral("PGRCODE")), r.integer(QStringLiteral("REPID")),
                        text(r.text(QStringLiteral("MODE")))},
                       {r.integer(QStringLiteral("LINES")),
                        platform::Quantity::fromUnitsVariant(r.value(u"QTYUNITS"_s)).units(),
                        platform::Money::fromUnitsVariant(r.value(u"AMTUNITS"_s)).units()},
                       sign);
                   return true;
               });
}

void SalesMonthMoves::apply(const Db &db, const YearContext &year) {
    moves_.apply(db, QStringLiteral("SalesMonths"),
                 {"YEARID", "YEARMONTH", "PMCODE", "PMUNIT", "PGRCODE", "REPID", "MODE"},
                 {{"LINES"}, {"QTYUNITS"}, {"AMTUNITS"}}, {year.yearId});
}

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
