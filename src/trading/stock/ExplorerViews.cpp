/*
 * Formats amounts and builds the SQL pieces that explorer listings share; the EXISTS condition
 * expects the outer query to call its header table H.
 */
#include "trading/stock/ExplorerViews.h"

#include "platform/Dialect.h"
#include "platform/Money.h"

namespace tarvik::trading::stock {

QString amountText(const QVariant &value) {
    if (value.isNull())
        return {};
    return platform::Money::fromVariant(value).toString(2);
}

QString documentNumber(const platform::Db &db, const QString &headerBase, const QString &yearId,
                       qint64 tranId) {
    const QString table = platform::dialect::yearTable(headerBase, yearId);
    return platform::toText(
        db.scalar(QStringLiteral("SELECT BNO FROM %1 WHERE TRANID = ?").arg(table), {tranId}));
}

// Shorter texts come first and equal lengths compare as text, so 9 precedes 10. Leading zeros
// count as length: 09 follows 9.
QString numericOrder(const QString &column) {
    return QStringLiteral("LENGTH(TRIM(%1)), TRIM(%1)").arg(column);
}

QString hasLines(const QString &lineTable, bool sameType) {
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 L WHERE L.TRANID = H.TRANID%2)")
        .arg(lineTable, sameType ? QStringLiteral(" AND L.VRTYPE = H.VRTYPE") : QString());
}

} // namespace tarvik::trading::stock
