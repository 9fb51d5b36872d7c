#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::platform::dialect {

// True for a plain SQL identifier (letters, digits, underscore; not starting with a digit).
bool isIdentifier(const QString &name);
// Throws UserError unless the year id is exactly four digits.
void checkYearId(const QString &yearId);
// "QEL0013_" + "2026" -> "QEL0013_2026"; the base must end in "_" and the year be four digits.
QString yearTable(const QString &base, const QString &yearId);

QStringList listTables(const Db &db);
bool tableExists(const Db &db, const QString &table);
void dropTable(const Db &db, const QString &table);
// Per-year template tables: every table whose name ends in "_".
QStringList yearTemplates(const Db &db);
// Creates base+yearId from its template with keys and indexes; false when it already exists.
bool createYearTable(const Db &db, const QString &base, const QString &yearId);
// Creates every per-year table and view of a year; skips what exists.
void createYearTables(const Db &db, const QString &yearId);

// The column (or "alias.column") as a filter term no index may serve (SQLite: "+column"; PostgreSQL
// plans by its statistics and gets it unchanged). A sum over most of a year's lines reads the
// covering index of its GROUP BY column faster than it walks a date index and fetches every row,
// and SQLite's estimate of a date range cannot tell a day from the whole year.
QString unindexed(const Db &db, const QString &column);

// How an ORDER BY term compares, so that a printed list comes out alike on both back ends.
enum class SortAs { Number, Text };
// The expression as an ORDER BY term that sorts alike on SQLite and PostgreSQL: nulls first (as
// SQLite puts them), text in code-point order whatever the PostgreSQL server's locale.
QString sortTerm(const Db &db, const QString &expression, SortAs kind = SortAs::Number);

// " LIMIT ? OFFSET ?" for a list read in blocks, its two values appended to `values`: the rows
// after the first `skip`, at most `limit` of them (-1: all the rest). Empty when the whole list is
// asked for (no skip, no limit).
QString rowBlock(int skip, int limit, QVariantList &values);

// True when the statement broke a unique index or key (PostgreSQL 23505; SQLite's extended
// codes for UNIQUE and PRIMARY KEY, or its message where the driver gives the plain code).
bool isUniqueViolation(const DbError &error);

enum class LockMode { Shared, Exclusive };
// Waits for the lock (name, key) of the open company and holds it until the open transaction
// ends; shared holders run side by side, an exclusive one alone. PostgreSQL: an advisory lock,
// queued fairly, so a waiting exclusive holder is not passed by later shared ones. SQLite: its
// write transaction already keeps every other writer of the file out.
void holdTransactionLock(const Db &db, const QString &name, int key, LockMode mode);

// The declared length of each character column (VARCHAR(n), CHAR(n)) of a table, by its name in
// upper case, read from the schema (SQLite: the declared type; PostgreSQL: the catalogue through
// the search path). Db::textColumnLengths keeps what this reads.
QHash<QString, int> readTextColumnLengths(const Db &db, const QString &table);

// A value worked out by one statement and used by the statements sent after it in the same
// transaction, without a round trip to bring it to the program: `keep` runs the statement,
// keeps its value and gives it as text in a column KeptValue (no row when it gave none); `value`
// is an expression that gives it back (it fails, so the statement using it fails, when no row
// was kept).
struct KeptValue {
    BoundStatement keep;
    QString value;
};
// PostgreSQL: `sql` gives the value in a column named KeptValue and may change rows (UPDATE ...
// RETURNING ... AS KeptValue); `name` and `type` (the value's SQL type) are identifiers. SQLite
// has no round trip to save: none.
std::optional<KeptValue> keepForTransaction(const Db &db, const QString &name,
                                            const BoundStatement &sql, const QString &type);

// INSERT ... ON CONFLICT (keys) DO UPDATE: same text on both back ends.
void upsert(const Db &db, const QString &table, const QStringList &keyColumns,
            const QStringList &columns, const QVariantList &values);

} // namespace tarvik::platform::dialect
