#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/final/StatementSource.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::reports::final {

// One line of a two-sided statement as its grouped statement returns it.
struct StatementLine {
    std::optional<platform::Money> debit; // none when the column (or its sum) is NULL
    std::optional<platform::Money> credit;
    qint64 groupCode = 0;
    QString groupUserCode;
    QString groupName;
    qint64 groupType = 0;
    QString accountName; // detailed statements
    qint64 accountCode = 0;
};

enum class LineOrder {
    GroupUserCode, // the groups' user codes
    GroupCode,     // the groups' internal codes, then their user codes
};

// The source's rows meeting `condition`, grouped on `keys` (columns of the source): summed
// amounts when `summed`, else each distinct row's own. One statement; the lines come ordered by
// the group keys compared as texts, the same on every back end.
std::vector<StatementLine> readStatementLines(const platform::Db &db, const StatementSource &src,
                                              const QStringList &keys, bool summed,
                                              const QString &condition,
                                              LineOrder order = LineOrder::GroupUserCode);

// INDATEB of the source's first row; none when it has no row.
std::optional<QDate> firstBalanceDate(const platform::Db &db, const StatementSource &src);

} // namespace tarvik::reports::final
