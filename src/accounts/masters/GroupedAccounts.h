#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>
#include <vector>

namespace tarvik::accounts::masters {

// The chart of nominal accounts under their groups with each account's balance, for the account
// list: one grouped statement (the year-start row plus the year's lines up to the report end),
// never one total per account. Groups in ACGRPCODE order, each followed by its accounts; a group
// without accounts is left out.

struct GroupedAccountRow {
    bool group = false; // a group heading; else an account
    QString name;
    qint64 code = 0;         // the account's NACCODE (0 on a group row)
    platform::Money balance; // debit minus credit (accounts)
};

std::vector<GroupedAccountRow> readGroupedAccounts(const platform::Db &db,
                                                   const core::YearContext &year);

// The balance cell: "0.00 " (a credit balance with its minus sign), "" for zero.
QString groupedBalanceText(const platform::Money &balance);

} // namespace tarvik::accounts::masters
