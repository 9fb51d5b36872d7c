#include "platform/Db.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Log.h"
#include "platform/SqliteConfig.h"
#include "platform/SqliteVfs.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace tarvik::platform {

// How many prepared statements a connection keeps: every save's own statements fit, a report's
// one-off texts push out only the least recently used.
constexpr qsizetype statementCacheSize = 96;

// Prepared statements kept by their text, the most recently used few; an entry is busy while a
// caller reads its rows.
template <typename Entry> class KeptStatements {
public:
    // The free entry for this text; null when there is none or it is busy (`busy` tells which).
    std::shared_ptr<Entry> find(const QString &sql, bool &busy) {
        auto it = entries_.find(sql);
        busy = it != entries_.end() && it.value()->busy;
        if (it == entries_.end() || busy)
            return nullptr;
        it.value()->lastUse = ++uses_;
        return it.value();
    }
    void keep(const QString &sql, std::shared_ptr<Entry> entry) {
        if (entries_.size() >= statementCacheSize)
            evictLeastRecent();
        entry->lastUse = ++uses_;
        entries_.insert(sql, std::move(entry));
    }
    void remove(const QString &sql) { entries_.remove(sql); }
    void clear() { entries_.clear(); }

private:
    void evictLeastRecent() {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (!it.value()->busy &&
                (oldest == entries_.end() || it.value()->lastUse < oldest.value()->lastUse))
                oldest = it;
        if (oldest != entries_.end())
            entries_.erase(oldest);
    }
    QHash<QString, std::shared_ptr<Entry>> entries_;
    quint64 uses_ = 0;
};

// A statement of the driver's, kept for long lists read straight from the driver's query.
struct CachedStatement {
    QSqlQuery query;
    std::shared_ptr<const QStringList> columns; // read once, after the first run
    quint64 lastUse = 0;
    bool busy = false;
    explicit CachedStatement(const QSqlDatabase &db) : query(db) {}
};

// A statement compiled by SQLite itself: binding and reading through the driver's query cost
// more than the statement (every bound value is looked up by a generated placeholder name).
struct SqliteStatement {
    sqlite3_stmt *stmt = nullptr;
    std::shared_ptr<const QStringList> columns;
    quint64 lastUse = 0;
    bool busy = false;
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement() { sqlite3_finalize(stmt); }
};

// A statement prepared on the PostgreSQL server under a name of ours and run with its values
// sent apart from its text: the driver writes every value into an EXECUTE the server parses.
struct PgStatement {
    QByteArray name;
    int paramCount = 0;
    std::shared_ptr<const QStringList> columns;
    quint64 lastUse = 0;
    bool busy = false; // stays false: its result is read whole, so it is free again at once
    // Where its name goes when it is dropped: the server forgets it with the next statement.
    std::shared_ptr<QByteArrayList> retired;
    PgStatement() = default;
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;
    ~PgStatement() {
        if (retired)
            retired->append(name);
    }
};

struct Db::State {
    QString connectionName;
    Backend backend = Backend::Sqlite;
    sqlite3 *sqlite = nullptr; // the driver's own connection handle
    PGconn *pg = nullptr;      // the same, on PostgreSQL
    QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble; // PostgreSQL's NUMERIC
    int depth = 0;
    // Counts the times a lost connection was opened again: a transaction begun before is gone.
    int generation = 0;
    QStringList searchPath; // PostgreSQL: set again on a re-opened connection
    KeptStatements<CachedStatement> statements;
    KeptStatements<SqliteStatement> sqliteStatements;
    KeptStatements<PgStatement> pgStatements;
    std::shared_ptr<QByteArrayList> pgRetired = std::make_shared<QByteArrayList>();
    quint64 pgNames = 0;
    Db::StatementObserver observer;
    // PostgreSQL: savepoints opened and released but not sent yet; they go in front of the next
    // statement, in the same round trip.
    std::vector<BoundStatement> deferred;
    // Text column lengths by table (upper case, and as a caller wrote it), read on first use.
    QHash<QString, QHash<QString, int>> textLengths;

    // Kept statements belong to the connection: they go before it closes.
    void dropStatements() {
        textLengths.clear();
        statements.clear();
        sqliteStatements.clear();
        pgStatements.clear();
    }
    // PostgreSQL: the kept statement for this text, or a new one not yet on the server.
    std::shared_ptr<PgStatement> pgStatement(const QString &sql, bool &isNew) {
        bool busy = false;
        if (auto kept = pgStatements.find(sql, busy)) {
            isNew = false;
            return kept;
        }
        isNew = true;
        auto entry = std::make_shared<PgStatement>();
        entry->name = QByteArrayLiteral("tarvik_") + QByteArray::number(++pgNames);
        return entry;
    }
    void forgetRetired();
    std::optional<Lease> runOnServer(const QString &sql, const QVariantList &params,
                                     QString &lostReason);
    // `out` gets the result of the statement at `resultAt` (the last when none is given).
    bool runPipeline(const std::vector<BoundStatement> &batch, QString &failedSql,
                     QString &lostReason, std::optional<Lease> *out = nullptr,
                     std::optional<size_t> resultAt = std::nullopt);
    // The kept statement for this text, prepared on first use; null when it is in use already
    // (a statement run again while its rows are read) or cannot be prepared (error says why).
    std::shared_ptr<CachedStatement> statement(const QSqlDatabase &db, const QString &sql,
                                               QSqlError &error) {
        bool busy = false;
        if (auto kept = statements.find(sql, busy))
            return kept;
        if (busy)
            return nullptr;
        auto entry = std::make_shared<CachedStatement>(db);
        entry->query.setForwardOnly(true);
        if (!entry->query.prepare(sql)) {
            error = entry->query.lastError();
            return nullptr;
        }
        statements.keep(sql, entry);
        return entry;
    }

    ~State() {
        dropStatements();
        if (!connectionName.isEmpty() && QSqlDatabase::contains(connectionName)) {
            {
                QSqlDatabase db = QSqlDatabase::database(connectionName, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(connectionName);
        }
    }
};

namespace {

// The value SQLite reads back for a column: the same types the driver's query gives, so a row
// reads alike whichever way its statement ran.
QVariant sqliteValue(sqlite3_stmt *stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                              sqlite3_column_bytes(stmt, column)));
    }
}

std::shared_ptr<const QStringList> sqliteColumns(sqlite3_stmt *stmt) {
    auto names = std::make_shared<QStringList>();
    const int count = sqlite3_column_count(stmt);
    names->reserve(count);
    for (int i = 0; i < count; ++i)
        names->append(QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(QLatin1Char('"')));
    return names;
}

[[noreturn]] void raiseSqlite(sqlite3 *db, const QString &sql) {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql,
                  QString::number(sqlite3_extended_errcode(db)));
}

