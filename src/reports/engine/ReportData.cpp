/*
 * Turns a report template and the input of one run into a single SQL statement, then reads or
 * counts the rows it gives. Counting and reading both go through buildQuery, and fetch is
 * forEachRow with the rows collected, so they share one selection. Besides the text, buildQuery
 * returns the bound values and a row-less shape that maps field keys to result columns. Values are
 * bound by position, so each piece of SQL holding a "?" must add its value in the order the pieces
 * stand in the text.
 */
#include "reports/engine/ReportData.h"

#include <limits>

#include "core/session/TextFormat.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "reports/engine/SelectionFormula.h"

#include <QRegularExpression>
#include <limits>

namespace tarvik::reports::engine {

using platform::Db;
using platform::DbError;
using platform::UserError;

// Cutting at the first and the last semicolon lets a value hold semicolons itself: "Title; a;b
// ;true" gives the name "Title" and the value "a;b". With a single semicolon, as in "Title; abc",
// everything after it is the value.
ParameterField parseParameterField(const QString &text) {
    const qsizetype first = text.indexOf(QLatin1Char(';'));
    // Without a semicolon the whole text is the name, and the value is empty.
    if (first < 0)
        return {text.trimmed(), QString()};
    const qsizetype last = text.lastIndexOf(QLatin1Char(';'));
    const QString value =
        last > first ? text.mid(first + 1, last - first - 1) : text.mid(first + 1);
    return {text.left(first).trimmed(), value.trimmed()};
}

// Starts from the template's defaults and lays the set fields over them in ascending index order,
// so when two fields carry the same name the higher index wins. A field with an empty name is
// skipped.
std::map<QString, QString> ReportInput::parameterValues(const ReportTemplate &t) const {
    std::map<QString, QString> out = t.parameters;
    for (const auto &[index, text] : parameterFields) {
        const ParameterField p = parseParameterField(text);
        if (!p.name.isEmpty())
            out[p.name.toLower()] = p.value;
    }
    return out;
}

// Works like parameterValues, with set values over the template's own. A name the template does
// not list is added rather than refused.
std::map<QString, QString> ReportInput::formulaValues(const ReportTemplate &t) const {
    std::map<QString, QString> out = t.formulas;
    for (const auto &[name, value] : formulas)
        out[name.toLower()] = value;
    return out;
}

// An exact key match comes first. Otherwise the table part must be one of the known tables, in any
// letter case, and the rest is looked up as a result column. With tables holding "Orders" and
// byColumn holding "total" at 2, "orders.total" gives 2. The column part is compared exactly with
// lower-case names, so keys must arrive in lower case.
int ReportRows::indexOf(const QString &key) const {
    const auto it = byKey.find(key);
    if (it != byKey.end())
        return it->second;
    if (byColumn.empty())
        return -1;
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0 || !tables.contains(key.left(dot), Qt::CaseInsensitive))
        return -1;
    const auto c = byColumn.find(key.mid(dot + 1));
    return c == byColumn.end() ? -1 : c->second;
}

// An unknown field or a row past the end gives an invalid QVariant instead of an error. The row
// itself must be as wide as the shape says, since the column access is unchecked.
QVariant ReportRows::value(size_t row, const QString &key) const {
    const int i = indexOf(key);
    if (i < 0 || row >= rows.size())
        return {};
    return rows[row][size_t(i)];
}

// With the year id "2024", "sales{yr}" becomes "sales2024". A name without the placeholder comes
// back before the id is looked at, so such reports can run with no year id set.
QString ReportData::tableName(const QString &name, const QString &yearId) {
    if (!name.contains(QStringLiteral("{yr}"), Qt::CaseInsensitive))
        return name;
    // A table name cannot be bound as a value, so the id is checked before it becomes part of the
    // SQL text.
    platform::dialect::checkYearId(yearId);
    QString out = name;
    out.replace(QStringLiteral("{yr}"), yearId, Qt::CaseInsensitive);
    return out;
}

