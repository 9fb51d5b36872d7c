/*
 * Gives callers one set of database operations that behave alike on SQLite and PostgreSQL,
 * choosing the SQL by `db.backend()` on each call. A table or column name cannot be bound as a
 * parameter, so statements here carry it in their text, and the identifier checks run before that
 * text is built. The tables of a year grow out of templates: the tables ending in "_" are listed,
 * each is copied under its name plus the year, and the year's views follow last. The only state
 * kept between calls is the widths read from the upgrade files.
 */
#include "platform/Dialect.h"

#include "platform/Schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace tarvik::platform::dialect {

namespace {
// The ranges are spelled out because `QChar::isLetter` also accepts letters of other scripts,
// which must not count as part of a plain SQL name.
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

// Checked by hand, not by a pattern: every column of every row a save writes passes here.
bool isIdentifier(const QString &name) {
    // The empty test has to come first, since `front()` may not be called on an empty string.
    if (name.isEmpty() || !(isAsciiLetter(name.front()) || name.front() == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!(isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('_')))
            return false;
    return true;
}

// The id ends up inside table names, so its form is exact: "2026" passes, while "26", "2026a" and
// an empty id throw.
void checkYearId(const QString &yearId) {
    if (yearId.size() != 4 || !std::all_of(yearId.begin(), yearId.end(), isAsciiDigit))
        throw UserError(QStringLiteral("Invalid financial year id: %1").arg(yearId));
}

QString yearTable(const QString &base, const QString &yearId) {
    checkYearId(yearId);
    // A base that is an identifier followed by four digits is an identifier again, so callers may
    // put the result into a statement without a further check.
    if (!isIdentifier(base) || !base.endsWith(QLatin1Char('_')))
        throw UserError(QStringLiteral("Invalid per-year table name: %1").arg(base));
    return base + yearId;
}

static void checkIdentifier(const QString &name) {
    if (!isIdentifier(name))
        throw UserError(QStringLiteral("Invalid table name: %1").arg(name));
}

namespace {

// Columns that upgrades widened (ALTER COLUMN ... TYPE VARCHAR(n)), by table and column in upper
// case. SQLite has no such statement and keeps a company's first declaration, so its declared
// length would lag behind PostgreSQL's; read once from the shipped upgrade files.
const QHash<QString, QHash<QString, int>> &widenedColumns() {
    // Filled on the first call and then shared by reference for the life of the process;
    // initialising a local static is thread-safe.
    static const QHash<QString, QHash<QString, int>> widened = [] {
        QHash<QString, QHash<QString, int>> out;
        // A widening counts only when written in this form, with the column clause directly after
        // a plain table name. An upgrade phrased otherwise leaves the SQLite length at its first
        // declaration.
        static const QRegularExpression alter(
            QStringLiteral("ALTER\\s+TABLE\\s+([A-Za-z0-9_]+)\\s+ALTER\\s+COLUMN\\s+([A-Za-z0-9_]+)"
                           "\\s+TYPE\\s+(?:VARCHAR|CHARACTER\\s+VARYING)\\s*\\(\\s*(\\d+)\\s*\\)"),
            QRegularExpression::CaseInsensitiveOption);
        QDirIterator files(QStringLiteral(":/db/upgrade"), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = alter.globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                // A new entry starts at 0, so the largest width wins in whatever order the files
                // come: VARCHAR(40) in one and VARCHAR(60) in another give 60.
                int &width = out[m.captured(1).toUpper()][m.captured(2).toUpper()];
                width = std::max(width, m.captured(3).toInt());
            }
        }
        return out;
    }();
    return widened;
}

} // namespace

// Columns without a declared length are absent from the result, and an unknown table gives an
// empty one. PostgreSQL stores the length plus 4 in `atttypmod`, so VARCHAR(60) is held as 64 and
// read back as 60; an unlimited column holds -1 and is filtered out.
QHash<QString, int> readTextColumnLengths(const Db &db, const QString &table) {
    QHash<QString, int> lengths;
    if (!isIdentifier(table))
        return lengths;
    if (db.backend() == Backend::Sqlite) {
        // SQLite keeps the declared type as written and enforces no length.
        static const QRegularExpression sized(
            QStringLiteral(
                "^\\s*(N?VARCHAR|CHARACTER VARYING|N?CHAR|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const Row &r :
             db.rows(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table})) {
            const auto m = sized.match(toText(r.at(1)));
            if (m.hasMatch())
                lengths.insert(toText(r.at(0)).toUpper(), m.captured(2).toInt());
        }
        // Upgrades only ever raise a length here: a column declared VARCHAR(20) and widened to 60
        // reports 60, one declared with 80 stays at 80. Columns that the table itself does not
        // declare with a length are passed over.
        const auto widened = widenedColumns().constFind(table.toUpper());
        if (widened != widenedColumns().cend())
            for (auto it = widened->cbegin(); it != widened->cend(); ++it)
                if (lengths.contains(it.key()))
                    lengths[it.key()] = std::max(lengths.value(it.key()), it.value());
        return lengths;
    }
    // The table the search path finds for the unquoted name, as the statements find it.
    for (const Row &r :
         db.rows(QStringLiteral("SELECT a.attname, a.atttypmod - 4 FROM pg_attribute a "
                                "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT "
                                "a.attisdropped AND a.atttypmod > 4 AND a.atttypid IN "
                                "('varchar'::regtype, 'bpchar'::regtype)"),
                 {table}))
        lengths.insert(toText(r.at(0)).toUpper(), int(toInteger(r.at(1))));
    return lengths;
}

// Views and SQLite's own tables are left out, and PostgreSQL looks only in the current schema.
QStringList listTables(const Db &db) {
    QStringList out;
    const QString sql =
        db.backend() == Backend::Sqlite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite_%' ORDER BY name")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_type = 'BASE TABLE' "
                             "ORDER BY table_name");
    for (const Row &r : db.rows(sql))
        out << toText(r.at(0));
    return out;
}

