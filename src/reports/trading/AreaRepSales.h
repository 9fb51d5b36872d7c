#pragma once

#include "reports/trading/StatementDocuments.h"

#include <map>
#include <utility>

namespace tarvik::reports::trading {

// Area-wise sales: per customer sales area (the selection's recordCode, 0 = all), every sales
// invoice of the year of the area's parties with its net amount and open balance, the area's
// name on its first row (cyan) and a total row of the amounts as shown (two decimals) when they
// net above 0. An area without invoices leaves one empty row and no row of its own. Six columns
// on a fresh grid; the invoice number in column 2. Dates in `dateFormat` (Qt notation; empty:
// "dd/MMM/yyyy"). `extCustomer` reads the parties from CQEL0002.
// The window's grid reads it a block of rows at a time (AreaWiseSalesPages), each block by one
// keyed statement per area over that area's parties' invoices, reading ahead for the blocks after
// it; the whole list reads each area by one statement.
Statement AreaWiseSales(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool extCustomer,
                        const QString &dateFormat = {}, const Progress &progress = {});
PagedStatement AreaWiseSalesPages(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection, bool extCustomer,
                                  const QString &dateFormat = {}, const Progress &progress = {});

// What one representative sold of one product: the year's lines name the pair; the figures are
// those of the period (its whole months from the sales month rows, its odd days from the lines).
struct RepProductSales {
    QString repName;
    platform::Quantity targetQty;
    platform::Money targetAmount;
    QString productName;          // empty when the product has no record
    bool soldInPeriod = false;    // the product has a record and a line in the period
    platform::Quantity quantity;  // of the first unit (by unit name) sold in the period
    platform::Money credit, cash; // MODE '1' and '0' amounts of the period, all units
};
using RepProductKey = std::pair<qint64, qint64>; // REPID, PMCODE

// Every representative and product sold in the year (only lines whose REPID has a
// representative record), ordered by REPID and PMCODE, from one grouped statement. A
// representative above 0 restricts the list to it, and a product above 0 with it to that
// product; a product without a representative, or a representative below 0, lists nothing.
std::map<RepProductKey, RepProductSales> repProductSales(const platform::Db &db,
                                                         const core::YearContext &year,
                                                         const QDate &from, const QDate &to,
                                                         qint64 representative, qint64 product);

// Representative performance for the selection's representative and product: per
// representative its targets, one row per product of the list (empty when not sold in the
// period) with the quantity, credit and cash sales of the period, and a total row; 15 columns,
// 100 rows to start with, the product code in column 14.
// The window's grid reads it a few representatives at a time (RepresentPerformancePages), each
// block by one grouped statement over its representatives' month rows and odd days' lines.
Statement RepresentPerformance(const platform::Db &db, const core::YearContext &year,
                               const InventorySelection &selection, const Progress &progress = {});
PagedStatement RepresentPerformancePages(const platform::Db &db, const core::YearContext &year,
                                         const InventorySelection &selection,
                                         const Progress &progress = {});

} // namespace tarvik::reports::trading
