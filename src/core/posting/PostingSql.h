#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>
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

// The values of a bound IN list and its marks ("?, ?, ?"), for `column IN (%1)`.
struct BoundList {
    QString marks;
    QVariantList values;
};
template <typename Values> BoundList boundList(const Values &values) {
    BoundList list;
    QStringList marks;
    for (const auto &v : values) {
        marks << QStringLiteral("?");
        list.values << QVariant(v);
    }
    list.marks = marks.join(QStringLiteral(", "));
    return list;
}

} // namespace tarvik::core::inline posting