// Unlike `listTables`, this counts views too, so a view of that name also makes `createYearTable`
// stand back. Case is ignored because PostgreSQL folds unquoted names to lower case and SQLite
// compares them without regard to it.
bool tableExists(const Db &db, const QString &table) {
    const QVariant v =
        db.backend() == Backend::Sqlite
            ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN "
                                       "('table','view') AND lower(name) = lower(?)"),
                        {table})
            : db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                       "table_schema = current_schema() AND table_name = lower(?)"),
                        {table});
    return toInteger(v) > 0;
}

void dropTable(const Db &db, const QString &table) {
    // Must precede the statement, which takes the name as plain text. A table that is not there is
    // no error.
    checkIdentifier(table);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
}

// The list is complete before the caller creates anything, and year tables end in a digit, so a
// new table is never taken for a template.
QStringList yearTemplates(const Db &db) {
    QStringList out;
    for (const QString &t : listTables(db))
        if (t.endsWith(QLatin1Char('_')))
            out << t;
    return out;
}

bool createYearTable(const Db &db, const QString &base, const QString &yearId) {
    // Checks both parts as well, which is what allows `base` to stand in the PostgreSQL statement
    // below.
    const QString target = yearTable(base, yearId);
    if (tableExists(db, target))
        return false;
    if (db.backend() == Backend::Postgres) {
        // INCLUDING ALL brings defaults, checks, keys and indexes, the indexes under names the
        // server picks; foreign keys are not copied by LIKE.
        db.exec(QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING ALL)").arg(target, base));
        return true;
    }
    // SQLite: replay the template's stored DDL with the year's name in place of the base name.
    const QRegularExpression baseName(QStringLiteral("\\b") + QRegularExpression::escape(base),
                                      QRegularExpression::CaseInsensitiveOption);
    // Rows with a NULL `sql` are the indexes SQLite makes itself for UNIQUE and PRIMARY KEY, and
    // replaying the CREATE TABLE makes them again. The table sorts first because its indexes need
    // it.
    const auto ddl = db.rows(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE "
                                            "lower(tbl_name) = lower(?) AND sql IS NOT NULL "
                                            "ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END"),
                             {base});
    for (const Row &r : ddl) {
        QString sql = r.text(QStringLiteral("sql"));
        // The base is replaced only where it begins a word, so index QEL0013_K1 becomes
        // QEL0013_2026K1. SQLite index names are unique per database, so a template's index must
        // begin with the base: K1_QEL0013_ would keep its name and clash.
        sql.replace(baseName, target);
        db.exec(sql);
    }
    return true;
}

void createYearTables(const Db &db, const QString &yearId) {
    // Checked here too, because with no templates the loop would pass an unchecked id on to the
    // views.
    checkYearId(yearId);
    for (const QString &base : yearTemplates(db))
        createYearTable(db, base, yearId);
    // Comes last, when the year's tables are all in place.
    schema::createYearViews(db, yearId);
}

QString unindexed(const Db &db, const QString &column) {
    // Each part is checked by itself, so "l.DAY" passes while "l." throws for its empty second
    // part.
    for (const QString &part : column.split(QLatin1Char('.')))
        checkIdentifier(part);
    // The unary plus leaves the value as it is, but the term is no longer a bare column, which is
    // what SQLite needs to match an index.
    return db.backend() == Backend::Sqlite ? QLatin1Char('+') + column : column;
}

QString sortTerm(const Db &db, const QString &expression, SortAs kind) {
    // Only text may take a collation; PostgreSQL rejects COLLATE on a number. SQLite's default
    // comparison goes by bytes already, so 'B' sorts before 'a' on both.
    const bool byCodePoint = kind == SortAs::Text && db.backend() == Backend::Postgres;
    return expression + (byCodePoint ? QStringLiteral(" COLLATE \"C\"") : QString()) +
           QStringLiteral(" NULLS FIRST");
}

