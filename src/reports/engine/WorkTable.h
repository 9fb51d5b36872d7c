#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace tarvik::reports::engine {

// A report's work table shared by every user of the company: each run of the program owns the
// rows carrying its session (core::rt().reportSession), so a build replaces only its own rows and
// never another user's. replace() deletes the session's rows (narrowed further by scope columns,
// such as a build mode) and inserts the new ones many rows to a statement, all in one
// transaction: a failure rolls back, leaves the old rows, and throws DbError with the server's
// text (UserError for a text longer than its column keeps, on both back ends alike). Table and
// column names are the code's own constants, checked as identifiers.
//
//     WorkTable trial(u"TRIAL"_s, {u"FIELD1"_s, u"FIELD2"_s});
//     trial.numbered(u"SLNO"_s).replace(db, rt().reportSession, rows);
//     reportControl().setSession(rt().reportSession);
class WorkTable {
public:
    WorkTable(const QString &table, const QStringList &columns,
              const QString &sessionColumn = QStringLiteral("SESSIONID"));

    // A column whose value also marks the build's rows (written and matched on delete).
    WorkTable &scope(const QString &column, const QVariant &value);
    // A column numbered 1, 2, 3 ... in the order of the rows.
    WorkTable &numbered(const QString &column);

    // Each row holds one value per column, in the order given to the constructor.
    void replace(const platform::Db &db, const QVariant &session,
                 const std::vector<QVariantList> &rows) const;
    // The same with the rows handed over one at a time as `feed` makes them, only a batch kept
    // until it is written, so a print of any length holds one batch at a time. `feed` calls
    // `write` for each row and returns false to stop: then nothing is written and the session's
    // old rows stay; so they do when `feed` throws.
    using RowWriter = std::function<void(const QVariantList &row)>;
    bool replace(const platform::Db &db, const QVariant &session,
                 const std::function<bool(const RowWriter &write)> &feed) const;
    // The same from a query run in the database (INSERT ... SELECT): `select` returns one column
    // per column given to the constructor, in that order; its values are bound. Not with a
    // numbered column.
    void fill(const platform::Db &db, const QVariant &session, const QString &select,
              const QVariantList &values) const;
    // Deletes the session's rows only.
    void clear(const platform::Db &db, const QVariant &session) const;

private:
    QStringList insertColumns() const;
    void requireSession(const QVariant &session) const;
    QString deleteSql() const;
    QVariantList deleteValues(const QVariant &session) const;

    QString table_;
    QStringList columns_;
    QString sessionColumn_;
    QString sequenceColumn_;
    std::vector<std::pair<QString, QVariant>> scope_;
};

} // namespace tarvik::reports::engine
