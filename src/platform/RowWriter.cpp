#include "platform/RowWriter.h"

#include "platform/Dialect.h"
#include "platform/Errors.h"

#include <QVarLengthArray>

#include <algorithm>

namespace tarvik::platform {

namespace {

void checkName(const QString &what, const QString &name) {
    if (!dialect::isIdentifier(name))
        throw UserError(QStringLiteral("Invalid %1 name: %2").arg(what, name));
}

// A column's name without the double quotes that keep its letter case.
QString bareColumn(const QString &name) {
    const bool quoted =
        name.size() > 2 && name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"');
    return quoted ? name.mid(1, name.size() - 2) : name;
}

// A quoted name may start with a digit ("1stMarkup"); inside or outside quotes, only letters,
// digits and underscores.
void checkColumn(const QString &name) {
    const QString bare = bareColumn(name);
    checkName(QStringLiteral("column"),
              bare.size() < name.size() && bare.front().isDigit() ? QLatin1Char('_') + bare : bare);
}

void checkTable(const QString &table, const QStringList &columns) {
    checkName(QStringLiteral("table"), table);
    if (columns.isEmpty())
        throw UserError(QStringLiteral("No column to write in %1.").arg(table));
}

void checkRow(const QString &table, const QStringList &columns) {
    checkTable(table, columns);
    for (const QString &c : columns)
        checkColumn(c);
}

// Throws UserError naming the first text of `values` longer than its column keeps.
void checkLengths(const QHash<QString, int> &lengths, const QStringList &columns,
                  const QVariantList &values, const FieldNames &fieldName) {
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.isEmpty())
            continue; // fits any column: not looked up
        const QString column = bareColumn(columns.at(i));
        // Names are mostly written in capitals already: no upper-case copy for them, nor a second
        // look for a name in capitals that is not a text column (an amount bound as text).
        auto limit = lengths.constFind(column);
        if (limit == lengths.cend() && !column.isUpper())
            limit = lengths.constFind(column.toUpper());
        // A character outside the basic plane takes two QChars but counts one.
        if (limit == lengths.cend() || text.size() <= *limit)
            continue;
        const qsizetype characters = text.toUcs4().size();
        if (characters <= *limit)
            continue;
        const QString field = fieldName ? fieldName(column) : QString();
        throw UserError(QStringLiteral("%1 is too long: %2 characters where at most %3 are kept. "
                                       "Nothing was saved.")
                            .arg(field.isEmpty() ? column : field)
                            .arg(characters)
                            .arg(*limit));
    }
}

// Column names are plain identifiers: letters compare without regard to case, and a length that
// differs settles most pairs at once.
bool sameColumn(const QString &a, const QString &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        const char16_t lower = x | 0x20;
        if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

} // namespace

RowValues::RowValues(std::initializer_list<std::pair<QString, QVariant>> values) {
    // Room for a few columns set after: a store adds its own to a shared list.
    columns_.reserve(qsizetype(values.size()) + 4);
    values_.reserve(qsizetype(values.size()) + 4);
    // Each name's length and first letter in any case, compared before the names themselves: a
    // store's row is made with every save.
    QVarLengthArray<quint32, 32> marks;
    for (const auto &[column, value] : values) {
        const quint32 mark = quint32(column.size()) << 16 |
                             (column.isEmpty() ? 0u : column.front().unicode() | 0x20u);
        for (qsizetype i = 0; i < marks.size(); ++i)
            if (marks[i] == mark && sameColumn(columns_.at(i), column))
                throw UserError(QStringLiteral("The column %1 is named twice.").arg(column));
        marks.append(mark);
        columns_.append(column);
        values_.append(value);
    }
}

RowValues &RowValues::set(const QString &column, const QVariant &value) {
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (sameColumn(columns_.at(i), column)) {
            values_[i] = value;
            return *this;
        }
    }
    columns_ << column;
    values_ << value;
    return *this;
}

FieldNames captionedFields(const QHash<QString, QString> &captions, const QString &prefix) {
    return [captions, prefix](const QString &column) {
        return prefix + captions.value(column.toUpper(), column);
    };
}

void checkTextLengths(const Db &db, const QString &table, const RowValues &row,
                      const FieldNames &fieldName) {
    checkTextLengths(db, table, row.columns(), row.values(), fieldName);
}

void checkTextLengths(const Db &db, const QString &table, const QStringList &columns,
                      const QVariantList &values, const FieldNames &fieldName) {
    checkName(QStringLiteral("table"), table);
    const QHash<QString, int> &lengths = db.textColumnLengths(table);
    if (!lengths.isEmpty())
        checkLengths(lengths, columns, values, fieldName);
}