// The type the driver's query gives a PostgreSQL column of this type oid (2278 counts as an
// integer there, as the driver has it).
QMetaType pgType(Oid type) {
    switch (type) {
    case 16:
        return QMetaType::fromType<bool>();
    case 20:
        return QMetaType::fromType<qlonglong>();
    case 21:
    case 23:
    case 24:
    case 28:
    case 29:
    case 2278:
        return QMetaType::fromType<int>();
    case 700:
    case 701:
    case 1700:
        return QMetaType::fromType<double>();
    case 702:
    case 703:
    case 1082:
        return QMetaType::fromType<QDate>();
    case 1083:
    case 1266:
        return QMetaType::fromType<QTime>();
    case 1114:
    case 1184:
        return QMetaType::fromType<QDateTime>();
    case 17:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// A PostgreSQL value read as the driver's query reads it, so a row reads alike whichever way
// its statement ran: a positive BIGINT comes unsigned, NUMERIC as text under high precision,
// a null with its column's type.
QVariant pgValue(const PGresult *result, int row, int column,
                 QSql::NumericalPrecisionPolicy precision) {
    const Oid oid = PQftype(result, column);
    const QMetaType type = pgType(oid);
    if (PQgetisnull(result, row, column))
        return QVariant(type, nullptr);
    const char *text = PQgetvalue(result, row, column);
    const QByteArray bytes = QByteArray::fromRawData(text, PQgetlength(result, row, column));
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(text[0] == 't');
    case QMetaType::LongLong:
        return text[0] == '-' ? QVariant(bytes.toLongLong()) : QVariant(bytes.toULongLong());
    case QMetaType::Int:
        return QVariant(bytes.toInt());
    case QMetaType::Double: {
        if (oid == 1700 && precision == QSql::HighPrecision)
            return QVariant(QString::fromLatin1(bytes));
        bool ok = false;
        double number = bytes.toDouble(&ok);
        if (!ok) {
            if (qstricmp(text, "NaN") == 0)
                number = qQNaN();
            else if (qstricmp(text, "Infinity") == 0)
                number = qInf();
            else if (qstricmp(text, "-Infinity") == 0)
                number = -qInf();
            else
                return QVariant();
        }
        if (oid == 1700 && precision == QSql::LowPrecisionInt64)
            return QVariant(qlonglong(number));
        if (oid == 1700 && precision == QSql::LowPrecisionInt32)
            return QVariant(int(number));
        return QVariant(number);
    }
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(bytes), Qt::ISODate));
    case QMetaType::QDateTime: {
        QString stamp = QString::fromLatin1(bytes);
        const QStringView time = QStringView(stamp).mid(11);
        if (!time.contains(QLatin1Char('-')) && !time.contains(QLatin1Char('+')) &&
            !time.endsWith(QLatin1Char('Z')))
            stamp += QLatin1Char('Z'); // the session's time zone is UTC
        return QVariant(QDateTime::fromString(stamp, Qt::ISODate));
    }
    case QMetaType::QByteArray: {
        size_t length = 0;
        unsigned char *raw =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(length));
        PQfreemem(raw);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(bytes));
    }
}

// The text PostgreSQL reads for a bound value that is not null: what the driver writes into its
// statement for it, without the quotes.
QByteArray pgParam(PGconn *conn, const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->toUtf8();
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (qIsNaN(number))
            return QByteArrayLiteral("NaN");
        if (qIsInf(number))
            return number < 0 ? QByteArrayLiteral("-Infinity") : QByteArrayLiteral("Infinity");
        return value.toString().toLatin1();
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        size_t length = 0;
        unsigned char *escaped =
            PQescapeByteaConn(conn, reinterpret_cast<const unsigned char *>(bytes.constData()),
                              size_t(bytes.size()), &length);
        QByteArray out(reinterpret_cast<const char *>(escaped)); // length counts the final NUL
        PQfreemem(escaped);
        return out;
    }
    case QMetaType::QDateTime:
        // The driver sends the moment with its offset; as UTC it lands alike in a column with
        // or without a time zone (the session's zone is UTC).
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

// The statement with PostgreSQL's numbered placeholders for the question marks outside quoted
// text and names; `count` gets how many there are.
QByteArray pgStatementText(const QString &sql, int &count) {
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    count = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++count);
        } else {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            out += c;
        }
    }
    return out.toUtf8();
}

bool isPgConnectionFailure(PGconn *conn, const QString &code) {
    return PQstatus(conn) != CONNECTION_OK || code.startsWith(QLatin1String("08")) ||
           code.startsWith(QLatin1String("57P0"));
}

// A server's FATAL or PANIC ends its session, whatever the code: the statement's own errors are
// plain ERRORs. A failure without a code is libpq's own: it could not talk to the server.
bool endsPgSession(const PGresult *result) {
    const char *code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (!code || !*code)
        return true;
    const char *severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
    return severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
}

// Why a session is taken as lost, in one line.
QString pgLostReason(PGconn *conn, const PGresult *result) {
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : "");
    if (message.trimmed().isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn));
    message = message.section(QLatin1Char('\n'), 0, 0).simplified();
    return message.isEmpty() ? QStringLiteral("no reason given") : message;
}

// A failed PostgreSQL result: raises the server's error worded as the driver words it, or,
// when the connection is gone, returns the first line of why.
QString pgFailure(PGconn *conn, const PGresult *result, const QString &sql) {
    const QString code =
        result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : "");
    if (message.trimmed().isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn));
    if (isPgConnectionFailure(conn, code) || (result && endsPgSession(result)))
        return pgLostReason(conn, result);
    if (!code.isEmpty())
        message += QStringLiteral("(%1)").arg(code);
    message = message.trimmed();
    if (message.isEmpty())
        message = QStringLiteral("The database gave no reason why the statement failed.");
    throw DbError(message, sql, code);
}

} // namespace

// A statement that has run: a kept or one-off statement of the driver's, or one of SQLite's
// own. A kept one is reset and freed for the next caller when the lease ends, so it holds no
// read lock in between.
class Db::Lease {
public:
    explicit Lease(std::shared_ptr<CachedStatement> kept) : kept_(std::move(kept)) {
        kept_->busy = true;
    }
    explicit Lease(QSqlQuery own) : own_(std::move(own)) {}
    Lease(std::shared_ptr<SqliteStatement> statement, sqlite3 *db)
        : sqlite_(std::move(statement)), db_(db) {
        sqlite_->busy = true;
    }
    // PostgreSQL: a statement's whole result, owned from here on.
    Lease(std::shared_ptr<PgStatement> statement, PGresult *result,
          QSql::NumericalPrecisionPolicy precision)
        : pg_(std::move(statement)), result_(result), precision_(precision) {}
    Lease(Lease &&other) noexcept
        : kept_(std::move(other.kept_)), own_(std::move(other.own_)),
          sqlite_(std::move(other.sqlite_)), db_(other.db_), pg_(std::move(other.pg_)),
          result_(std::exchange(other.result_, nullptr)), pgRow_(other.pgRow_),
          precision_(other.precision_), texts_(std::move(other.texts_)),
          utf8_(std::move(other.utf8_)), utf8End_(std::exchange(other.utf8End_, nullptr)),
          step_(other.step_) {}
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    Lease &operator=(Lease &&) = delete;
    ~Lease() {
        if (kept_) {
            kept_->query.finish();
            kept_->busy = false;
        }
        if (sqlite_) {
            sqlite3_reset(sqlite_->stmt);
            sqlite3_clear_bindings(sqlite_->stmt);
            sqlite_->busy = false;
        }
        PQclear(result_);
    }
    QSqlQuery &query() { return kept_ ? kept_->query : *own_; }
    std::shared_ptr<const QStringList> columns();

    // SQLite: binds the values as the driver would and runs the statement to its first row.
    void start(const QVariantList &params, const QString &sql);
    // Positions on the next row; false at the end. A read error raises.
    bool next(const QString &sql);
    QVariant value(int column);
    qint64 integer(int column);
    QDate date(int column);
    Row row(const std::shared_ptr<const QStringList> &names);
    int rowsAffected();

private:
    // `type` is the value's type, read once by start().
    void bind(int index, const QVariant &value, int type, const QString &sql);
    int bindString(int index, const QString &text);

