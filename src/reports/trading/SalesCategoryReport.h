#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGrid.h"
#include "reports/trading/InventorySelection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tarvik::reports::trading {

// Which sales invoices the category report lists: the values of the centre's category panel,
// bound into the statement, never spliced into it.
struct SalesCategoryCriteria {
    qint64 customer = 0;   // PRTYCODE; 0 = every customer
    qint64 billTranId = 0; // TRANID of the chosen bill; 0 = every bill
    QDate from, to;        // the invoices' BDATE range

    static SalesCategoryCriteria fromSelection(const InventorySelection &selection) {
        return {selection.recordCode, selection.billTranId, selection.from, selection.to};
    }
};

// "Sales Category Wise Details": each invoice of the criteria (by TRANID, then BDATE) as an
// invoice row, then each of its category headings in the order of their texts, with the lines
// whose SLNO lies in the heading's ROWFROM..ROWTO and a quantity and amount total; a blank row
// closes every invoice. A line in two headings' ranges is listed under both; lines outside every
// range are not listed. The rows are read a block of invoices at a time by TRANID, each block by
// one joined statement of its invoices, headings and lines, so the first screen costs the same
// whatever the period; `step` is called once per invoice and once per line read (the progress
// panel). The grid has at least 50 rows.
//
//   auto rows = salesCategoryRows(db, year, SalesCategoryCriteria::fromSelection(s));
//   model->setSource(salesCategoryLayout(), rows);               // the window
//   engine::ReportGrid g = SalesCatagoryReport(db, year, criteria); // every row at once
//
// 14 columns, 0 to 8 shown; the invoice number in column 0 is what a double-click opens.
engine::ReportLayout salesCategoryLayout();
std::shared_ptr<engine::ReportRowSource> salesCategoryRows(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           const SalesCategoryCriteria &criteria,
                                                           const std::function<void()> &step = {});
engine::ReportGrid SalesCatagoryReport(const platform::Db &db, const core::YearContext &year,
                                       const SalesCategoryCriteria &criteria,
                                       const std::function<void()> &step = {});

// Column widths of the report, in per cent of the window width.
QList<double> salesCategoryWidths();

// The invoice number a double-click on `row` opens: column 0's text when its number is above 0
// (only invoice rows carry one), else empty.
QString salesCategoryInvoiceAt(const engine::ReportTable &grid, int row);

} // namespace tarvik::reports::trading
