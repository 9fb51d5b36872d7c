#pragma once

#include "platform/Errors.h"
#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace tarvik::platform {

enum class Backend { Sqlite, Postgres };

// One result row; columns are found by name without regard to letter case
// (PostgreSQL folds unquoted names to lower case).
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, std::vector<QVariant> values)
        : names_(std::move(names)), values_(std::move(values)) {}

    int size() const { return int(values_.size()); }
    bool has(const QString &name) const { return indexOf(name) >= 0; }
    QVariant value(const QString &name) const;
    QVariant at(int index) const;
    bool isNull(const QString &name) const { return value(name).isNull(); }
    QString columnName(int index) const;

    QString text(const QString &name) const;   // null -> ""
    qint64 integer(const QString &name) const; // null or text -> 0
    double number(const QString &name) const;
    Money money(const QString &name) const;
    Quantity quantity(const QString &name) const;
    QDate date(const QString &name) const;

private:
    int indexOf(const QString &name) const;
    std::shared_ptr<const QStringList> names_;
    std::vector<QVariant> values_;
};

// Converters used by Row and by code that reads QVariants itself.
qint64 toInteger(const QVariant &value);
QString toText(const QVariant &value);
// An integer as QString::number writes it, without its locale machinery: lists have one a line.
QString integerText(qint64 value);

struct PgParams {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString database;
    QString user;
    QString password;
    // Parses "host=... port=... dbname=... user=... password=..." (libpq keyword form).
    static PgParams fromConnectionString(const QString &text);
};

// A statement text with its bound values.
struct BoundStatement {
    QString sql;
    QVariantList params;
};

// A database connection with bound-value statements. Copies share one connection.
//
// A statement that fails raises DbError with the server's text; so does a read error after any
// row of a result. A NUL character is taken out of every bound text value (PostgreSQL cannot
// store one); a statement text with one is refused. A lost PostgreSQL connection is opened again
// once: a read or the start of a transaction then runs again, anything else raises
// ConnectionLostError saying what became of it (the open transaction is gone).
//
// Statements with bound values are prepared once per connection and kept (the most recently
// used few, by their text), so a save that runs the same statements for every voucher does not
// parse and plan them again; the kept statements go when the connection is opened again or a
// statement changes the schema. SQLite's and PostgreSQL's own client libraries run them: the
// driver's query, which formats every value into the text it sends, runs only `forEach`,
// `columnNames` and `forEachRecord` on PostgreSQL (they stream their rows) and statements that
// change the schema; a value reads back with the same type either way. On PostgreSQL a
// savepoint's SAVEPOINT and RELEASE wait for the next statement and share its round trip, so
// their failure (an aborted transaction, a lost connection) raises from that statement.
class Db {
public:
    Db() = default;

    static Db openSqlite(const QString &path, const QString &connectionName);
    // searchPath: schema names, first the one new tables go to.
    static Db openPostgres(const PgParams &params, const QString &connectionName,
                           const QStringList &searchPath = {});

    bool isOpen() const;
    Backend backend() const;
    QString connectionName() const;
    // The driver's connection, for a query of its own; statements still waiting go first.
    QSqlDatabase database() const;
    void close();

    // Runs a statement; returns the number of rows changed (or -1 when the driver can't tell).
    int exec(const QString &sql, const QVariantList &params = {}) const;
    // Runs statements whose results nobody reads, in order, all or none (in a transaction of
    // their own when none is open). The first that fails raises as exec would; none after it
    // runs. On PostgreSQL they share one round trip to the server; inside a transaction they
    // wait for its next statement (at the latest its commit), which raises their failure.
    void execAll(const std::vector<BoundStatement> &statements) const;
    // Runs the query, then `statements`, all or none as execAll does, and returns the query's
    // rows. On PostgreSQL outside a transaction they go in one round trip, a transaction of
    // their own with no BEGIN or COMMIT sent; a lost connection raises ConnectionLostError.
    // Inside a transaction the statements wait as execAll's do.
    std::vector<Row> rowsThen(const QString &sql, const QVariantList &params,
                              const std::vector<BoundStatement> &statements) const;
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    std::vector<Row> rows(const QString &sql, const QVariantList &params = {}) const;
    std::optional<Row> row(const QString &sql, const QVariantList &params = {}) const;
    // Streams the rows without holding them all; the callback returns false to stop.
    void forEach(const QString &sql, const QVariantList &params,
                 const std::function<bool(const Row &)> &onRow) const;
    // The column names of a statement's result, without reading its rows.
    QStringList columnNames(const QString &sql, const QVariantList &params = {}) const;
    // The same, handing over the driver's query positioned on each row: long lists read their
    // values straight into their own storage.
    void forEachRecord(const QString &sql, const QVariantList &params,
                       const std::function<bool(const QSqlQuery &)> &onRow) const;

private:
    class Lease;

public:
    // A row of forEachValues, its columns read by place as Row reads them, but straight from the
    // back end's own row where it can: a rebuild reading a year's lines makes no QVariant for an
    // integer or a date of SQLite.
    class Values {
    public:
        qint64 integer(int column) const; // null or text -> 0
        QDate date(int column) const;
        Money money(int column) const;
        QVariant value(int column) const;

