#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/RowWriter.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <vector>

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
    for (const auto &v : values)
        list.values << QVariant(v);
    list.marks = platform::placeholders(list.values.size());
    return list;
}

// Writes rows of bound values (each of the same width) through `statement`, whose %1 takes a
// batch's "(?, ...), (?, ...)" list: one statement a batch, in the rows' order, each batch well
// inside both back ends' limit of bound values.
inline void writeValueRows(const platform::Db &db, const QString &statement,
                           const std::vector<QVariantList> &rows) {
    if (rows.empty())
        return;
    const qsizetype width = rows.front().size();
    const size_t batch = size_t(std::max<qsizetype>(1, 2500 / std::max<qsizetype>(1, width)));
    const QString marks = QStringLiteral("(") +
                          QStringList(width, QStringLiteral("?")).join(u", ") + QStringLiteral(")");
    for (size_t first = 0; first < rows.size(); first += batch) {
        const size_t end = std::min(rows.size(), first + batch);
        QVariantList values;
        for (size_t i = first; i < end; ++i)
            values += rows[i];
        db.exec(statement.arg(QStringList(qsizetype(end - first), marks).join(u", ")), values);
    }
}

// A folder's shares of running rows as stored (`before`) and as its lines give them now (`after`),
// keyed alike: adds after less before to `moves` (each sum's add(sums, sign)); false when they are
// the same, so the stored shares stay as they are.
template <typename Shares, typename Moves>
bool addShareMoves(const Shares &before, const Shares &after, Moves &moves) {
    if (before == after)
        return false;
    for (const auto &[key, s] : after)
        moves[key].add(s, +1);
    for (const auto &[key, s] : before)
        moves[key].add(s, -1);
    return true;
}

} // namespace tarvik::core::inline posting