namespace {

QString statementText(const ReportStatement &s) {
    QString sql = s.sql.trimmed();
    // The statement may be placed in parentheses as a subquery, where a closing semicolon would be
    // a syntax error. Repeating the step handles "SELECT 1 ; ;", which ends as "SELECT 1".
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    if (sql.isEmpty())
        throw UserError(QStringLiteral("The report's SQL query is empty."));
    return sql;
}

} // namespace

ReportData::Query ReportData::buildQuery(const Db &db, const ReportTemplate &source,
                                         const ReportInput &input) {
    // The year id is applied to a copy, so the caller's template stays unchanged and can serve a
    // run for another year.
    ReportTemplate t = source;
    applyYearId(t, input.yearId);
    Query q;
    // A statement given by the caller takes precedence over whatever source the template
    // describes.
    const bool fromStatement = input.sqlQuery.has_value() || t.data.kind == DataKind::Statement;
    QString where;
    QVariantList whereValues;
    QStringList order;

    if (fromStatement) {
        if (!input.sqlQuery)
            throw UserError(QStringLiteral("The report \"%1\" reads its rows from an SQL query, "
                                           "and none was given.")
                                .arg(t.fileName));
        const QString inner = statementText(*input.sqlQuery);
        // The impossible condition yields the column names without reading rows. The statement's
        // values are still needed, because its placeholders are part of the text.
        const QStringList columns = db.columnNames(
            QStringLiteral("SELECT * FROM (%1) q WHERE 1 = 0").arg(inner), input.sqlQuery->values);
        // emplace keeps the first entry, so when two result columns share a name, fields read the
        // leftmost one.
        for (int i = 0; i < columns.size(); ++i)
            q.shape.byColumn.emplace(columns[i].toLower(), i);
        if (!t.data.statementTable.isEmpty())
            q.shape.tables << t.data.statementTable;
        for (const TableRef &ref : t.data.tables)
            q.shape.tables << tableName(ref.name, input.yearId);
        // Maps a field key to a column of the wrapped statement, "orders.total" to "q.total". An
        // empty result means the field cannot be used; that includes columns whose names are not
        // plain identifiers, since the name goes into the SQL text unquoted.
        const auto resolve = [&](const QString &key) -> QString {
            if (q.shape.indexOf(key) < 0)
                return {};
            const QString column = key.section(QLatin1Char('.'), 1);
            return platform::dialect::isIdentifier(column) ? QStringLiteral("q.") + column
                                                           : QString();
        };
        const WhereClause w =
            SelectionFormula::toWhere(input.selectionFormula, resolve, t.fileName);
        where = w.sql;
        whereValues = w.values;
        // A column the template orders on, or the refusal naming what it does with it.
        const auto ordered = [&](const QString &key, const QString &field, const char *verb) {
            const QString e = resolve(key);
            if (e.isEmpty())
                throw UserError(QStringLiteral("The report \"%1\" %2 %3, which its SQL query "
                                               "does not return.")
                                    .arg(t.fileName, QLatin1String(verb), field));
            return e;
        };
        // Group fields lead the order so that the rows of one group arrive together; sort keys
        // only arrange rows inside the groups.
        for (const Group &g : t.groups)
            order << ordered(g.field, g.field, "groups on");
        if (!t.data.summaryBy.isEmpty()) {
            // A summary's statement gives its rows already summed, the count of the lines each
            // stands for last; they come in the groups' order, then the summary's own.
            for (const QString &field : t.data.summaryBy)
                if (const QString e = ordered(fieldKey(field), field, "summarises");
                    !order.contains(e))
                    order << e;
            // Relies on the statement returning its line count as the last column.
            q.shape.linesColumn = int(columns.size()) - 1;
        } else {
            for (const SortKey &k : t.sort) {
                const QString e = ordered(k.field, k.field, "sorts on");
                order << (k.descending ? e + QStringLiteral(" DESC") : e);
            }
        }
        // The inner statement stands before the outer WHERE in the text, so its values go first
        // and those of the selection formula are added after them.
        q.values = input.sqlQuery->values;
        // With no filter and no sorting left to do, the statement runs as given. countRows
        // recognises this case by comparing the texts. A filter forces the wrapper, and then the
        // order is written out even for a statement marked as ordered.
        if (where.isEmpty() && (order.isEmpty() || input.sqlQuery->ordered)) {
            q.sql = inner;
        } else {
            q.sql = QStringLiteral("SELECT * FROM (%1) q").arg(inner);
            if (!where.isEmpty())
                q.sql += QStringLiteral(" WHERE ") + where;
            if (!order.isEmpty())
                q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
            q.values += whereValues;
        }
        return q;
    }

    // A join of named tables, or one work table.
    QStringList select;
    QString from;
    std::map<QString, QString> expressions; // key -> SQL expression
    QStringList matches;                    // the tables joined by "exists"
    for (size_t i = 0; i < t.data.tables.size(); ++i) {
        const TableRef &ref = t.data.tables[i];
        const QString table = tableName(ref.name, input.yearId);
        // Such a table only filters: it adds a condition and no columns, so no field can be read
        // from it. A plain join would instead repeat a row for every match.
        if (ref.join == QLatin1String("exists")) {
            QStringList on;
            for (const auto &[a, b] : ref.on)
                on << tableName(a, input.yearId) + QStringLiteral(" = ") +
                          tableName(b, input.yearId);
            matches << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)")
                           .arg(table, on.join(QStringLiteral(" AND ")));
            continue;
        }
        QStringList columns = ref.columns;
        if (ref.allColumns)
            columns = db.columnNames(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table), {});
        for (const QString &column : columns) {
            // Column names are written into the SQL unquoted, so one that is not a plain
            // identifier is left out and its field stays unknown to the report.
            if (!platform::dialect::isIdentifier(column))
                continue;
            const QString key = fieldKey(table, column);
            // A column listed twice is selected once, which keeps the key map and the select list
            // in step.
            if (expressions.count(key))
                continue;
            const QString expression = table + QLatin1Char('.') + column;
            expressions[key] = expression;
            // The index is taken before the column is appended, so it equals the column's position
            // in the result row.
            q.shape.byKey[key] = int(select.size());
            select << expression;
        }
        if (i == 0) {
            from = table;
        } else {
            QStringList on;
            QStringList same; // the on pairs again, this table's side read from the copy "f"
            for (const auto &[a, b] : ref.on) {
                const QString left = tableName(a, input.yearId);
                const QString right = tableName(b, input.yearId);
                on << left + QStringLiteral(" = ") + right;
                // The dot belongs to the prefix, so a table "prices" does not also match
                // "prices2.item".
                const QString own = table + QLatin1Char('.');
                const auto copy = [&](const QString &side) {
                    return side.startsWith(own, Qt::CaseInsensitive)
                               ? QStringLiteral("f.") + side.mid(own.size())
                               : side;
                };
                same << copy(left) + QStringLiteral(" = ") + copy(right);
            }
            // Narrows the join to the matching row with the lowest value in that column. For
            // "prices" joined on prices.item = items.id with first "line", it adds prices.line =
            // (SELECT MIN(f.line) FROM prices f WHERE f.item = items.id). Being part of ON rather
            // than WHERE, it lets a left join keep rows without a match. Rows tied on the lowest
            // value all join.
            if (!ref.first.isEmpty())
                on << QStringLiteral("%1.%2 = (SELECT MIN(f.%2) FROM %1 f WHERE %3)")
                          .arg(table, ref.first, same.join(QStringLiteral(" AND ")));
            from += (ref.join == QLatin1String("left") ? QStringLiteral(" LEFT JOIN ")
                                                       : QStringLiteral(" INNER JOIN ")) +
                    table + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
        }
    }
    const auto resolve = [&](const QString &key) -> QString {
        const auto it = expressions.find(key);
        return it == expressions.end() ? QString() : it->second;
    };
    // The EXISTS conditions hold no placeholders, so standing first does not disturb the order of
    // the bound values.
    QStringList conditions = matches;
    if (t.data.kind == DataKind::WorkTable && !t.data.sessionColumn.isEmpty()) {
        // Without a session the report is refused, rather than run over the rows of every session.
        if (!input.session.isValid() || input.session.isNull())
            throw UserError(QStringLiteral("The report \"%1\" needs the session of its work "
                                           "table, and none was given.")
                                .arg(t.fileName));
        // The session condition and its value both go in ahead of the selection formula's, which
        // keeps placeholders and values aligned.
        conditions << tableName(t.data.tables.front().name, input.yearId) + QLatin1Char('.') +
                          t.data.sessionColumn + QStringLiteral(" = ?");
        q.values << input.session;
    }
    const WhereClause w = SelectionFormula::toWhere(input.selectionFormula, resolve, t.fileName);
    if (!w.sql.isEmpty()) {
        conditions << w.sql;
        q.values += w.values;
    }
    auto orderExpression = [&](const QString &key, const QString &what) {
        const QString e = resolve(key);
        if (e.isEmpty())
            throw UserError(QStringLiteral("The report \"%1\" %2 on %3, which its data do not "
                                           "expose.")
                                .arg(t.fileName, what, key));
        return e;
    };
    // These fields are resolved even when a ranking or summary below builds its own order, so an
    // unknown group or sort field is refused there too.
    for (const Group &g : t.groups)
        order << orderExpression(g.field, QStringLiteral("groups"));
    for (const SortKey &k : t.sort)
        order << orderExpression(k.field, QStringLiteral("sorts")) +
                     (k.descending ? QStringLiteral(" DESC") : QString());
    if (!t.data.rankSum.isEmpty()) {
        // A ranking: the selected rows summed per value, the highest sums first, the first n.
        QStringList by;
        ReportRows shape;
        for (const QString &field : t.data.rankBy) {
            shape.byKey[fieldKey(field)] = int(by.size());
            by << orderExpression(fieldKey(field), QStringLiteral("ranks"));
        }
        const QString sum = QStringLiteral("SUM(%1)").arg(
            orderExpression(fieldKey(t.data.rankSum), QStringLiteral("ranks")));
        // The sum follows the ranking columns: with two of them at 0 and 1, it sits at 2. This
        // shape replaces the one built from the tables, so other fields are no longer found in the
        // rows.
        shape.byKey[fieldKey(t.data.rankSum)] = int(by.size());
        q.shape = std::move(shape);
        q.sql = QStringLiteral("SELECT ") + by.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                sum + QStringLiteral(" FROM ") + from;
        if (!conditions.isEmpty())
            q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        const auto params = input.parameterValues(t);
        const auto limit = params.find(t.data.rankLimit);
        // The ranking columns follow the sum in the order, so equal sums come out in the same
        // sequence on every run.
        q.sql += QStringLiteral(" GROUP BY ") + by.join(QStringLiteral(", ")) +
                 QStringLiteral(" ORDER BY ") + sum + QStringLiteral(" DESC, ") +
                 by.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT ?");
        // The limit is the last placeholder in the text, so its value is added last. A parameter
        // that is not set gives a limit of 0 and therefore no rows.
        q.values << qint64(limit == params.end() ? 0 : core::leadingNumber(limit->second));
        return q;
    }
    if (!t.data.summaryBy.isEmpty()) {
        // A summary: the selected rows summed per value, in the groups' order.
        QStringList by;
        QStringList columns;
        ReportRows shape;
        for (const QString &field : t.data.summaryBy) {
            // Positions run through the grouped columns, then the sums, then the count: two
            // grouped columns and one sum take 0, 1 and 2, and the line count takes 3.
            shape.byKey[fieldKey(field)] = int(columns.size());
            by << orderExpression(fieldKey(field), QStringLiteral("summarises"));
            columns << by.back();
        }
        for (const QString &field : t.data.summarySums) {
            shape.byKey[fieldKey(field)] = int(columns.size());
            columns << QStringLiteral("SUM(%1)").arg(
                orderExpression(fieldKey(field), QStringLiteral("sums")));
        }
        QStringList summaryOrder;
        for (const Group &g : t.groups) {
            const QString e = orderExpression(g.field, QStringLiteral("groups"));
            // A summed row has one definite value only for the columns it is grouped by, so a
            // report group on another column could not be placed and is refused.
            if (!by.contains(e))
                throw UserError(QStringLiteral("The report \"%1\" groups on %2, which its "
                                               "summary does not keep.")
                                    .arg(t.fileName, g.field));
            summaryOrder << e;
        }
        // Columns that no report group uses follow as lesser keys: a summary by item and region
        // under a group on region is ordered by region, then item.
        for (const QString &e : by)
            if (!summaryOrder.contains(e))
                summaryOrder << e;
        shape.linesColumn = int(columns.size());
        columns << QStringLiteral("COUNT(*)");
        q.shape = std::move(shape);
        q.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM ") + from;
        if (!conditions.isEmpty())
            q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        q.sql += QStringLiteral(" GROUP BY ") + by.join(QStringLiteral(", ")) +
                 QStringLiteral(" ORDER BY ") + summaryOrder.join(QStringLiteral(", "));
        return q;
    }
    q.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM ") + from;
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Without groups or sort keys no order is requested, and the rows come as the database gives
    // them.
    if (!order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return q;
}

