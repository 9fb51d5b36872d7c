/*
 * Two read-only look-ups: the numbers of a supplier's open orders, and a party's address lines.
 */
#include "trading/purchase/PurchaseQueries.h"

namespace tarvik::trading::purchase {

QStringList openOrderNumbers(const platform::Db &db, const core::YearContext &year, qint64 supplier,
                             const std::optional<QString> &project) {
    // POSTED and STATUS may be Null, and a comparison with Null is not true in SQL, so each needs
    // its own IS NULL to keep those orders.
    QString sql = QStringLiteral("SELECT BNO FROM %1 WHERE PRTYCODE = ? AND (POSTED <> 1 OR "
                                 "POSTED IS NULL) AND (STATUS IS NULL OR STATUS <> 'D')")
                      .arg(year.table(QStringLiteral("QEL0008PO_")));
    QVariantList values{supplier};
    if (project) {
        // COALESCE lets an order with a Null PID take part in the comparison. The condition is
        // appended after the supplier's, so its value must follow in the list too.
        sql += QStringLiteral(" AND COALESCE(PID, '') = ?");
        // An empty text binds as itself, never as Null.
        values << (project->isNull() ? QStringLiteral("") : *project);
    }
    sql += QStringLiteral(" ORDER BY TRANID");
    QStringList numbers;
    for (const auto &r : db.rows(sql, values))
        numbers << r.text(QStringLiteral("BNO"));
    return numbers;
}

std::optional<std::array<QString, 3>> partyAddress(const platform::Db &db, qint64 party) {
    const auto r = db.row(
        QStringLiteral("SELECT PRTYADD1, PRTYADD2, PRTYADD3 FROM QEL0002 WHERE PRTYCODE = ?"),
        {party});
    // None means no such party; a party with blank lines still gives an array.
    if (!r)
        return std::nullopt;
    return std::array<QString, 3>{r->text(QStringLiteral("PRTYADD1")),
                                  r->text(QStringLiteral("PRTYADD2")),
                                  r->text(QStringLiteral("PRTYADD3"))};
}

} // namespace tarvik::trading::purchase
