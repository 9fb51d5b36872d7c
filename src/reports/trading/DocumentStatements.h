#pragma once

#include "reports/trading/StatementDocuments.h"

namespace tarvik::reports::trading {

// The party statements: the stock documents of the selection's period, document by document
// with their lines, for one party (recordCode > 0) or all. The kind comes from the heading
// ("Sales Statement", "S.Return Statement", "Purchase Statement", "P.Return Statement").
//
// SalesStatement reads three period-wide statements (lines, tax lines on the tax accounts of
// QEL0012, extra account lines), each ordered by TRANID, and merges them: a document takes its
// line rows (the first with number, date and customer), one row per tax account with a line,
// "ADDITIONAL CHARGES" with the extra lines when it has any, and the net-amount row with its
// TRANID. A document without lines still takes its own row. The total ends "0.00   "; "0" when
// nothing was found.
//
// PurchStatement reads one statement of the lines with their bills: every row carries the
// TRANID, the first line of a bill its number, date, freight and net amount, and the supplier
// name shows when it changes. L.C is the rate plus the bill's freight spread over its total
// quantity (the rate alone when that quantity is 0). The total ends "0.00"; nothing found leaves
// the label alone.
// SalesStatementScreen and PurchStatementScreen give the same rows a block of documents at a time
// (the window's grid), "found" from the first document alone and the total from one aggregate
// query left to `totals`, so the first block can show before the aggregate runs; SalesStatement
// and PurchStatement read them all.
PagedStatement SalesStatementScreen(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection,
                                    const Progress &progress = {});
PagedStatement PurchStatementScreen(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection,
                                    const Progress &progress = {});
Statement SalesStatement(const platform::Db &db, const core::YearContext &year,
                         const InventorySelection &selection, const Progress &progress = {});
Statement PurchStatement(const platform::Db &db, const core::YearContext &year,
                         const InventorySelection &selection, const Progress &progress = {});

// The landed cost of one purchase line.
platform::Money landedCost(platform::Money rate, platform::Money freight,
                           platform::Quantity totalQuantity);

} // namespace tarvik::reports::trading