    std::shared_ptr<CachedStatement> kept_;
    std::optional<QSqlQuery> own_; // none for SQLite's own statements: a query costs to make
    std::shared_ptr<SqliteStatement> sqlite_;
    sqlite3 *db_ = nullptr;
    std::shared_ptr<PgStatement> pg_;
    PGresult *result_ = nullptr;
    int pgRow_ = -1;
    QSql::NumericalPrecisionPolicy precision_ = QSql::LowPrecisionDouble;
    // Bound texts stay alive until the statement is reset: SQLite reads them as they are.
    std::vector<QByteArray> texts_;
    // The statement's texts in UTF-8, end to end in one buffer sized before the first is bound.
    std::unique_ptr<char[]> utf8_;
    char *utf8End_ = nullptr;
    enum class Step { NotRun, RowWaiting, OnRow, Done } step_ = Step::NotRun;
};

// ---- Row ----

int Row::indexOf(const QString &name) const {
    if (!names_)
        return -1;
    // Callers almost always spell the column as the statement does: the exact match is cheap.
    const qsizetype exact = names_->indexOf(name);
    if (exact >= 0)
        return int(exact);
    for (int i = 0; i < names_->size(); ++i)
        if (names_->at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Row::value(const QString &name) const {
    int i = indexOf(name);
    return i < 0 ? QVariant() : values_[size_t(i)];
}

QVariant Row::at(int index) const {
    return index >= 0 && index < size() ? values_[size_t(index)] : QVariant();
}

QString Row::columnName(int index) const {
    return names_ && index >= 0 && index < names_->size() ? names_->at(index) : QString();
}

qint64 toInteger(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return qint64(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default: {
        const QString t = value.toString().trimmed();
        bool ok = false;
        qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
        double d = t.toDouble(&ok);
        return ok ? qint64(d) : 0;
    }
    }
}

QString toText(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return dates::toIso(value.toDate());
    return value.toString();
}

QString integerText(qint64 value) {
    char text[24];
    const char *end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return QString::fromLatin1(text, end - text);
}

QString Row::text(const QString &name) const {
    return toText(value(name));
}
qint64 Row::integer(const QString &name) const {
    return toInteger(value(name));
}
double Row::number(const QString &name) const {
    QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toString().toDouble();
}
Money Row::money(const QString &name) const {
    return Money::fromVariant(value(name));
}
Quantity Row::quantity(const QString &name) const {
    return Quantity::fromVariant(value(name));
}
QDate Row::date(const QString &name) const {
    return dates::fromVariant(value(name));
}

// ---- PgParams ----

PgParams PgParams::fromConnectionString(const QString &text) {
    PgParams p;
    const auto parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("host"))
            p.host = value;
        else if (key == QLatin1String("port"))
            p.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            p.database = value;
        else if (key == QLatin1String("user"))
            p.user = value;
        else if (key == QLatin1String("password"))
            p.password = value;
    }
    return p;
}

// ---- Db ----

namespace {

QString errorText(const QSqlError &error) {
    QString message = error.databaseText();
    if (message.trimmed().isEmpty())
        message = error.text();
    return message.trimmed();
}

[[noreturn]] void raise(const QSqlError &error, const QString &sql) {
    QString message = errorText(error);
    if (message.isEmpty())
        message = QStringLiteral("The database gave no reason why the statement failed.");
    throw DbError(message, sql, error.nativeErrorCode());
}

// The value bound in place of `v`, into `out`; false when `v` binds as it stands. PostgreSQL
// cannot store a NUL character in text, and its driver cuts the statement short at one; it is
// taken out on both back ends so that both keep the same text.
bool convertForBinding(const QVariant &v, int type, QVariant &out) {
    if (type == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(v.constData());
        // Scanned in place: most texts bound are a few characters long.
        if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isNull(); }))
            return false;
        qCInfo(logPlatform) << "NUL characters taken out of a value before it was stored";
        out = QString(text).remove(QChar(0));
        return true;
    }
    if (type == QMetaType::QDate) {
        out = dates::toVariant(*static_cast<const QDate *>(v.constData()));
        return true;
    }
    if (type < QMetaType::User)
        return false;
    if (type == qMetaTypeId<Money>()) {
        out = static_cast<const Money *>(v.constData())->toVariant();
        return true;
    }
    if (type == qMetaTypeId<Quantity>()) {
        out = static_cast<const Quantity *>(v.constData())->toVariant();
        return true;
    }
    return false;
}

QVariant boundValue(const QVariant &v) {
    QVariant out;
    return convertForBinding(v, v.typeId(), out) ? out : v;
}

void bindAll(QSqlQuery &q, const QVariantList &params) {
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, boundValue(params[i]));
}

bool runQuery(QSqlQuery &q, const QString &sql, const QVariantList &params) {
    q.setForwardOnly(true);
    if (params.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    bindAll(q, params);
    return q.exec();
}

// Statements that change the schema: a kept statement may name what they changed (PostgreSQL
// refuses a kept SELECT * whose columns changed).
bool changesSchema(const QString &sql) {
    qsizetype start = 0;
    while (start < sql.size() && sql[start].isSpace())
        ++start;
    const QStringView head = QStringView(sql).mid(start);
    for (const char *word : {"CREATE", "ALTER", "DROP", "ATTACH", "DETACH"})
        if (head.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// The session settings of a PostgreSQL connection, on a new or a re-opened connection. No JIT
// compiling: the planner's cost of a grouping or sort with subqueries per row runs into the
// millions even under a LIMIT, and compiling it took seconds where reading a screen takes
// milliseconds. The session's zone is UTC whatever zone the server was started in: the driver
// binds a moment as UTC with its offset and reads one without an offset as UTC, and a column
// without a time zone would otherwise store the server's local time of it (the company's own
// columns are dates, which no zone changes).
void startPostgresSession(const QSqlDatabase &db, const QStringList &searchPath) {
    QStringList statements{QStringLiteral("SET client_min_messages TO WARNING"),
                           QStringLiteral("SET jit TO off"),
                           QStringLiteral("SET TimeZone TO 'UTC'")};
    if (!searchPath.isEmpty())
        statements << QStringLiteral("SET search_path TO ") + searchPath.join(QLatin1Char(','));
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            raise(q.lastError(), sql);
    }
}

bool isConnectionFailure(const QSqlDatabase &db, const QSqlError &error) {
    const QString code = error.nativeErrorCode();
    return !db.isOpen() || code.startsWith(QLatin1String("08")) ||
           code.startsWith(QLatin1String("57P0"));
}

// Statements that may run again after the connection was lost: they change nothing, or only
// open a transaction.
bool runsAgainSafely(const QString &sql) {
    const QString text = sql.trimmed();
    qsizetype n = 0;
    while (n < text.size() && text[n].isLetter())
        ++n;
    const QString head = text.left(n).toUpper();
    return head == QLatin1String("SELECT") || head == QLatin1String("BEGIN") ||
           head == QLatin1String("SET");
}

QString describe(const QSqlDatabase &db) {
    return QStringLiteral("%1 on %2:%3").arg(db.databaseName(), db.hostName()).arg(db.port());
}

QString lostMessage(const QSqlDatabase &db, const QString &reason) {
    return reason.isEmpty()
               ? QStringLiteral("The connection to the database %1 was lost.").arg(describe(db))
               : QStringLiteral("The connection to the database %1 was lost (%2).")
                     .arg(describe(db), reason);
}

// The driver's own connection handle, for the statements run without its query.
PGconn *pgHandle(const QSqlDatabase &db) {
    const QVariant handle = db.driver()->handle();
    // The driver's type is named after libpq's struct behind the PGconn typedef.
    if (handle.isValid() &&
        (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn *const *>(handle.constData());
    return nullptr;
}

std::shared_ptr<const QStringList> resultColumns(const QSqlQuery &q) {
    auto names = std::make_shared<QStringList>();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        names->append(rec.fieldName(i));
    return names;
}

// next() gives false both at the end and on a read error: a damaged page must not pass for the
// end of the rows.
void checkRead(const QSqlQuery &q, const QString &sql) {
    if (q.lastError().isValid())
        raise(q.lastError(), sql);
}

// Values the driver binds as NULL: an empty variant and the null texts, dates and times; `type`
// is the value's type.
bool isNullValue(const QVariant &v, int type) {
    if (type == QMetaType::UnknownType || v.isNull())
        return true;
    switch (type) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(v.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    default:
        return false;
    }
}

// Compiles the first statement of the text; a second one is refused, as the driver does.
std::shared_ptr<SqliteStatement> prepareSqlite(sqlite3 *db, const QString &sql, bool kept) {
    auto entry = std::make_shared<SqliteStatement>();
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()),
                           kept ? SQLITE_PREPARE_PERSISTENT : 0, &entry->stmt, &tail) != SQLITE_OK)
        raiseSqlite(db, sql);
    if (tail && !QByteArray(tail).trimmed().isEmpty())
        throw DbError(QStringLiteral("Unable to execute multiple statements at a time"), sql,
                      QString::number(SQLITE_MISUSE));
    if (!entry->stmt)
        throw DbError(QStringLiteral("The statement is empty."), sql);
    return entry;
}

} // namespace

