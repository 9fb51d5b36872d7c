#pragma once

#include "reports/trading/StatementDocuments.h"

#include <QDate>

namespace tarvik::reports::trading {

// The ageing lists: every open credit invoice of the year's table (MODE '1', open amount above
// 0), of one party (recordCode > 0) or all, in TRANID order and not limited by date. Columns:
// party, number, date, reference, net amount, the amount allocated against the invoice in QEL0024
// (allocations of the current year id; empty when not above 0), the open amount, the days from the
// invoice date to the working date, then the party code and VRTYPE. The rows are read a block
// of invoices at a time by TRANID, each block's invoices with their allocated sums by one
// statement; the total comes from one aggregate over the open invoices. The total is the sum of the
// open amounts ("0.00"); nothing found leaves the label alone. The window's size stays as it is.
struct AgeingOptions {
    QDate workingDate;        // vdProgramDate
    bool extCustomer = false; // customers from CQEL0002 (receivables only)
};

// The ...Screen builders leave the total to `totals`, so the first block can show before the
// aggregate over every open invoice runs.
PagedStatement AgeingReceivableScreen(const platform::Db &db, const core::YearContext &year,
                                      const InventorySelection &selection,
                                      const AgeingOptions &options, const Progress &progress = {});
PagedStatement AgeingPayableScreen(const platform::Db &db, const core::YearContext &year,
                                   const InventorySelection &selection,
                                   const AgeingOptions &options, const Progress &progress = {});
Statement AgeingReceivable(const platform::Db &db, const core::YearContext &year,
                           const InventorySelection &selection, const AgeingOptions &options,
                           const Progress &progress = {});
Statement AgeingPayable(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, const AgeingOptions &options,
                        const Progress &progress = {});

} // namespace tarvik::reports::trading
