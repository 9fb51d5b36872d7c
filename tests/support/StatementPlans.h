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

} // namespace tarvik::test