Db Db::openSqlite(const QString &path, const QString &connectionName) {
    sqliteconfig::configure();
    sqlitevfs::install();
    Db db;
    db.state_ = std::make_shared<State>();
    db.state_->connectionName = connectionName;
    db.state_->backend = Backend::Sqlite;
    QSqlDatabase q = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    q.setDatabaseName(path);
    // URI names let a database be attached read-only.
    q.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_URI"));
    if (!q.open())
        throw DbError(q.lastError().text(), path);
    const QVariant handle = q.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        db.state_->sqlite = *static_cast<sqlite3 *const *>(handle.constData());
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // The log is written back into the file every 10,000 pages (40 MB) rather than SQLite's
    // 1,000: a save writes some 25 pages, mostly the same index and running-row pages as the save
    // before it, so a longer log copies each of them back and syncs the file ten times less often.
    db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=10000"));
    // A page cache of 64 MB: lists of 100,000 parties in name order read the tables' pages out
    // of order, and the default 2 MB makes every row a read from the file.
    db.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    return db;
}

Db Db::openPostgres(const PgParams &params, const QString &connectionName,
                    const QStringList &searchPath) {
    Db db;
    db.state_ = std::make_shared<State>();
    db.state_->connectionName = connectionName;
    db.state_->backend = Backend::Postgres;
    QSqlDatabase q = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    q.setHostName(params.host);
    q.setPort(params.port);
    q.setDatabaseName(params.database);
    q.setUserName(params.user);
    q.setPassword(params.password);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    for (const QString &schema : searchPath)
        if (!dialect::isIdentifier(schema))
            throw UserError(QStringLiteral("Invalid schema name: %1").arg(schema));
    db.state_->searchPath = searchPath;
    if (!q.open())
        throw DbError(errorText(q.lastError()), QString());
    startPostgresSession(q, searchPath);
    db.state_->pg = pgHandle(q);
    db.state_->precision = q.driver()->numericalPrecisionPolicy();
    return db;
}

bool Db::isOpen() const {
    return state_ && QSqlDatabase::contains(state_->connectionName) && driverDatabase().isOpen();
}

Backend Db::backend() const {
    return state_ ? state_->backend : Backend::Sqlite;
}

QString Db::connectionName() const {
    return state_ ? state_->connectionName : QString();
}

QSqlDatabase Db::database() const {
    if (!state_)
        return {};
    // A query of the driver's runs after the statements still waiting to be sent.
    if (!state_->deferred.empty())
        sendDeferred();
    return driverDatabase();
}

QSqlDatabase Db::driverDatabase() const {
    return QSqlDatabase::database(state_->connectionName, false);
}

void Db::close() {
    state_.reset();
}

std::shared_ptr<const QStringList> Db::Lease::columns() {
    if (pg_) {
        if (!pg_->columns) {
            auto names = std::make_shared<QStringList>();
            for (int i = 0; i < PQnfields(result_); ++i)
                names->append(QString::fromUtf8(PQfname(result_, i)));
            pg_->columns = std::move(names);
        }
        return pg_->columns;
    }
    if (sqlite_) {
        if (!sqlite_->columns)
            sqlite_->columns = sqliteColumns(sqlite_->stmt);
        return sqlite_->columns;
    }
    if (!kept_)
        return resultColumns(*own_);
    if (!kept_->columns)
        kept_->columns = resultColumns(kept_->query);
    return kept_->columns;
}

void Db::Lease::bind(int index, const QVariant &value, int type, const QString &sql) {
    sqlite3_stmt *stmt = sqlite_->stmt;
    const auto bindText = [&](QByteArray text) {
        texts_.push_back(std::move(text));
        return sqlite3_bind_text(stmt, index, texts_.back().constData(), int(texts_.back().size()),
                                 SQLITE_STATIC);
    };
    int rc = SQLITE_OK;
    if (isNullValue(value, type)) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        // Numbers read in place: each is bound with every statement.
        const void *data = value.constData();
        switch (type) {
        case QMetaType::QByteArray:
            texts_.push_back(value.toByteArray());
            rc = sqlite3_bind_blob(stmt, index, texts_.back().constData(),
                                   int(texts_.back().size()), SQLITE_STATIC);
            break;
        case QMetaType::Int:
            rc = sqlite3_bind_int(stmt, index, *static_cast<const int *>(data));
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int(stmt, index, *static_cast<const bool *>(data) ? 1 : 0);
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, index, *static_cast<const double *>(data));
            break;
        case QMetaType::UInt:
            rc = sqlite3_bind_int64(stmt, index, *static_cast<const uint *>(data));
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong *>(data));
            break;
        case QMetaType::QDateTime:
            rc = bindText(value.toDateTime().toString(Qt::ISODateWithMs).toUtf8());
            break;
        case QMetaType::QTime:
            rc = bindText(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8());
            break;
        case QMetaType::QString:
            rc = bindString(index, *static_cast<const QString *>(data));
            break;
        default:
            rc = bindText(value.toString().toUtf8());
            break;
        }
    }
    if (rc != SQLITE_OK)
        raiseSqlite(db_, sql);
}

int Db::Lease::bindString(int index, const QString &text) {
    if (text.isEmpty()) // not null: an empty text, not a missing one
        return sqlite3_bind_text(sqlite_->stmt, index, "", 0, SQLITE_STATIC);
    char *start = utf8End_;
    // Codes, amounts and dates are plain ASCII: copied as they are, without an encoder.
    const QChar *chars = text.constData();
    qsizetype ascii = 0;
    while (ascii < text.size() && chars[ascii].unicode() < 0x80) {
        start[ascii] = char(chars[ascii].unicode());
        ++ascii;
    }
    if (ascii == text.size()) {
        utf8End_ = start + ascii;
    } else {
        QStringEncoder toUtf8(QStringConverter::Utf8);
        utf8End_ = toUtf8.appendToBuffer(start, text);
    }
    return sqlite3_bind_text(sqlite_->stmt, index, start, int(utf8End_ - start), SQLITE_STATIC);
}

