#pragma once

#include "platform/Db.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tarvik::platform {

// Writes one row by column name, so a store names each value beside its column:
//
//     insertRow(db, QStringLiteral("TACR"), {{"VRDATE", date}, {"PRTYCODE", party}, ...});
//     updateRow(db, yearTable("QEL0013_", yearId), {{"AMOUNT", amount}}, {{"TRANID", id}});
//
// Table and column names must be plain identifiers (per-year names come from
// dialect::yearTable), a column's in double quotes where the schema keeps its letter case or a
// reserved word ("Desc"; both back ends read the quotes alike); anything else, or a row without
// columns, is refused with a UserError before any SQL runs. Every value is bound; an invalid or
// null QVariant writes NULL. A text longer than its column's declared length is refused the same
// way on both back ends (SQLite would keep it whole, PostgreSQL fail with a message naming no
// field); a save calls checkTextLengths itself before it draws a number, so a refused text uses
// none up.

// Column values of one row, in the order they were set.
class RowValues {
public:
    RowValues() = default;
    // A column named twice in the list is refused (UserError): one of the two is a slip.
    RowValues(std::initializer_list<std::pair<QString, QVariant>> values);

    // Sets a column's value; a column set again (in any letter case) takes the new value in
    // its first place.
    RowValues &set(const QString &column, const QVariant &value);

    bool isEmpty() const { return columns_.isEmpty(); }
    const QStringList &columns() const { return columns_; }
    const QVariantList &values() const { return values_; }

private:
    QStringList columns_;
    QVariantList values_;
};

// The name a refusal gives a column's field; the column's own name when there is none.
using FieldNames = std::function<QString(const QString &column)>;
// Field names from a table of captions keyed by the columns' names in capitals (a column without
// one keeps its own name), each after `prefix`: captionedFields(captions, "Row 2, ") names PMUNIT
// "Row 2, Unit".
FieldNames captionedFields(const QHash<QString, QString> &captions, const QString &prefix = {});

// Throws UserError naming the field of the first text of `row` longer than its column of `table`
// keeps (counted in characters, as the servers count them).
void checkTextLengths(const Db &db, const QString &table, const RowValues &row,
                      const FieldNames &fieldName = {});
// The same for `values` of `columns` (one value a column), without naming them again.
void checkTextLengths(const Db &db, const QString &table, const QStringList &columns,
                      const QVariantList &values, const FieldNames &fieldName = {});

// INSERT INTO table (columns) VALUES (?, ...); returns the rows changed (1, or -1 when the
// driver cannot tell).
int insertRow(const Db &db, const QString &table, const RowValues &row);

// INSERT INTO table (columns) VALUES (...), (...) ...: rows of many values against one list of
// columns, each row its values in the columns' order (a row of another length is refused), in as
// few statements as the back ends' limits on bound values allow; `tail` follows each VALUES list
// (an ON CONFLICT clause). Returns the rows changed.
//
//     insertRows(db, "QBSP201", {"INVNO", "SLNO", "NACCODE"}, {{bill, 1, 4001}, {bill, 2, 4002}});
int insertRows(const Db &db, const QString &table, const QStringList &columns,
               const std::vector<QVariantList> &rows, const QString &tail = {});

// The same insert with its columns checked and its text written once: a statement run with every
// save keeps one as a static, and each run only names its table and binds its rows.
//
//     static const RowInsert lines({"VRDATE", "SLNO", "NACCODE"});
//     lines.run(db, yearTable("QEL0013_", yearId), rows);
class RowInsert {
public:
    explicit RowInsert(QStringList columns, const QString &tail = {});
    int run(const Db &db, const QString &table, const std::vector<QVariantList> &rows) const;
    // The same for the few rows of a save inside its transaction: on SQLite one statement a row,
    // since for a statement of several rows SQLite copies every page it changes into a statement
    // journal (a temporary file past 64 KB) in case it fails halfway; on PostgreSQL in one
    // statement, one round trip.
    int runInSave(const Db &db, const QString &table, const std::vector<QVariantList> &rows) const;
    // The rows one statement of run() takes: a writer that hands over this many at a time runs one
    // kept statement for each batch.
    size_t batchRows() const;

private:
    QStringList columns_;
    QString valuesHead_; // " (A, B) VALUES "
    QString rowMarks_;   // "(?, ?)"
    QString tail_;       // " ON CONFLICT ...", or empty
};

// UPDATE table SET column = ?, ... WHERE key = ? AND ...; returns the rows changed. No keys
// updates every row: only for one-row tables (a settings or version row).
int updateRow(const Db &db, const QString &table, const RowValues &row, const RowValues &keys);

// INSERT, or UPDATE of the non-key columns when a row with the same keys exists (the key
// columns must be among the row's columns and form a unique key of the table).
void upsertRow(const Db &db, const QString &table, const QStringList &keyColumns,
               const RowValues &row);

// "?, ?, ?": the placeholders of `count` bound values (a VALUES or IN list).
QString placeholders(qsizetype count);

} // namespace tarvik::platform