std::optional<KeptValue> keepForTransaction(const Db &db, const QString &name,
                                            const BoundStatement &sql, const QString &type) {
    // Callers must handle the empty result by running the statement and binding its value
    // themselves.
    if (db.backend() != Backend::Postgres)
        return std::nullopt;
    // Both names are written into the SQL text, where no parameter can stand.
    if (!isIdentifier(name) || !isIdentifier(type))
        throw UserError(QStringLiteral("Invalid name of a kept value: %1 %2").arg(name, type));
    // A setting local to the transaction: gone with it, so a later transaction that kept nothing
    // reads "" (or an unknown setting), which the cast refuses. It is set once whether or not the
    // statement gave a value (none resets it to ""), so a value kept earlier in the same
    // transaction is never read in place of one that was not drawn.
    const QString setting = QStringLiteral("tarvik.") + name.toLower();
    // Both texts go into a single `arg` call, so a "%2" inside the caller's SQL is not replaced in
    // turn. The caller's statement stays in the outermost WITH, the only place where PostgreSQL
    // lets one change rows.
    return KeptValue{
        {QStringLiteral("WITH kept AS (%1) SELECT KeptValue FROM (SELECT "
                        "set_config('%2', (SELECT CAST(KeptValue AS TEXT) FROM kept "
                        "LIMIT 1), true) AS KeptValue) AS setting WHERE KeptValue <> ''")
             .arg(sql.sql, setting),
         sql.params},
        QStringLiteral("CAST(current_setting('%1') AS %2)").arg(setting, type)};
}

// Append the text at the end of the statement and call this after the other values are in
// `values`, since the placeholders are matched by position.
QString rowBlock(int skip, int limit, QVariantList &values) {
    if (skip <= 0 && limit < 0)
        return {};
    // SQLite takes OFFSET only after a LIMIT, so "all the rest" becomes the largest 64-bit number:
    // skip 50 with limit -1 binds 9223372036854775807 and 50.
    values << (limit < 0 ? std::numeric_limits<qint64>::max() : qint64(limit))
           << qint64(qMax(0, skip));
    return QStringLiteral(" LIMIT ? OFFSET ?");
}

// SQLite words its message "UNIQUE constraint failed" for a broken primary key as well, so the
// text test covers both kinds.
bool isUniqueViolation(const DbError &error) {
    const QString &code = error.code();
    return code == QLatin1String("23505") || code == QLatin1String("2067") ||
           code == QLatin1String("1555") ||
           error.message().contains(QLatin1String("UNIQUE constraint failed"));
}

void holdTransactionLock(const Db &db, const QString &name, int key, LockMode mode) {
    // Outside a transaction PostgreSQL would drop the lock as soon as the statement ended. The
    // test precedes the SQLite return so that a wrong call fails on both back ends.
    if (!db.inTransaction())
        throw UserError(
            QStringLiteral("The lock \"%1\" is held only inside a transaction.").arg(name));
    if (db.backend() == Backend::Sqlite)
        return;
    // One lock space per company schema.
    db.exec(QStringLiteral("SELECT %1(hashtext(current_schema() || ':' || ?), ?)")
                .arg(mode == LockMode::Shared ? QStringLiteral("pg_advisory_xact_lock_shared")
                                              : QStringLiteral("pg_advisory_xact_lock")),
            {name, key});
}

void upsert(const Db &db, const QString &table, const QStringList &keyColumns,
            const QStringList &columns, const QVariantList &values) {
    checkIdentifier(table);
    QStringList sets;
    for (const QString &c : columns) {
        checkIdentifier(c);
        // On a conflict the key columns already hold these values, so they are not assigned. Key
        // CODE with columns CODE and NAME ends in DO UPDATE SET NAME = excluded.NAME.
        if (!keyColumns.contains(c, Qt::CaseInsensitive))
            sets << QStringLiteral("%1 = excluded.%1").arg(c);
    }
    for (const QString &k : keyColumns)
        checkIdentifier(k);
    // One mark per column, so `values` must have the same count and order as `columns`.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Both back ends demand a unique index or key on exactly the key columns, otherwise the
    // statement fails.
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) ")
                      .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')),
                           keyColumns.join(QLatin1Char(',')));
    // When all columns are keys nothing is left to assign, and DO UPDATE SET with an empty list is
    // not valid SQL.
    sql += sets.isEmpty() ? QStringLiteral("DO NOTHING")
                          : QStringLiteral("DO UPDATE SET ") + sets.join(QLatin1Char(','));
    db.exec(sql, values);
}

} // namespace tarvik::platform::dialect
