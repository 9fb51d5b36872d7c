#pragma once

#include "platform/Db.h"

#include <QString>
#include <vector>

namespace tarvik::test {

// A table's indexes as the back end keeps them: the name and the statement (SQLite) or the
// definition (PostgreSQL), for an upgrade's test to find the indexes it changed.
struct TableIndex {
    QString name, definition;
};
inline std::vector<TableIndex> tableIndexes(const platform::Db &db, const QString &table) {
    const QString sql =
        db.backend() == platform::Backend::Sqlite
            ? QStringLiteral("SELECT name AS N, sql AS D FROM sqlite_master WHERE type = 'index' "
                             "AND lower(tbl_name) = lower(?)")
            : QStringLiteral("SELECT indexname AS N, indexdef AS D FROM pg_indexes WHERE "
                             "tablename = lower(?) AND schemaname = current_schema()");
    std::vector<TableIndex> out;
    for (const platform::Row &r : db.rows(sql, {table}))
        out.push_back({r.text(QStringLiteral("N")), r.text(QStringLiteral("D"))});
    return out;
}

} // namespace tarvik::test
