#pragma once

#include "reports/trading/StatementDocuments.h"

namespace tarvik::reports::trading {

// The day books: the item lines of the stock documents of one kind (by heading: "Sales Day
// Book", "S.Return Day Book", "Purchase Day Book", "P.Return Day Book") within the selection's
// period, document after document in TRANID order; the total is the sum of the line amounts
// ("0.00").
//
// SalDayBook: number, date and customer on the document's first row, which its first line
// shares; a null unit shows "Nos"; the TRANID stands in column 8 of the document's last line
// row. A document without lines keeps its own row. Nothing found shows "0".
//
// PurchDayBook: every line row carries its TRANID in column 9; number and date show on a
// document's first line, the supplier when it changes. Nothing found leaves the label alone.
// The ...Screen builders give the same rows a block of documents at a time (the window's grid),
// "found" from the first document alone and the total from one aggregate query left to
// `totals`, so the first block can show before the aggregate runs.
PagedStatement SalDayBookScreen(const platform::Db &db, const core::YearContext &year,
                                const InventorySelection &selection, const Progress &progress = {});
PagedStatement PurchDayBookScreen(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection,
                                  const Progress &progress = {});
Statement SalDayBook(const platform::Db &db, const core::YearContext &year,
                     const InventorySelection &selection, const Progress &progress = {});
Statement PurchDayBook(const platform::Db &db, const core::YearContext &year,
                       const InventorySelection &selection, const Progress &progress = {});

} // namespace tarvik::reports::trading
