#include "platform/Db.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

namespace tarvik::platform {

struct Db::State {
    QString connectionName;
    Backend backend = Backend::Sqlite;
    int depth = 0;
    ~State() {
        if (!connectionName.isEmpty() && QSqlDatabase::contains(connectionName)) {
            {
                QSqlDatabase db = QSqlDatabase::database(connectionName, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(connectionName);
        }
    }
};

// ---- Row ----

int Row::indexOf(const QString &name) const {
    if (!names_)
        return -1;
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

QString Row::text(const QString &name) const { return toText(value(name)); }
qint64 Row::integer(const QString &name) const { return toInteger(value(name)); }
double Row::number(const QString &name) const {
    QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toString().toDouble();
}
Money Row::money(const QString &name) const { return Money::fromVariant(value(name)); }
QDate Row::date(const QString &name) const { return dates::fromVariant(value(name)); }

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

[[noreturn]] void raise(const QSqlError &error, const QString &sql) {
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    throw DbError(message.trimmed(), sql);
}

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
              bool forwardOnly = true) {
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            raise(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        raise(q.lastError(), sql);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        if (v.userType() == qMetaTypeId<Money>())
            q.bindValue(i, v.value<Money>().toVariant());
        else if (v.typeId() == QMetaType::QDate)
            q.bindValue(i, dates::toVariant(v.toDate()));
        else
            q.bindValue(i, v);
    }
    if (!q.exec())
        raise(q.lastError(), sql);
    return q;
}

std::shared_ptr<const QStringList> columnNames(const QSqlQuery &q) {
    auto names = std::make_shared<QStringList>();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        names->append(rec.fieldName(i));
    return names;
}

Row readRow(const QSqlQuery &q, const std::shared_ptr<const QStringList> &names) {
    std::vector<QVariant> values;
    values.reserve(size_t(names->size()));
    for (int i = 0; i < names->size(); ++i)
        values.push_back(q.value(i));
    return Row(names, std::move(values));
}

} // namespace

Db Db::openSqlite(const QString &path, const QString &connectionName) {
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
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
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
    if (!q.open())
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                             : q.lastError().databaseText(),
                      QString());
    db.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    if (!searchPath.isEmpty()) {
        QStringList checked;
        for (const QString &schema : searchPath) {
            if (!dialect::isIdentifier(schema))
                throw UserError(QStringLiteral("Invalid schema name: %1").arg(schema));
            checked << schema;
        }
        db.exec(QStringLiteral("SET search_path TO ") + checked.join(QLatin1Char(',')));
    }
    return db;
}

bool Db::isOpen() const {
    return state_ && QSqlDatabase::contains(state_->connectionName) && database().isOpen();
}

Backend Db::backend() const { return state_ ? state_->backend : Backend::Sqlite; }

QString Db::connectionName() const { return state_ ? state_->connectionName : QString(); }

QSqlDatabase Db::database() const {
    if (!state_)
        return {};
    return QSqlDatabase::database(state_->connectionName, false);
}

void Db::close() { state_.reset(); }

int Db::exec(const QString &sql, const QVariantList &params) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), sql);
    QSqlQuery q = run(database(), sql, params);
    return q.numRowsAffected();
}

QVariant Db::scalar(const QString &sql, const QVariantList &params) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), sql);
    QSqlQuery q = run(database(), sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

std::vector<Row> Db::rows(const QString &sql, const QVariantList &params) const {
    std::vector<Row> out;
    forEach(sql, params, [&](const Row &r) {
        out.push_back(r);
        return true;
    });
    return out;
}

std::optional<Row> Db::row(const QString &sql, const QVariantList &params) const {
    std::optional<Row> out;
    forEach(sql, params, [&](const Row &r) {
        out = r;
        return false;
    });
    return out;
}

void Db::forEach(const QString &sql, const QVariantList &params,
                 const std::function<bool(const Row &)> &onRow) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), sql);
    QSqlQuery q = run(database(), sql, params);
    auto names = columnNames(q);
    while (q.next()) {
        if (!onRow(readRow(q, names)))
            break;
    }
}

void Db::forEachRecord(const QString &sql, const QVariantList &params,
                       const std::function<bool(const QSqlQuery &)> &onRow) const {
    if (!state_)
        throw DbError(QStringLiteral("The database is not open."), sql);
    QSqlQuery q = run(database(), sql, params);
    while (q.next()) {
        if (!onRow(q))
            break;
    }
}

bool Db::inTransaction() const { return state_ && state_->depth > 0; }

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

Transaction::Transaction(const Db &db) : db_(db) {
    if (!db_.state_)
        throw DbError(QStringLiteral("The database is not open."), QString());
    level_ = ++db_.state_->depth;
    try {
        if (level_ == 1)
            db_.exec(db_.backend() == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                      : QStringLiteral("BEGIN"));
        else
            db_.exec(QStringLiteral("SAVEPOINT tarvik_sp%1").arg(level_));
    } catch (...) {
        --db_.state_->depth;
        throw;
    }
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
    --db_.state_->depth;
    if (level_ == 1)
        db_.exec(QStringLiteral("COMMIT"));
    else
        db_.exec(QStringLiteral("RELEASE SAVEPOINT tarvik_sp%1").arg(level_));
}

void Transaction::rollback() {
    if (done_)
        return;
    done_ = true;
    --db_.state_->depth;
    if (level_ == 1) {
        db_.exec(QStringLiteral("ROLLBACK"));
    } else {
        db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT tarvik_sp%1").arg(level_));
        db_.exec(QStringLiteral("RELEASE SAVEPOINT tarvik_sp%1").arg(level_));
    }
}

} // namespace tarvik::platform
