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

// An amount column taken exactly in ten-thousandths (SQLite keeps NUMERIC as a double).
inline QString unitsOf(const QString &expression) {
    return QStringLiteral("CAST(ROUND((%1) * 10000) AS BIGINT)").arg(expression);
}

// Their SUM.
inline QString unitsSum(const QString &expression) {
    return QStringLiteral("SUM(%1)").arg(unitsOf(expression));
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

// A running row's sum column and the decimals it keeps (0: a whole count); SQLite adds NUMERIC as
// doubles, so an amount's sum is rounded back to its column's scale.
struct SumColumn {
    const char *name;
    int decimals = 0;
};

// Adds each of `rows` (its key columns' values, then its sums) to the running row of its key in
// `table`, creating a missing one, in the rows' order (the order the rows are locked in); then
// deletes the rows of the `emptied` keys that the first sum (their count) left at 0 or below. Its
// statements are written once: a summary written by every save keeps its adder as a static.
class RunningRowsAdder {
public:
    RunningRowsAdder(const QString &table, const QStringList &keys,
                     const std::vector<SumColumn> &sums)
        : insert_(keys + sumNames(sums), upsertTail(table, keys, sums)), table_(table),
          emptyRow_(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 <= 0")
                        .arg(table, keys.join(QStringLiteral(" = ? AND ")),
                             QString::fromLatin1(sums.front().name))) {}

    void add(const platform::Db &db, const std::vector<QVariantList> &rows,
             const std::vector<QVariantList> &emptied = {}) const {
        insert_.run(db, table_, rows);
        for (const QVariantList &key : emptied)
            db.exec(emptyRow_, key);
    }

private:
    static QStringList sumNames(const std::vector<SumColumn> &sums) {
        QStringList names;
        for (const SumColumn &c : sums)
            names << QString::fromLatin1(c.name);
        return names;
    }
    static QString upsertTail(const QString &table, const QStringList &keys,
                              const std::vector<SumColumn> &sums) {
        QStringList sets;
        for (const SumColumn &c : sums) {
            const QString name = QString::fromLatin1(c.name);
            const QString added = QStringLiteral("%1.%2 + excluded.%2").arg(table, name);
            sets << name + QStringLiteral(" = ") +
                        (c.decimals > 0 ? QStringLiteral("ROUND(%1, %2)").arg(added).arg(c.decimals)
                                        : added);
        }
        return QStringLiteral("ON CONFLICT (%1) DO UPDATE SET %2")
            .arg(keys.join(QStringLiteral(", ")), sets.join(QStringLiteral(", ")));
    }

    platform::RowInsert insert_;
    QString table_;
    QString emptyRow_;
};

// The same for a table written now and then.
inline void addToRunningRows(const platform::Db &db, const QString &table, const QStringList &keys,
                             const std::vector<SumColumn> &sums,
                             const std::vector<QVariantList> &rows,
                             const std::vector<QVariantList> &emptied = {}) {
    RunningRowsAdder(table, keys, sums).add(db, rows, emptied);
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