void Db::Lease::start(const QVariantList &params, const QString &sql) {
    // Values that bind as they stand are not copied; the others are converted into storage that
    // stays put (reserved whole) while they are bound.
    QVarLengthArray<QVariant, 32> converted;
    converted.reserve(params.size());
    QVarLengthArray<const QVariant *, 32> values;
    values.reserve(params.size());
    QVarLengthArray<int, 32> types; // each value's type, read once
    types.reserve(params.size());
    qsizetype room = 0;
    for (const QVariant &param : params) {
        const QVariant *value = &param;
        int type = param.typeId();
        QVariant out;
        if (convertForBinding(param, type, out)) {
            converted.append(std::move(out));
            value = &converted.last();
            type = value->typeId();
        }
        values.append(value);
        types.append(type);
        if (type == QMetaType::QString)
            room += static_cast<const QString *>(value->constData())->size() * 3;
    }
    if (room > 0) {
        utf8_ = std::make_unique_for_overwrite<char[]>(size_t(room));
        utf8End_ = utf8_.get();
    }
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, *values[i], types[i], sql);
    const int rc = sqlite3_step(sqlite_->stmt);
    if (rc == SQLITE_ROW)
        step_ = Step::RowWaiting;
    else if (rc == SQLITE_DONE)
        step_ = Step::Done;
    else
        raiseSqlite(db_, sql);
}

bool Db::Lease::next(const QString &sql) {
    if (pg_)
        return ++pgRow_ < PQntuples(result_);
    if (!sqlite_) {
        QSqlQuery &q = query();
        if (q.next())
            return true;
        checkRead(q, sql);
        return false;
    }
    switch (step_) {
    case Step::RowWaiting:
        step_ = Step::OnRow;
        return true;
    case Step::OnRow: {
        const int rc = sqlite3_step(sqlite_->stmt);
        if (rc == SQLITE_ROW)
            return true;
        step_ = Step::Done;
        if (rc != SQLITE_DONE)
            raiseSqlite(db_, sql);
        return false;
    }
    case Step::NotRun:
    case Step::Done:
        break;
    }
    return false;
}

QVariant Db::Lease::value(int column) {
    if (pg_)
        return pgValue(result_, pgRow_, column, precision_);
    return sqlite_ ? sqliteValue(sqlite_->stmt, column) : query().value(column);
}

qint64 Db::Lease::integer(int column) {
    if (sqlite_) {
        switch (sqlite3_column_type(sqlite_->stmt, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(sqlite_->stmt, column);
        case SQLITE_NULL:
            return 0;
        default:
            break;
        }
    }
    return toInteger(value(column));
}

QDate Db::Lease::date(int column) {
    // SQLite keeps a date as its ISO text, read here without a QString; any other shape as
    // dates::fromVariant reads it.
    if (sqlite_ && sqlite3_column_type(sqlite_->stmt, column) == SQLITE_TEXT &&
        sqlite3_column_bytes(sqlite_->stmt, column) == 10) {
        const auto *text = sqlite3_column_text(sqlite_->stmt, column);
        const auto digits = [text](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                if (text[i] < '0' || text[i] > '9')
                    return -1;
                n = n * 10 + (text[i] - '0');
            }
            return n;
        };
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (text[4] == '-' && text[7] == '-' && year >= 0 && month >= 0 && day >= 0) {
            const QDate date(year, month, day);
            if (date.isValid())
                return date;
        }
    }
    return dates::fromVariant(value(column));
}

Row Db::Lease::row(const std::shared_ptr<const QStringList> &names) {
    std::vector<QVariant> values;
    values.reserve(size_t(names->size()));
    if (pg_) {
        for (int i = 0; i < names->size(); ++i)
            values.push_back(pgValue(result_, pgRow_, i, precision_));
    } else if (sqlite_) {
        for (int i = 0; i < names->size(); ++i)
            values.push_back(sqliteValue(sqlite_->stmt, i));
    } else {
        const QSqlQuery &q = query();
        for (int i = 0; i < names->size(); ++i)
            values.push_back(q.value(i));
    }
    return Row(names, std::move(values));
}

int Db::Lease::rowsAffected() {
    if (pg_)
        return QByteArray(PQcmdTuples(result_)).toInt();
    return sqlite_ ? sqlite3_changes(db_) : query().numRowsAffected();
}

// ---- PostgreSQL's own statements ----

// Names of dropped statements go to the server a few at a time, before statements are sent
// outside a transaction (a refusal there would abort the caller's work; a driver's query still
// being read would lose its rows).
void Db::State::forgetRetired() {
    if (pgRetired->size() < 16) // one round trip for many
        return;
    if (PQtransactionStatus(pg) != PQTRANS_IDLE)
        return;
    QByteArray text;
    for (const QByteArray &name : std::as_const(*pgRetired))
        text += QByteArrayLiteral("DEALLOCATE ") + name + ';';
    pgRetired->clear();
    PGresult *result = PQexec(pg, text.constData());
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        qCWarning(logPlatform) << "Dropped statements were not freed on the server:"
                               << PQresultErrorMessage(result);
    PQclear(result);
}

