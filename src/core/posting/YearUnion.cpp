/*
 * Finds the years for which a whole set of per-year tables exists, then repeats one SELECT for
 * each of them as a single UNION ALL statement. The year list from the first step feeds the
 * second.
 */
#include "core/posting/YearUnion.h"

#include "platform/Dialect.h"

#include <QSet>

namespace tarvik::core::inline posting {

QStringList yearsHolding(const platform::Db &db, const QStringList &bases) {
    if (bases.isEmpty())
        return {};
    QSet<QString> tables;
    for (const QString &t : platform::dialect::listTables(db))
        tables.insert(t.toUpper());
    // The first base alone supplies the candidates: with QEL0008PO_, the table QEL0008PO_2024
    // proposes 2024, which the other bases must then confirm.
    const QString first = bases.front().toUpper();
    QStringList years;
    for (const QString &t : std::as_const(tables)) {
        if (!t.startsWith(first) || t.size() != first.size() + 4)
            continue;
        const QString year = t.mid(first.size());
        bool digits = true;
        for (QChar c : year)
            digits = digits && c.isDigit();
        if (!digits)
            continue;
        bool all = true;
        for (const QString &base : bases)
            all = all && tables.contains(base.toUpper() + year);
        if (all)
            years << year;
    }
    years.sort();
    return years;
}

YearsQuery acrossYears(const QStringList &years, const QString &select,
                       const QVariantList &values) {
    YearsQuery q;
    for (const QString &year : years) {
        platform::dialect::checkYearId(year);
        if (!q.sql.isEmpty())
            q.sql += QStringLiteral(" UNION ALL ");
        // The replacement edits a copy, so {Y} is still there for the next year.
        q.sql += QString(select).replace(QStringLiteral("{Y}"), year);
        q.values += values;
    }
    return q;
}

} // namespace tarvik::core::inline posting