namespace {

// A report without data has no rows; a formula would name fields the report does not have.
bool readsNothing(const ReportTemplate &t, const ReportInput &input) {
    if (t.data.kind != DataKind::None || input.sqlQuery)
        return false;
    // The resulting clause is dropped; the call is made so that a formula naming a field is
    // refused here as it would be in a report with data.
    SelectionFormula::toWhere(
        input.selectionFormula, [](const QString &) { return QString(); }, t.fileName);
    return true;
}

} // namespace

qint64 ReportData::countRows(const Db &db, const ReportTemplate &t, const ReportInput &input) {
    if (readsNothing(t, input))
        return 0;
    // Builds the same statement as a read would, so missing input and unknown fields raise the
    // same errors when counting.
    const Query q = buildQuery(db, t, input);
    // The statement's own count holds while the engine keeps every row it gives.
    if (input.sqlQuery && !input.sqlQuery->countSql.isEmpty() &&
        q.sql == statementText(*input.sqlQuery))
        return db.scalar(input.sqlQuery->countSql, q.values).toLongLong();
    // Counting around the finished statement takes its grouping and limit into account, so a
    // ranking counts its ranked rows and not the lines behind them.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) counted").arg(q.sql), q.values)
        .toLongLong();
}

void ReportData::forEachRow(const Db &db, const ReportTemplate &t, const ReportInput &input,
                            ReportRows &shape, const RowReceiver &onRow, const RowRange &range) {
    if (readsNothing(t, input)) {
        // Clears any mapping left in the caller's object from an earlier report.
        shape = ReportRows();
        return;
    }
    Query q = buildQuery(db, t, input);
    // Assigned before the reading starts, so the receiver can already look up columns while
    // handling its first row.
    shape = std::move(q.shape);
    // An offset of 100 with a limit of 50 gives rows 101 to 150. The range wraps the whole
    // statement, so a ranking's own limit applies first.
    if (range.offset > 0 || range.limit) {
        // The database passes over the rows before the range and stops after it.
        q.sql = QStringLiteral("SELECT * FROM (%1) r LIMIT ? OFFSET ?").arg(q.sql);
        // An offset needs a limit beside it, so an open range takes the largest 64-bit number.
        // Both values come last, like their placeholders.
        q.values << range.limit.value_or(std::numeric_limits<qint64>::max()) << range.offset;
    }
    db.forEach(q.sql, q.values, [&](const platform::Row &r) {
        // A fresh vector is filled for each row and handed over by move, so the receiver may keep
        // it without copying. Its values stay in result order, which the indexes in the shape
        // depend on.
        std::vector<QVariant> values;
        values.reserve(size_t(r.size()));
        for (int i = 0; i < r.size(); ++i)
            values.push_back(r.at(i));
        onRow(std::move(values));
        return true;
    });
}

// Holds the whole report in memory; forEachRow suits callers that can handle one row at a time.
// The mapping is written into the result first and the collected rows are moved in once reading
// has finished, so an error midway returns nothing partial.
ReportRows ReportData::fetch(const Db &db, const ReportTemplate &t, const ReportInput &input) {
    ReportRows rows;
    std::vector<std::vector<QVariant>> read;
    forEachRow(db, t, input, rows,
               [&](std::vector<QVariant> &&values) { read.push_back(std::move(values)); });
    rows.rows = std::move(read);
    return rows;
}

} // namespace tarvik::reports::engine
