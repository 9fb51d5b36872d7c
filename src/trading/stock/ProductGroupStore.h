#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"
#include "trading/stock/StockRefusal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::trading::stock {

// Product groups (QEL0016): trees under primary groups. A primary group holds SUBGRPCODE =
// PRIMEGRPCODE = its own code; a group under a parent holds the parent's code and the parent's
// PRIMEGRPCODE, and so does every group below it. A save runs in one transaction; moving a group
// carries its whole subtree to the new primary group.

struct ProductGroup {
    qint64 code = 0; // 0: a new group
    QString title;
    bool primary = true;
    QString parentTitle;
    qint64 parentCode = 0;
    QString category;
    QString colour;
    QString subTitle;
};

// The group, with its parent's title (empty when the parent is gone).
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy groupCopy(const platform::Db &db, qint64 code);
std::optional<ProductGroup> loadGroup(const platform::Db &db, qint64 code);
// PRIMEGRPCODE of a group; none for an unknown one.
std::optional<qint64> primaryCodeOf(const platform::Db &db, qint64 code);

// Title, parent title, parent code (also a parent inside the group's own subtree), then a title
// another group holds.
std::optional<StockRefusal> checkGroup(const platform::Db &db, const ProductGroup &g);

// Writes a checked group and gives its code: a new group takes "PMGRNO" (drawn before the
// transaction). A primary group with groups under it is not changed: StockRefused("Permission
// denied, related sub group found"), nothing written.
qint64 saveGroup(const platform::Db &db, const core::YearContext &year, const ProductGroup &g,
                 qint64 uid, const QDate &date);

// The parent pick: every group but `code` and the groups under it.
QString parentPickSql();

} // namespace tarvik::trading::stock