    private:
        friend class Db;
        explicit Values(Lease &lease) : lease_(&lease) {}
        Lease *lease_;
    };
    // Streams the rows as forEach does, each read through Values.
    void forEachValues(const QString &sql, const QVariantList &params,
                       const std::function<bool(const Values &)> &onRow) const;

    bool inTransaction() const;
    // The declared length of each character column of a table (names in upper case; a column
    // without a length is absent), read from the schema once and kept until a statement changes
    // the schema or the connection is opened again.
    const QHash<QString, int> &textColumnLengths(const QString &table) const;
    // Calls `observer` with every statement run on this connection before it runs (tests look
    // at the plans of what a save runs); an empty function stops it.
    using StatementObserver = std::function<void(const QString &sql, const QVariantList &params)>;
    void observeStatements(StatementObserver observer) const;
    // SQLite: makes another database file's tables visible under `alias` (unqualified names
    // fall through to it, as the system schema does on PostgreSQL's search path). Read-only, a
    // transaction on this connection never takes the other file's write lock, and a missing
    // file is an error instead of a new empty database.
    enum class Attach { ReadWrite, ReadOnly };
    void attachSqlite(const QString &path, const QString &alias,
                      Attach mode = Attach::ReadWrite) const;

private:
    friend class Transaction;
    struct State;
    // How a statement's rows are read: all at once, streamed, or from the driver's own query.
    enum class Reading { Whole, Streamed, DriverQuery };
    Lease execute(const QString &sql, const QVariantList &params,
                  Reading reading = Reading::Whole) const;
    void reopen(const QString &sql, const QString &lost) const;
    [[noreturn]] void raiseLost(const QString &sql, const QString &reason) const;
    QSqlDatabase driverDatabase() const;
    void execOrDefer(const QString &sql) const;
    bool canPipeline(const std::vector<BoundStatement> &statements) const;
    // Outside a transaction: what waits, then `statements`, in one round trip that is a
    // transaction of its own on the server; `firstResult` gets the first statement's result. False
    // when they cannot go that way (nothing sent); a lost connection raises.
    bool sendAsOneTransaction(const std::vector<BoundStatement> &statements,
                              std::optional<Lease> *firstResult = nullptr) const;
    void sendDeferred() const;
    // Takes a savepoint still waiting to be sent off (on rollback with what came after it);
    // false if it was sent.
    enum class Ending { Release, Rollback };
    bool dropDeferredSavepoint(int level, Ending ending) const;
    void endAbortedTransaction() const;
    std::shared_ptr<State> state_;
};

// Opens a transaction (or a savepoint inside one) that rolls back unless committed.
//
// On PostgreSQL the BEGIN of an outermost transaction is sent at once, so a connection lost while
// idle is opened again there and the work goes on. `Begin::WithNextStatement` sends it in the
// round trip of the first statement instead, one round trip fewer, for work that runs again
// whole after a lost connection (the staging of one reservation file): the first statement then
// fails as any statement of a transaction does when its connection was lost.
class Transaction {
public:
    enum class Begin { Now, WithNextStatement };
    explicit Transaction(const Db &db, Begin begin = Begin::Now);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    Db db_;
    int level_ = 0;
    int generation_ = 0; // the connection it was opened on; a re-opened one no longer holds it
    bool done_ = false;
};

} // namespace tarvik::platform