namespace {

struct PgResultFree {
    void operator()(PGresult *result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

bool isWholeNumber(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A statement's values as PostgreSQL reads them; null values stay null pointers.
struct PgValues {
    std::vector<const char *> values;
    // The texts in UTF-8, end to end in one buffer, each closed by a NUL as libpq reads them.
    std::unique_ptr<char[]> utf8;
    std::vector<QByteArray> others; // values of other types, written as text
    PgValues(PGconn *conn, const QVariantList &params) {
        qsizetype room = 0;
        for (const QVariant &param : params) {
            if (param.typeId() == QMetaType::QString)
                room += static_cast<const QString *>(param.constData())->size() * 3 + 1;
            else if (isWholeNumber(param))
                room += 21;
        }
        if (room > 0)
            utf8 = std::make_unique_for_overwrite<char[]>(size_t(room));
        char *end = utf8.get();
        values.reserve(size_t(params.size()));
        for (const QVariant &param : params) {
            if (param.typeId() == QMetaType::QString) {
                const QString &text = *static_cast<const QString *>(param.constData());
                if (text.isNull()) {
                    values.push_back(nullptr);
                    continue;
                }
                QStringEncoder toUtf8(QStringConverter::Utf8);
                char *start = end;
                end = toUtf8.appendToBuffer(start, text);
                // A text with a NUL in it goes the long way, which takes the NUL out.
                if (!memchr(start, 0, size_t(end - start))) {
                    *end++ = '\0';
                    values.push_back(start);
                    continue;
                }
                end = start;
            } else if (isWholeNumber(param)) {
                char *start = end;
                end = param.typeId() == QMetaType::ULongLong
                          ? std::to_chars(start, start + 20, param.toULongLong()).ptr
                          : std::to_chars(start, start + 20, param.toLongLong()).ptr;
                *end++ = '\0';
                values.push_back(start);
                continue;
            }
            const QVariant value = boundValue(param);
            if (isNullValue(value, value.typeId())) {
                values.push_back(nullptr);
            } else {
                others.push_back(pgParam(conn, value));
                values.push_back(others.back().constData());
            }
        }
    }
};

} // namespace

std::optional<Db::Lease> Db::State::runOnServer(const QString &sql, const QVariantList &params,
                                                QString &lostReason) {
    bool busy = false;
    std::shared_ptr<PgStatement> statement =
        deferred.empty() ? pgStatements.find(sql, busy) : nullptr;
    if (!statement) {
        // A new statement is prepared in the round trip that runs it, behind what waits.
        std::vector<BoundStatement> batch = std::exchange(deferred, {});
        batch.push_back({sql, params});
        std::optional<Lease> lease;
        QString failedSql;
        if (runPipeline(batch, failedSql, lostReason, &lease)) {
            if (!lease && lostReason.isEmpty())
                throw DbError(QStringLiteral("The statement gave no result."), sql);
            return lease;
        }
        batch.pop_back();
        deferred = std::move(batch);
        return std::nullopt; // the caller sends what waits, then runs it the driver's way
    }
    // Named placeholders bound by position: the driver sorts them out.
    if (statement->paramCount != params.size())
        return std::nullopt;
    const PgValues values(pg, params);
    PgResult result(PQexecPrepared(pg, statement->name.constData(), int(values.values.size()),
                                   values.values.data(), nullptr, nullptr, 0));
    switch (PQresultStatus(result.get())) {
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
        return Lease(std::move(statement), result.release(), precision);
    case PGRES_EMPTY_QUERY:
        throw DbError(QStringLiteral("The statement is empty."), sql);
    default:
        break;
    }
    // PostgreSQL keeps refusing a kept statement whose result columns changed.
    if (qstrcmp(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE), "0A000") == 0)
        pgStatements.remove(sql);
    lostReason = pgFailure(pg, result.get(), sql);
    return std::nullopt;
}

namespace {

// Leaves pipeline mode, first reading whatever results have already arrived; false when the
// connection stays in it (its session is gone or it waits for results that will never come).
bool leavePipeline(PGconn *pg) {
    if (PQpipelineStatus(pg) == PQ_PIPELINE_OFF || PQexitPipelineMode(pg))
        return true;
    for (int reads = 0; reads < 100000 && PQstatus(pg) == CONNECTION_OK; ++reads) {
        if (!PQconsumeInput(pg) || PQisBusy(pg))
            break; // reading on would wait
        PGresult *rest = PQgetResult(pg);
        if (rest)
            PQclear(rest);
        if (PQexitPipelineMode(pg))
            return true;
    }
    return false;
}

} // namespace

// Sends the statements in one pipeline with one sync and reads every result before it leaves
// pipeline mode, so the driver always finds the connection idle. False when they cannot go
// that way (nothing was sent); a failed statement raises, a lost connection fills lostReason.
bool Db::State::runPipeline(const std::vector<BoundStatement> &batch, QString &failedSql,
                            QString &lostReason, std::optional<Lease> *out,
                            std::optional<size_t> resultAt) {
    struct Step {
        std::shared_ptr<PgStatement> statement;
        QByteArray text; // set for a statement the server does not have yet
        PgValues values;
    };
    std::vector<Step> steps;
    steps.reserve(batch.size());
    for (const BoundStatement &s : batch) {
        bool isNew = false;
        auto statement = pgStatement(s.sql, isNew);
        QByteArray text;
        for (size_t i = 0; isNew && i < steps.size(); ++i)
            if (!steps[i].text.isEmpty() && batch[i].sql == s.sql) {
                statement = steps[i].statement; // prepared once, earlier in this pipeline
                isNew = false;
            }
        if (isNew)
            text = pgStatementText(s.sql, statement->paramCount);
        if (statement->paramCount != s.params.size())
            return false;
        steps.push_back({std::move(statement), std::move(text), PgValues(pg, s.params)});
    }
    if (!leavePipeline(pg)) {
        lostReason = pgLostReason(pg, nullptr);
        return true;
    }
    // The rest of a driver's query its caller stopped reading is given up, as the driver does
    // before its own next statement.
    if (PQtransactionStatus(pg) == PQTRANS_ACTIVE)
        while (PGresult *rest = PQgetResult(pg))
            PQclear(rest);
    forgetRetired();
    if (!PQenterPipelineMode(pg))
        return false;
    int commands = 0;
    bool sent = true;
    for (const Step &step : steps) {
        if (!step.text.isEmpty()) {
            sent = sent && PQsendPrepare(pg, step.statement->name.constData(),
                                         step.text.constData(), 0, nullptr);
            ++commands;
        }
        sent = sent && PQsendQueryPrepared(pg, step.statement->name.constData(),
                                           int(step.values.values.size()),
                                           step.values.values.data(), nullptr, nullptr, 0);
        ++commands;
    }
    sent = sent && PQpipelineSync(pg);
    // Every command's results, then the sync's; the first failure is the one to tell.
    PgResult failed;
    PgResult wanted;
    const size_t wantedStep = resultAt.value_or(steps.size() - 1);
    size_t failedStep = 0;
    std::vector<bool> preparedOk(steps.size(), false);
    size_t stepIndex = 0;
    bool onPrepare = !steps.empty() && !steps[0].text.isEmpty();
    for (int c = 0; sent && c < commands; ++c) {
        while (PGresult *r = PQgetResult(pg)) {
            PgResult result(r);
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_FATAL_ERROR && !failed) {
                failed = std::move(result);
                failedStep = stepIndex;
            } else if (onPrepare && status == PGRES_COMMAND_OK) {
                preparedOk[stepIndex] = true;
            } else if (!onPrepare && stepIndex == wantedStep &&
                       (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
                wanted = std::move(result);
            }
        }
        if (onPrepare) {
            onPrepare = false;
        } else if (++stepIndex < steps.size()) {
            onPrepare = !steps[stepIndex].text.isEmpty();
        }
    }
    if (sent)
        PgResult(PQgetResult(pg)); // the sync
    // A send that failed, or a session that ended while the results were read, can leave the
    // connection in pipeline mode, where every later statement fails: that connection is lost.
    const bool left = leavePipeline(pg);
    if (!sent || !left || (failed && endsPgSession(failed.get()))) {
        lostReason = pgLostReason(pg, failed.get());
        return true;
    }
    for (size_t i = 0; i < steps.size(); ++i)
        if (preparedOk[i]) {
            steps[i].statement->retired = pgRetired;
            pgStatements.keep(batch[i].sql, steps[i].statement);
        }
    if (failed) {
        failedSql = batch[failedStep].sql;
        if (qstrcmp(PQresultErrorField(failed.get(), PG_DIAG_SQLSTATE), "0A000") == 0)
            pgStatements.remove(failedSql);
        lostReason = pgFailure(pg, failed.get(), failedSql);
    } else if (out && wanted) {
        out->emplace(steps[wantedStep].statement, wanted.release(), precision);
    }
    return true;
}

Db::Lease Db::execute(const QString &sql, const QVariantList &params, Reading reading) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), sql);
    const bool driverQuery = reading == Reading::DriverQuery;
    // SQLite: whether the kept statement of this text is in use (run again while its rows are
    // read); a text run again while its statement is free skips the checks below, which it
    // passed when it was first run.
    bool busy = false;
    if (state_->sqlite && !driverQuery) {
        if (auto kept = state_->sqliteStatements.find(sql, busy)) {
            if (state_->observer)
                state_->observer(sql, params);
            Lease lease(std::move(kept), state_->sqlite);
            lease.start(params, sql);
            return lease;
        }
    }
    if (sql.contains(QChar(0)))
        throw UserError(QStringLiteral("The statement contains a NUL character; it was not run."));
    if (state_->observer)
        state_->observer(sql, params);
    QString reason;
    const bool schemaChange = changesSchema(sql);
    if (schemaChange)
        state_->dropStatements();
    if (state_->sqlite && !driverQuery) {
        // Statements without values are kept too: a save's BEGIN, COMMIT and number draws.
        const bool keep = !schemaChange && !busy;
        std::shared_ptr<SqliteStatement> statement = prepareSqlite(state_->sqlite, sql, keep);
        // Named placeholders bound by position: the driver sorts them out.
        if (sqlite3_bind_parameter_count(statement->stmt) != params.size())
            statement.reset();
        else if (keep)
            state_->sqliteStatements.keep(sql, statement);
        if (statement) {
            Lease lease(std::move(statement), state_->sqlite);
            lease.start(params, sql);
            return lease;
        }
    }
    // PostgreSQL runs it itself unless its rows are streamed (the driver reads them one by one).
    if (state_->pg && reading == Reading::Whole && !schemaChange)
        if (auto lease = state_->runOnServer(sql, params, reason))
            return std::move(*lease);
    if (reason.isEmpty() && !state_->deferred.empty())
        sendDeferred();
    const QSqlDatabase db = driverDatabase();
    if (reason.isEmpty() && (state_->backend == Backend::Sqlite || db.isOpen())) {
        if (!params.isEmpty() && !schemaChange) {
            QSqlError error;
            if (auto kept = state_->statement(db, sql, error)) {
                Lease lease(std::move(kept));
                bindAll(lease.query(), params);
                if (lease.query().exec())
                    return lease;
                error = lease.query().lastError();
                // PostgreSQL keeps refusing a kept statement whose result columns changed.
                if (error.nativeErrorCode() == QLatin1String("0A000"))
                    state_->statements.remove(sql);
            }
            if (error.isValid()) {
                if (state_->backend == Backend::Sqlite || !isConnectionFailure(db, error))
                    raise(error, sql);
                reason = errorText(error).section(QLatin1Char('\n'), 0, 0).simplified();
            }
        }
        if (reason.isEmpty()) {
            QSqlQuery q(db);
            if (runQuery(q, sql, params))
                return Lease(std::move(q));
            if (state_->backend == Backend::Sqlite || !isConnectionFailure(db, q.lastError()))
                raise(q.lastError(), sql);
            reason = errorText(q.lastError()).section(QLatin1Char('\n'), 0, 0).simplified();
        }
    }
    // The server connection is lost (or was closed by an earlier loss): open it again once.
    if (state_->depth > 0 || !runsAgainSafely(sql))
        raiseLost(sql, reason);
    reopen(sql, lostMessage(db, reason));
    QSqlQuery again(driverDatabase());
    if (!runQuery(again, sql, params))
        raise(again.lastError(), sql);
    return Lease(std::move(again));
}

