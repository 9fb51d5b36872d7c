#pragma once

#include "reports/trading/StatementDocuments.h"

namespace tarvik::reports::trading {

// How much of each product was sold in the selection's period, from the year's sales invoices
// (every document of the table, returns not deducted), each from one grouped statement: by group
// or product over the period's whole months in the sales month rows and its odd days' lines
// (salesOfPeriod), by customer over the lines of the period. Products sold in several units show one row, the quantity converted
// to the product's base unit with the unit factors read once (a unit the product lacks adds 0).
// With both range bounds of the selection above 0 only the parties, groups or products whose
// codes lie within them are listed. The grid has 15 columns, 50 rows to start with, the product
// code of a product row in column 14; master names are cyan, total rows light red.
//
// `extCustomer` reads the parties from CQEL0002.

// By customer (a party row, then one row per product), group (a group row, then its products)
// or product (one row per product), as the selection's quantitative option says; with no option
// the window keeps its grid.
Statement QuantitativeSalesSummary(const platform::Db &db, const core::YearContext &year,
                                   const InventorySelection &selection, bool extCustomer,
                                   const Progress &progress = {});

// The summary read a few masters at a time as the window's grid scrolls: a block of customers,
// one group or some thirty products, each block over its masters' rows alone (no rows with no
// option: the window then keeps its grid).
PagedStatement QuantitativeSalesSummaryPages(const platform::Db &db, const core::YearContext &year,
                                             const InventorySelection &selection, bool extCustomer,
                                             const Progress &progress = {});

// By customer, each party's products followed by the party's total row and one empty row; the
// window's grid reads it a block of customers at a time (QuantitativeSalesCustomerPages).
PagedStatement QuantitativeSalesCustomerPages(const platform::Db &db, const core::YearContext &year,
                                              const InventorySelection &selection, bool extCustomer,
                                              const Progress &progress = {});
Statement QuantitativeSalesCustomer(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection, bool extCustomer,
                                    const Progress &progress = {});

// By product, each product's invoice lines (date, number, customer, the line's own unit,
// quantity, free, amount and the TRANID in column 14) under a heading row, followed by the
// product's total row; quantities stay in the lines' units.
Statement QuantitativeSalesBillWise(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection,
                                    const Progress &progress = {});

// The period line these reports write: "From  dd/MMM/yyyy  To dd/MMM/yyyy" after `blanks` blanks.
QString quantitativePeriod(const InventorySelection &selection, int blanks);

// SUM of a quantity expression taken exactly in millionths (Quantity::fromUnitsVariant reads it).
QString quantitySum(const QString &expression);

// The year's sales invoice lines of a period as the summaries count them: rows of PMCODE, PMUNIT,
// PGRCODE, REPID, MODE (a missing code -1, a missing unit or mode ''), LINES, QTYUNITS
// (millionths) and AMTUNITS (ten-thousandths), the period's whole months from the running rows by
// month (SalesMonths), its odd days at either edge from the lines themselves. `where` narrows both
// (a condition over `l` naming only PMCODE, PMUNIT, PGRCODE and REPID, which the month rows and
// the lines both carry); its values are bound again for each part.
struct SalesOfPeriod {
    QString sql;
    QVariantList values;
};
SalesOfPeriod salesOfPeriod(const core::YearContext &year, const QDate &from, const QDate &to,
                            const QString &where = {}, const QVariantList &whereValues = {});

// Moves a row cursor to `row`, keeping one spare row below it as these grids always have.
void reachRow(engine::ReportGrid &grid, int row);

// Total rows: light red (red 255, green 237, blue 230) with black text.
inline constexpr quint32 TotalBack = 0xFFEDE6;
void markTotal(engine::ReportGrid &grid, int row, int first, int last);

} // namespace tarvik::reports::trading
