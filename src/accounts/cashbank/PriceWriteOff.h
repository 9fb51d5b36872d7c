#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {

// Write-off of small open balances (price differences) on customer items:
//
//     PriceWriteOff::simulationFormula(range)  // the preview's selection, "" without criteria
//     auto items = PriceWriteOff::items(db, range);
//     for (item : items) PriceWriteOff::writeOff(db, year, item, account, date);
//
// An item is a TACR row with a reference (AGAINST not 0) whose BALANCE lies in the range and is
// not 0. Each write-off is its own type 62 voucher (number from PRDVRNO), in its own
// transaction: an open item settling the row, the row's BALANCE set to 0, two lines (SLNO 1)
// between the chosen account and the customers' control account 2 (with the party line beside it),
// and the running rows.

inline constexpr int WriteOffVoucher = 62;

// The window's range as typed; the codes are the name boxes' Tags.
struct WriteOffRange {
    QString nameFrom, nameTo;
    QString codeFrom, codeTo;
    QString amountFrom, amountTo;
};

struct WriteOffItem {
    qint64 vrno = 0;
    int vrtype = 0;
    QString yearid;
    qint64 prtycode = 0;
    qint64 against = 0;
    platform::Money balance;
};

class PriceWriteOff {
public:
    // "{TACR.PRTYCODE} in a to b" and/or "{TACR.BALANCE} in  x to y" from the parts the range
    // holds, "" when it holds neither. Codes and amounts are written as the numbers they read as,
    // so nothing typed reaches the formula as text.
    static QString simulationCriteria(const WriteOffRange &range);
    static QString simulationFormula(const QString &criteria);

    // The items in the range, in the order of the open-item table.
    static std::vector<WriteOffItem> items(const platform::Db &db, const WriteOffRange &range);

    // Writes one item off to `account` on `date` and returns the voucher number. Throws
    // UserError (nothing of this item written) when the account does not exist or the voucher
    // is unsound.
    static qint64 writeOff(const platform::Db &db, const core::YearContext &year,
                           const WriteOffItem &item, qint64 account, const QDate &date);
};

// An amount as the allocation and write-off windows show it: at least two digits before the
// point, two after ("05.00", "-10.50").
QString twoDigitAmount(const platform::Money &amount);

} // namespace tarvik::accounts::cashbank
