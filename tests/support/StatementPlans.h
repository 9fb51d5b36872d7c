#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace tarvik::test {

// The SQLite plan steps of every statement `run` sends to `db`, one step a line, each statement's
// text before its steps.
inline QString plansOfStatements(const platform::Db &db, const std::function<void()> &run) {
    std::vector<std::pair<QString, QVariantList>> ran;
    db.observeStatements([&](const QString &sql, const QVariantList &params) {
        if (!sql.startsWith(QLatin1String("EXPLAIN")))
            ran.emplace_back(sql, params);
    });
    run();
    db.observeStatements({});
    QStringList lines;
    for (const auto &[sql, params] : ran) {
        lines << sql;
        for (const platform::Row &r : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
            lines << r.text(QStringLiteral("detail"));
    }
    return lines.join(u'\n');
}

// The statements `run` sends to `db` whose text contains `mark`, with their values.
inline std::vector<std::pair<QString, QVariantList>>
statementsRun(const platform::Db &db, const QString &mark, const std::function<void()> &run) {
    std::vector<std::pair<QString, QVariantList>> ran;
    db.observeStatements([&](const QString &sql, const QVariantList &params) {
        if (sql.contains(mark) && !sql.startsWith(QLatin1String("EXPLAIN")))
            ran.emplace_back(sql, params);
    });
    run();
    db.observeStatements({});
    return ran;
}

// The plan of one statement on `db`'s back end, a step an entry: SQLite's EXPLAIN QUERY PLAN
// details, or PostgreSQL's EXPLAIN lines.
inline QStringList planSteps(const platform::Db &db, const QString &sql,
                             const QVariantList &params) {
    const bool sqlite = db.backend() == platform::Backend::Sqlite;
    QStringList steps;
    for (const platform::Row &r : db.rows(
             (sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql,
             params))
        steps << r.text(sqlite ? QStringLiteral("detail") : QStringLiteral("QUERY PLAN"));
    return steps;
}

} // namespace tarvik::test
