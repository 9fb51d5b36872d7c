/*
 * Reads a statement's lines with one grouped query and then sorts them by group code in memory.
 * The source supplies the table, filter, bound values and amount expressions, the caller the keys
 * and the condition. The same key list drives the SELECT, the grouping and the lookup of each
 * result column.
 */
#include "reports/final/StatementLines.h"

#include "platform/Dates.h"

#include <algorithm>

namespace tarvik::reports::final {

using platform::Money;

namespace {

// NULL is kept apart from zero so that a caller can leave the amount blank. Other values are whole
// ten-thousandths, as debitUnits and creditUnits produce them.
std::optional<Money> units(const QVariant &v) {
    if (v.isNull())
        return std::nullopt;
    return Money::fromUnitsVariant(v);
}

} // namespace

std::vector<StatementLine> readStatementLines(const platform::Db &db, const StatementSource &src,
                                              const QStringList &keys, bool summed,
                                              const QString &condition, LineOrder order) {
    QStringList columns, grouping;
    for (const QString &k : keys)
        columns << src.column(k);
    grouping = columns;
    // Amounts that are not summed have to be grouped as well, so rows alike in keys and amounts
    // come back as one line.
    if (!summed)
        grouping << src.column(QStringLiteral("INDEBIT")) << src.column(QStringLiteral("INCREDIT"));
    // This list serves both SELECT and ORDER BY, so `keys` must not be empty.
    const QString list = columns.join(QStringLiteral(", "));
    // Only the source's values are bound, so `condition` must hold no placeholder of its own.
    const QString sql = QStringLiteral("SELECT ") + src.debitUnits(summed) +
                        QStringLiteral(" AS GTDR, ") + src.creditUnits(summed) +
                        QStringLiteral(" AS GTCR, ") + list + QStringLiteral(" FROM ") +
                        src.table() + src.where(condition) + QStringLiteral(" GROUP BY ") +
                        grouping.join(QStringLiteral(", ")) + QStringLiteral(" ORDER BY ") + list;
    std::vector<StatementLine> lines;
    // Columns 0 and 1 are the two amounts, so the key at position 2 of `keys` is read from column
    // 4. A key not asked for has index -1 and leaves its field empty or 0.
    const int at = 2;
    const auto index = [&](const char *name) { return int(keys.indexOf(QLatin1String(name))); };
    const int groupCode = index("ACGRPCODE"), userCode = index("ACGRPUSRCODE"),
              groupName = index("ACGRPNAME"), type = index("TYPEOFGRP"),
              accountName = index("NANAME"), accountCode = index("NACCODE");
    db.forEach(sql, src.values(), [&](const platform::Row &r) {
        StatementLine l;
        l.debit = units(r.at(0));
        l.credit = units(r.at(1));
        const auto text = [&](int i) { return i < 0 ? QString() : platform::toText(r.at(at + i)); };
        const auto number = [&](int i) { return i < 0 ? 0 : platform::toInteger(r.at(at + i)); };
        l.groupCode = number(groupCode);
        l.groupUserCode = text(userCode);
        l.groupName = text(groupName);
        l.groupType = number(type);
        l.accountName = text(accountName);
        l.accountCode = number(accountCode);
        lines.push_back(std::move(l));
        return true;
    });
    // A stable sort keeps the query's order among lines with equal codes. Codes compare as text,
    // so 10 comes before 9.
    std::stable_sort(
        lines.begin(), lines.end(), [order](const StatementLine &a, const StatementLine &b) {
            // Needs ACGRPCODE among the keys; without it each groupCode is 0 and the user code
            // decides alone.
            if (order == LineOrder::GroupCode && a.groupCode != b.groupCode)
                return a.groupCode < b.groupCode;
            return QString::compare(a.groupUserCode, b.groupUserCode, Qt::CaseSensitive) < 0;
        });
    return lines;
}

std::optional<QDate> firstBalanceDate(const platform::Db &db, const StatementSource &src) {
    std::optional<QDate> first;
    // SLNO decides which row is first, and returning false ends the read after it.
    db.forEach(QStringLiteral("SELECT ") + src.column(QStringLiteral("INDATEB")) +
                   QStringLiteral(" FROM ") + src.table() + src.where() +
                   QStringLiteral(" ORDER BY ") + src.column(QStringLiteral("SLNO")),
               src.values(), [&](const platform::Row &r) {
                   first = platform::dates::fromVariant(r.at(0));
                   return false;
               });
    return first;
}

} // namespace tarvik::reports::final
