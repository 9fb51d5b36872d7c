#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/RowWriter.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <map>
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

// Running rows' keys compared value by value, a missing value first: the order their rows are
// locked in.
struct KeyOrder {
    bool operator()(const QVariantList &a, const QVariantList &b) const {
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i].isNull() || b[i].isNull()) {
                if (a[i].isNull() != b[i].isNull())
                    return a[i].isNull();
                continue;
            }
            const QPartialOrdering order = QVariant::compare(a[i], b[i]);
            if (order != QPartialOrdering::Equivalent)
                return order == QPartialOrdering::Less;
        }
        return a.size() < b.size();
    }
};

// Sums in whole units (ten-thousandths of an amount, millionths of a quantity, or a count) bound
// as their columns take them: an amount column (`decimals` above 0) as an amount.
inline QVariantList sumValues(const std::vector<SumColumn> &columns,
                              const std::vector<qint64> &sums) {
    QVariantList values;
    for (size_t i = 0; i < sums.size(); ++i)
        values << (columns[i].decimals > 0 ? platform::Money::fromUnits(sums[i]).toVariant()
                                           : QVariant(sums[i]));
    return values;
}

// A save's moves of running rows gathered by key, each its sums in whole units:
//
//   KeyedMoves moves;
//   moves.add({month, product}, {lines, qtyUnits}, -1);   // taken off
//   moves.apply(db, "SalesMonths", {"YEARID", "YEARMONTH", "PMCODE"}, {{"LINES"}, {"QTYUNITS"}},
//               {yearId});                                 // the leading key all moves share
//
// apply() adds every move that is not all nought in key order (addToRunningRows, the first sum
// being the rows' count), then forgets the moves.
class KeyedMoves {
public:
    void add(const QVariantList &key, const std::vector<qint64> &sums, int sign = 1) {
        std::vector<qint64> &m = moves_[key];
        m.resize(std::max(m.size(), sums.size()));
        for (size_t i = 0; i < sums.size(); ++i)
            m[i] += sign * sums[i];
    }
    void apply(const platform::Db &db, const QString &table, const QStringList &keys,
               const std::vector<SumColumn> &sums, const QVariantList &leading = {}) {
        std::vector<QVariantList> rows, emptied;
        for (const auto &[key, m] : moves_) {
            if (std::all_of(m.begin(), m.end(), [](qint64 v) { return v == 0; }))
                continue;
            rows.push_back(leading + key + sumValues(sums, m));
            if (m.front() < 0)
                emptied.push_back(leading + key);
        }
        moves_.clear();
        addToRunningRows(db, table, keys, sums, rows, emptied);
    }

private:
    std::map<QVariantList, std::vector<qint64>, KeyOrder> moves_;
};

} // namespace tarvik::core::inline posting