// Opens the lost connection again and says what became of the work.
void Db::raiseLost(const QString &sql, const QString &reason) const {
    const bool inTransaction = state_->depth > 0;
    const QString lost = lostMessage(driverDatabase(), reason);
    reopen(sql, lost);
    if (inTransaction)
        throw ConnectionLostError(lost +
                                      QStringLiteral(" It has been opened again, but the work in "
                                                     "progress was not saved; please do it "
                                                     "again."),
                                  sql);
    throw ConnectionLostError(lost + QStringLiteral(" It has been opened again; the last change "
                                                    "may not have been saved, please check it "
                                                    "before doing it again."),
                              sql);
}

void Db::reopen(const QString &sql, const QString &lost) const {
    // Whatever transaction was open went with the old session, and its statements with it.
    state_->depth = 0;
    ++state_->generation;
    state_->dropStatements();
    state_->pgRetired->clear();
    state_->deferred.clear();
    state_->pg = nullptr;
    QSqlDatabase db = driverDatabase();
    db.close();
    if (!db.open())
        throw ConnectionLostError(
            lost +
                QStringLiteral(" It could not be opened again: %1").arg(errorText(db.lastError())),
            sql);
    try {
        startPostgresSession(db, state_->searchPath);
    } catch (const DbError &e) {
        db.close();
        throw ConnectionLostError(
            lost + QStringLiteral(" It could not be opened again: %1").arg(e.message()), sql);
    }
    state_->pg = pgHandle(db);
    qCWarning(logPlatform) << "The connection" << state_->connectionName
                           << "was lost and has been opened again";
}

int Db::exec(const QString &sql, const QVariantList &params) const {
    return execute(sql, params).rowsAffected();
}

QVariant Db::scalar(const QString &sql, const QVariantList &params) const {
    Lease lease = execute(sql, params);
    return lease.next(sql) ? lease.value(0) : QVariant();
}

std::vector<Row> Db::rows(const QString &sql, const QVariantList &params) const {
    std::vector<Row> out;
    Lease lease = execute(sql, params);
    const auto names = lease.columns();
    while (lease.next(sql))
        out.push_back(lease.row(names));
    return out;
}

std::optional<Row> Db::row(const QString &sql, const QVariantList &params) const {
    Lease lease = execute(sql, params);
    const auto names = lease.columns();
    if (lease.next(sql))
        return lease.row(names);
    return std::nullopt;
}

void Db::forEach(const QString &sql, const QVariantList &params,
                 const std::function<bool(const Row &)> &onRow) const {
    Lease lease = execute(sql, params, Reading::Streamed);
    const auto names = lease.columns();
    while (lease.next(sql)) {
        if (!onRow(lease.row(names)))
            return;
    }
}

void Db::forEachValues(const QString &sql, const QVariantList &params,
                       const std::function<bool(const Values &)> &onRow) const {
    Lease lease = execute(sql, params, Reading::Streamed);
    const Values values(lease);
    while (lease.next(sql)) {
        if (!onRow(values))
            return;
    }
}

qint64 Db::Values::integer(int column) const {
    return lease_->integer(column);
}

QDate Db::Values::date(int column) const {
    return lease_->date(column);
}

Money Db::Values::money(int column) const {
    return Money::fromVariant(lease_->value(column));
}

QVariant Db::Values::value(int column) const {
    return lease_->value(column);
}

QStringList Db::columnNames(const QString &sql, const QVariantList &params) const {
    return *execute(sql, params, Reading::Streamed).columns();
}

void Db::forEachRecord(const QString &sql, const QVariantList &params,
                       const std::function<bool(const QSqlQuery &)> &onRow) const {
    Lease lease = execute(sql, params, Reading::DriverQuery);
    QSqlQuery &q = lease.query();
    while (q.next()) {
        if (!onRow(q))
            return;
    }
    checkRead(q, sql);
}

bool Db::canPipeline(const std::vector<BoundStatement> &statements) const {
    // An observer sees each statement before it runs, so they go one by one while it watches.
    bool pipelined = state_->pg && !statements.empty() && !state_->observer;
    for (const BoundStatement &s : statements)
        pipelined = pipelined && !s.sql.contains(QChar(0)) && !changesSchema(s.sql);
    return pipelined;
}

