#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>
#include <QVariant>

// Small helpers shared by the posting library's statements.
namespace tarvik::core::inline posting {

// SUM of an amount column taken exactly in ten-thousandths (SQLite keeps NUMERIC as a double).
inline QString unitsSum(const QString &expression) {
    return QStringLiteral("SUM(CAST(ROUND((%1) * 10000) AS BIGINT))").arg(expression);
}

// A sum beyond the range of amounts is refused rather than cut to 64 bits.
inline platform::Money unitsToMoney(const QVariant &value) {
    return platform::Money::fromUnitsVariant(value);
}

// Text bound as '' rather than NULL, as the rows have always been written.
inline QVariant text(const QString &value) {
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

inline QVariant money(const platform::Money &value) {
    return value.toVariant();
}

} // namespace tarvik::core::posting
