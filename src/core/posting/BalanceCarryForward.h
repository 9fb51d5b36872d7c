#pragma once

#include "core/session/Rights.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>
#include <functional>
#include <optional>

namespace tarvik::core::inline posting {

// Balance Updation and Balance c/f: the running rows of a year rebuilt from its lines, and the
// closing balances of a closed year carried into the next year's opening rows.
//
//   if (auto next = isYearClosed(db, year.yearId) ? nextYearContext(db, year) : std::nullopt)
//       updateBalances(user, db, year, next, progress);      // the year and the next one
//   carryForwardNominalBalances(user, db, year);              // balance-sheet accounts only
//
// Both take the years as arguments: the open year of the run-time state is never stepped. Each
// runs in one transaction. Only opening rows that exist are written: an account or party without
// an opening row in the next year gets none. Both need the administration right of `user`
// (RightRefusedError before anything is written).

// The net rule of year end: the larger side less the smaller, on its own side; equal sides give
// 0 and 0.
struct NetBalance {
    platform::Money debit;
    platform::Money credit;
};
NetBalance applyClosingRule(const platform::Money &debit, const platform::Money &credit);
// The same rule on quantities in and out.
std::pair<platform::Quantity, platform::Quantity> applyClosingRule(platform::Quantity in,
                                                                   platform::Quantity out);

// True when the year's row is marked closed (YRCLOSEDYN = 1).
bool isYearClosed(const platform::Db &db, const QString &yearId);

// The year after `year` as its own QEL0001 row gives it (id plus one); none without that row.
std::optional<YearContext> nextYearContext(const platform::Db &db, const YearContext &year);

// Rebuilds the running rows and every other summary of `year` (SummaryTables.h); with `next`, then
// writes the net of every party's and every balance-sheet account's (group type 1 or 2) running
// row into its opening row of `next` and rebuilds the summaries of `next`. progress receives
// "Updating Nominal Accounts n", "Updating Party Accounts n", "c/f Party Accounts n" and "c/f
// Nominal Accounts n".
void updateBalances(const RightHolder &user, const platform::Db &db, const YearContext &year,
                    const std::optional<YearContext> &next,
                    const std::function<void(const QString &)> &progress = {});

// Writes the net of the whole year's totals of every balance-sheet account into its opening row
// of the following day. Throws UserError("This financial year is not closed!") for an open year,
// before anything is written.
void carryForwardNominalBalances(const RightHolder &user, const platform::Db &db,
                                 const YearContext &year);

} // namespace tarvik::core::inline posting
