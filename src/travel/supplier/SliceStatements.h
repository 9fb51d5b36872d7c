#pragma once

#include "platform/Db.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace tarvik::travel::supplier {

// Rows a batched statement takes at once: well inside every back end's limit of bound values.
inline constexpr size_t RowsPerStatement = 250;

// Runs `statement` once per slice of `items`: "%1" becomes the slice's row marks (each `rowMarks`
// once per item, comma-separated), `bind` appends an item's values, `tail` the statement's own.
// Returns the rows the statements changed.
template <typename T, typename Bind>
int inSlices(const platform::Db &db, const std::vector<T> &items, const QString &statement,
             const QString &rowMarks, Bind bind, const QVariantList &tail = {}) {
    int changed = 0;
    for (size_t from = 0; from < items.size(); from += RowsPerStatement) {
        const size_t to = std::min(items.size(), from + RowsPerStatement);
        QStringList marks;
        QVariantList params;
        for (size_t i = from; i < to; ++i) {
            marks << rowMarks;
            bind(items[i], params);
        }
        changed += db.exec(statement.arg(marks.join(QLatin1Char(','))), params + tail);
    }
    return changed;
}

} // namespace tarvik::travel::supplier
