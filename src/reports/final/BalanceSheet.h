#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/final/ProfitLossAccount.h"
#include "reports/final/StatementSource.h"

#include <QString>
#include <functional>
#include <optional>

namespace tarvik::reports::final {

// The balance sheet: liabilities (group type 2) on the left, assets (type 1) on the right, each
// side filled from row 1 down on its own, with the stored net profit (left) or loss (right) one
// row below its side's lines. A balance on the side opposite to its group's normal one shows as
// "(-) " and counts against its side's total; the net line enters neither total, and both total
// cells show the larger side total.
//
//     BalanceSheetOutcome out = BuildBalanceSheet(db, {source, true}, ReadStoredResult(db, s),
//                                                 grid, strip);
//
// One statement reads the sheet (a line per group, or per account under a bold group heading);
// the grid and the strip are cleared first and keep their size. Nothing is written.
inline const QList<double> BalanceSheetPercents{34, 15, 0, 34, 15, 0, 0};

struct BalanceSheetRequest {
    StatementSource source;
    bool condensed = true;
    StatementSwitches switches;
};

struct BalanceSheetOutcome {
    std::optional<QString> caption; // "As On " + the first row's INDATEB; none without a row
    platform::Money liabilities;
    platform::Money assets;
};

BalanceSheetOutcome BuildBalanceSheet(const platform::Db &db, const BalanceSheetRequest &request,
                                      const std::optional<NetResult> &stored,
                                      engine::ReportGrid &grid, engine::ReportGrid &totals);

// What the balance sheet window does before it builds: rebuilds the session's plain GEN_TRIAL
// rows as at year.totalsTo(), runs the profit and loss builder over their income and expense
// balances and stores the net result, dated from the year start to year.totalsTo(), as the
// session's P_L row. Each write is one transaction; a failure throws DbError.
std::optional<NetResult> RefreshBalanceSheetRows(const platform::Db &db,
                                                 const core::YearContext &year,
                                                 const QVariant &session);

} // namespace tarvik::reports::final
