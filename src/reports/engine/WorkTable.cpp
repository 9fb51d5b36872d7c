/*
 * Builds the SQL that swaps one session's rows in a shared work table for new ones. Names are
 * checked as they are stored, because they are later pasted into statement text, while values are
 * bound. Both fill() and replace() clear the old rows and insert the new ones inside a single
 * transaction. The column order from insertColumns() is the contract between them: the caller's
 * columns, the session, the scope columns, then the sequence.
 */
#include "reports/engine/WorkTable.h"

#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

namespace tarvik::reports::engine {

namespace {
// Hands back the same reference it was given, so it can sit inside the constructor's initialiser
// list.
const QString &checked(const QString &name) {
    if (!platform::dialect::isIdentifier(name))
        throw platform::UserError(
            QStringLiteral("\"%1\" is not a valid table or column name.").arg(name));
    return name;
}
} // namespace

WorkTable::WorkTable(const QString &table, const QStringList &columns, const QString &sessionColumn)
    : table_(checked(table)), sessionColumn_(checked(sessionColumn)) {
    for (const QString &c : columns)
        columns_ << checked(c);
}

WorkTable &WorkTable::scope(const QString &column, const QVariant &value) {
    scope_.emplace_back(checked(column), value);
    return *this;
}

WorkTable &WorkTable::numbered(const QString &column) {
    sequenceColumn_ = checked(column);
    return *this;
}

QString WorkTable::deleteSql() const {
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table_, sessionColumn_);
    // In SQL "= NULL" matches no row, so a null scope value needs IS NULL. That form has no
    // placeholder, and deleteValues() therefore skips the same entries: with one null and one set
    // scope there are two marks and two values, counting the session.
    for (const auto &s : scope_)
        sql += s.second.isNull() ? QStringLiteral(" AND %1 IS NULL").arg(s.first)
                                 : QStringLiteral(" AND %1 = ?").arg(s.first);
    return sql;
}

QVariantList WorkTable::deleteValues(const QVariant &session) const {
    QVariantList values{session};
    for (const auto &s : scope_)
        if (!s.second.isNull())
            values << s.second;
    return values;
}

void WorkTable::clear(const platform::Db &db, const QVariant &session) const {
    db.exec(deleteSql(), deleteValues(session));
}

QStringList WorkTable::insertColumns() const {
    QStringList names = columns_;
    names << sessionColumn_;
    for (const auto &s : scope_)
        names << s.first;
    if (!sequenceColumn_.isEmpty())
        names << sequenceColumn_;
    return names;
}

void WorkTable::requireSession(const QVariant &session) const {
    if (!session.isValid() || session.isNull())
        throw platform::UserError(
            QStringLiteral("The work table %1 needs the session of its rows.").arg(table_));
}

void WorkTable::fill(const platform::Db &db, const QVariant &session, const QString &select,
                     const QVariantList &values) const {
    requireSession(session);
    if (!sequenceColumn_.isEmpty())
        throw platform::UserError(
            QStringLiteral("The work table %1 numbers its rows one by one.").arg(table_));
    // The session's placeholder stands before the query's own, so it is bound first.
    QString marks = QStringLiteral("CAST(? AS BIGINT)");
    QVariantList bound{session};
    for (const auto &s : scope_) {
        marks += QStringLiteral(", ?");
        bound << s.second;
    }
    bound += values;
    // The several-argument arg() substitutes in one pass, so a "%1" inside the caller's query is
    // left as it is.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) SELECT q.*, %3 FROM (%4) q")
            .arg(table_, insertColumns().join(QStringLiteral(", ")), marks, select);
    // The query runs after the clear, so it can't read the session's old rows from this same
    // table.
    platform::Transaction tx(db);
    clear(db, session);
    db.exec(insert, bound);
    tx.commit();
}

void WorkTable::replace(const platform::Db &db, const QVariant &session,
                        const std::vector<QVariantList> &rows) const {
    replace(db, session, [&rows](const RowWriter &write) {
        for (const QVariantList &row : rows)
            write(row);
        return true;
    });
}

bool WorkTable::replace(const platform::Db &db, const QVariant &session,
                        const std::function<bool(const RowWriter &write)> &feed) const {
    requireSession(session);
    // The writer below must append its values in exactly the order of these names.
    const platform::RowInsert insert(insertColumns());
    // A batch of rows goes to the server in one statement, so a long print is not a round trip a
    // row; only the batch is held.
    const size_t batch = insert.batchRows();
    std::vector<QVariantList> pending;
    pending.reserve(batch);

    platform::Transaction tx(db);
    clear(db, session);
    qint64 sequence = 0;
    const bool fed = feed([&](const QVariantList &row) {
        if (row.size() != columns_.size())
            throw platform::UserError(QStringLiteral("A row of %1 holds %2 values for %3 columns.")
                                          .arg(table_)
                                          .arg(row.size())
                                          .arg(columns_.size()));
        // The reference stays good while the values are appended, since nothing else is added to
        // pending in between.
        QVariantList &values = pending.emplace_back(row);
        values << session;
        for (const auto &s : scope_)
            values << s.second;
        // The counter lives outside the writer and runs on across batches: with a batch of 100,
        // row 101 gets 101.
        if (!sequenceColumn_.isEmpty())
            values << ++sequence;
        if (pending.size() == batch) {
            insert.run(db, table_, pending);
            pending.clear();
        }
    });
    // Batches already sent belong to the uncommitted transaction, so they are dropped together
    // with the delete.
    if (!fed)
        return false;
    // Writes what is left after the last full batch: 250 rows with a batch of 100 leave 50 here,
    // and 200 rows leave none.
    insert.run(db, table_, pending);
    tx.commit();
    return true;
}

} // namespace tarvik::reports::engine
