#pragma once

#include "platform/Db.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace tarvik::travel::supplier {

// Rows a batched statement takes at once: well inside every back end's limit of bound values.
inline constexpr size_t RowsPerStatement = 250;

// Hands `run` each slice of `items` as its row marks (each `rowMarks` once per item,
// comma-separated) and the values `bind` appends for its items.
template <typename T, typename Bind, typename Run>
void forEachSlice(const std::vector<T> &items, const QString &rowMarks, Bind bind, Run run) {
    for (size_t from = 0; from < items.size(); from += RowsPerStatement) {
        const size_t to = std::min(items.size(), from + RowsPerStatement);
        QStringList marks;
        QVariantList params;
        for (size_t i = from; i < to; ++i) {
            marks << rowMarks;
            bind(items[i], params);
        }
        run(marks.join(QLatin1Char(',')), params);
    }
}

// Runs `statement` once per slice of `items`: "%1" becomes the slice's row marks, `tail` the
// statement's own values after the slice's. Returns the rows the statements changed.
template <typename T, typename Bind>
int inSlices(const platform::Db &db, const std::vector<T> &items, const QString &statement,
             const QString &rowMarks, Bind bind, const QVariantList &tail = {}) {
    int changed = 0;
    forEachSlice(items, rowMarks, bind, [&](const QString &marks, const QVariantList &params) {
        changed += db.exec(statement.arg(marks), params + tail);
    });
    return changed;
}

// Runs `query` once per slice of `items` as inSlices does and hands `take` each row it reads.
template <typename T, typename Bind, typename Take>
void readInSlices(const platform::Db &db, const std::vector<T> &items, const QString &query,
                  const QString &rowMarks, Bind bind, Take take) {
    forEachSlice(items, rowMarks, bind, [&](const QString &marks, const QVariantList &params) {
        for (const platform::Row &r : db.rows(query.arg(marks), params))
            take(r);
    });
}

} // namespace tarvik::travel::supplier