void Db::execAll(const std::vector<BoundStatement> &statements) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), QString());
    const bool pipelined = canPipeline(statements);
    if (pipelined && state_->depth > 0) {
        state_->deferred.insert(state_->deferred.end(), statements.begin(), statements.end());
        return;
    }
    if (pipelined && sendAsOneTransaction(statements))
        return;
    std::optional<Transaction> tx;
    if (statements.size() > 1 && !inTransaction())
        tx.emplace(*this);
    for (const BoundStatement &s : statements)
        exec(s.sql, s.params);
    if (tx)
        tx->commit();
}

bool Db::sendAsOneTransaction(const std::vector<BoundStatement> &statements,
                              std::optional<Lease> *firstResult) const {
    std::vector<BoundStatement> batch = std::exchange(state_->deferred, {});
    const size_t waiting = batch.size();
    batch.insert(batch.end(), statements.begin(), statements.end());
    QString failedSql;
    QString reason;
    if (state_->runPipeline(batch, failedSql, reason, firstResult, waiting)) {
        if (!reason.isEmpty())
            raiseLost(failedSql.isEmpty() ? batch.front().sql : failedSql, reason);
        return true;
    }
    batch.resize(waiting);
    state_->deferred = std::move(batch);
    return false;
}

std::vector<Row> Db::rowsThen(const QString &sql, const QVariantList &params,
                              const std::vector<BoundStatement> &statements) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), sql);
    std::vector<BoundStatement> batch{{sql, params}};
    batch.insert(batch.end(), statements.begin(), statements.end());
    std::optional<Lease> lease;
    if (state_->depth == 0 && canPipeline(batch) && sendAsOneTransaction(batch, &lease)) {
        if (!lease)
            throw DbError(QStringLiteral("The statement gave no result."), sql);
        std::vector<Row> out;
        const auto names = lease->columns();
        while (lease->next(sql))
            out.push_back(lease->row(names));
        return out;
    }
    std::optional<Transaction> tx;
    if (!inTransaction())
        tx.emplace(*this);
    std::vector<Row> out = rows(sql, params);
    execAll(statements);
    if (tx)
        tx->commit();
    return out;
}

void Db::sendDeferred() const {
    const std::vector<BoundStatement> batch = std::exchange(state_->deferred, {});
    QString failedSql;
    QString reason;
    if (!state_->runPipeline(batch, failedSql, reason)) {
        for (const BoundStatement &s : batch)
            exec(s.sql, s.params);
    } else if (!reason.isEmpty()) {
        raiseLost(failedSql.isEmpty() ? batch.front().sql : failedSql, reason);
    }
}

// PostgreSQL: a savepoint's statement waits for the next statement (see State::deferred).
void Db::execOrDefer(const QString &sql) const {
    if (!state_->pg) {
        exec(sql);
        return;
    }
    if (state_->observer)
        state_->observer(sql, {});
    state_->deferred.push_back({sql, {}});
}

void Db::observeStatements(StatementObserver observer) const {
    if (state_)
        state_->observer = std::move(observer);
}

bool Db::dropDeferredSavepoint(int level, Ending ending) const {
    auto &waiting = state_->deferred;
    const QString open = QStringLiteral("SAVEPOINT tarvik_sp%1").arg(level);
    if (ending == Ending::Release) {
        // Only a savepoint with nothing after it: statements waiting inside it must still go.
        if (waiting.empty() || waiting.back().sql != open)
            return false;
        waiting.pop_back();
        return true;
    }
    for (auto it = waiting.begin(); it != waiting.end(); ++it)
        if (it->sql == open) {
            waiting.erase(it, waiting.end()); // what followed it was nested inside it
            return true;
        }
    return false;
}

void Db::endAbortedTransaction() const {
    state_->deferred.clear();
    if (state_->pg && PQtransactionStatus(state_->pg) == PQTRANS_INERROR)
        exec(QStringLiteral("ROLLBACK"));
}

const QHash<QString, int> &Db::textColumnLengths(const QString &table) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), table);
    // Kept under the name as written as well: a save names its tables alike every time.
    auto &kept = state_->textLengths;
    if (const auto written = kept.constFind(table); written != kept.cend())
        return *written;
    const QString key = table.toUpper();
    auto found = kept.constFind(key);
    if (found == kept.cend())
        found = kept.insert(key, dialect::readTextColumnLengths(*this, table));
    if (key == table)
        return *found;
    const QHash<QString, int> lengths = *found; // shared, and apart from the table it goes into
    return *kept.insert(table, lengths);
}

bool Db::inTransaction() const {
    return state_ && state_->depth > 0;
}

void Db::attachSqlite(const QString &path, const QString &alias, Attach mode) const {
    if (!dialect::isIdentifier(alias))
        throw UserError(QStringLiteral("Invalid database alias: %1").arg(alias));
    const QString name =
        mode == Attach::ReadOnly
            ? QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                  QStringLiteral("?mode=ro")
            : path;
    exec(QStringLiteral("ATTACH DATABASE ? AS ") + alias, {name});
}

// ---- Transaction ----

Transaction::Transaction(const Db &db, Begin begin) : db_(db) {
    if (!db_.state_)
        throw DbError(QStringLiteral("The database is not open."), QString());
    const int level = db_.state_->depth + 1;
    if (level == 1 && db_.backend() == Backend::Sqlite)
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    else if (level == 1 && begin == Begin::Now)
        db_.exec(QStringLiteral("BEGIN"));
    else if (level == 1)
        db_.execOrDefer(QStringLiteral("BEGIN"));
    else
        db_.execOrDefer(QStringLiteral("SAVEPOINT tarvik_sp%1").arg(level));
    // Taken after the statement: a connection lost at BEGIN is opened again before it.
    level_ = level;
    generation_ = db_.state_->generation;
    db_.state_->depth = level;
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    if (done_)
        return;
    done_ = true;
    if (generation_ != db_.state_->generation)
        throw ConnectionLostError(QStringLiteral("The connection to the database was lost; "
                                                 "nothing of this work was saved."),
                                  QStringLiteral("COMMIT"));
    --db_.state_->depth;
    if (level_ > 1) {
        // A savepoint that never reached the server has nothing to release.
        if (!db_.dropDeferredSavepoint(level_, Db::Ending::Release))
            db_.execOrDefer(QStringLiteral("RELEASE SAVEPOINT tarvik_sp%1").arg(level_));
        return;
    }
    try {
        db_.exec(QStringLiteral("COMMIT"));
    } catch (const ConnectionLostError &) {
        throw;
    } catch (const DbError &) {
        // A savepoint's statement sent with the COMMIT failed and the COMMIT never ran.
        db_.endAbortedTransaction();
        throw;
    }
}

void Transaction::rollback() {
    if (done_)
        return;
    done_ = true;
    if (generation_ != db_.state_->generation)
        return; // went with the lost connection
    --db_.state_->depth;
    // Savepoint statements still waiting belong to what is rolled back: they are not sent (in an
    // aborted transaction they would fail and keep the rollback from running).
    if (level_ == 1) {
        auto &waiting = db_.state_->deferred;
        // A BEGIN still waiting never opened anything on the server.
        const bool begun = waiting.empty() || waiting.front().sql != QLatin1String("BEGIN");
        waiting.clear();
        if (begun)
            db_.exec(QStringLiteral("ROLLBACK"));
    } else if (!db_.dropDeferredSavepoint(level_, Db::Ending::Rollback)) {
        db_.state_->deferred.clear();
        db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT tarvik_sp%1").arg(level_));
        db_.execOrDefer(QStringLiteral("RELEASE SAVEPOINT tarvik_sp%1").arg(level_));
    }
}

} // namespace tarvik::platform