int insertRow(const Db &db, const QString &table, const RowValues &row) {
    return insertRows(db, table, row.columns(), {row.values()});
}

int insertRows(const Db &db, const QString &table, const QStringList &columns,
               const std::vector<QVariantList> &rows, const QString &tail) {
    checkName(QStringLiteral("table"), table);
    return RowInsert(columns, tail).run(db, table, rows);
}

RowInsert::RowInsert(QStringList columns, const QString &tail) : columns_(std::move(columns)) {
    for (const QString &c : std::as_const(columns_))
        checkColumn(c);
    valuesHead_ =
        QStringLiteral(" (") + columns_.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    rowMarks_ = QLatin1Char('(') + placeholders(columns_.size()) + QLatin1Char(')');
    if (!tail.isEmpty())
        tail_ = QLatin1Char(' ') + tail;
}

int RowInsert::run(const Db &db, const QString &table,
                   const std::vector<QVariantList> &rows) const {
    checkTable(table, columns_); // its columns were checked when it was made
    if (rows.empty())
        return 0;
    const QHash<QString, int> &lengths = db.textColumnLengths(table);
    for (const QVariantList &row : rows) {
        if (row.size() != columns_.size())
            throw UserError(QStringLiteral("A row of %1 values for the %2 columns of %3.")
                                .arg(row.size())
                                .arg(columns_.size())
                                .arg(table));
        checkLengths(lengths, columns_, row, {});
    }
    // Appended into one reserved text, not formatted: the statement runs with every save.
    const auto statement = [&](qsizetype count) {
        QString sql;
        sql.reserve(12 + table.size() + valuesHead_.size() + count * (rowMarks_.size() + 2) +
                    tail_.size());
        sql += QLatin1String("INSERT INTO ");
        sql += table;
        sql += valuesHead_;
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                sql += QLatin1String(", ");
            sql += rowMarks_;
        }
        sql += tail_;
        return sql;
    };
    int changed = 0;
    const size_t batch = batchRows();
    for (size_t first = 0; first < rows.size(); first += batch) {
        const size_t end = std::min(rows.size(), first + batch);
        if (end - first == 1) {
            changed += db.exec(statement(1), rows[first]); // its values as they stand
            continue;
        }
        QVariantList values;
        values.reserve(qsizetype(end - first) * columns_.size());
        for (size_t i = first; i < end; ++i)
            values += rows[i];
        changed += db.exec(statement(qsizetype(end - first)), values);
    }
    return changed;
}

int RowInsert::runInSave(const Db &db, const QString &table,
                         const std::vector<QVariantList> &rows) const {
    if (db.backend() != Backend::Sqlite)
        return run(db, table, rows);
    int changed = 0;
    for (const QVariantList &row : rows)
        changed += run(db, table, {row});
    return changed;
}

size_t RowInsert::batchRows() const {
    // Well inside every back end's limit of bound values in one statement.
    return size_t(std::max<qsizetype>(1, 2500 / std::max<qsizetype>(1, columns_.size())));
}

int updateRow(const Db &db, const QString &table, const RowValues &row, const RowValues &keys) {
    checkRow(table, row.columns());
    checkTextLengths(db, table, row);
    QStringList sets;
    for (const QString &c : row.columns())
        sets << c + QStringLiteral(" = ?");
    QStringList where;
    for (const QString &k : keys.columns()) {
        checkColumn(k);
        where << k + QStringLiteral(" = ?");
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return db.exec(sql, row.values() + keys.values());
}

void upsertRow(const Db &db, const QString &table, const QStringList &keyColumns,
               const RowValues &row) {
    checkRow(table, row.columns());
    checkTextLengths(db, table, row);
    for (const QString &k : keyColumns)
        if (!row.columns().contains(k, Qt::CaseInsensitive))
            throw UserError(QStringLiteral("The key column %1 has no value.").arg(k));
    dialect::upsert(db, table, keyColumns, row.columns(), row.values());
}

QString placeholders(qsizetype count) {
    if (count <= 0)
        return {};
    // "?" and then ", ?" for each further value, written in place.
    QString out(count * 3 - 2, QChar(u' '));
    QChar *at = out.data();
    for (qsizetype i = 0; i < count; ++i, at += 3) {
        at[0] = QChar(u'?');
        if (i + 1 < count)
            at[1] = QChar(u',');
    }
    return out;
}

} // namespace tarvik::platform
