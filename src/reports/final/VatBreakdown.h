#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/books/VoucherDrillDown.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tarvik::reports::final {

// The documents behind one box of the VAT return, by the breakdown key (`VatBreakdownKey`:
// "S", "STAX", "MS", ... "PETTYTAX"), and what a double-click on one of them opens.
//
//     VatBreakdown b = buildVatBreakdown(db, year, "STAX", from, to);
//     DrillDownPlan plan = vatDrillDownPlan("STAX", rowCells);
//
// The documents of the key's box as the VAT return counts them (the VAT register, one row per
// registered document dated from..to) with their net amount or their VAT, so the total is the
// box's. A document names its party, else the account of its lines (petty cash, bank vouchers);
// "Credit" with a party, "Cash" without. An unknown key gives an empty breakdown.

// Every key, in the order of the return's buttons (amount, VAT; b to f).
const QStringList &vatBreakdownKeys();

struct VatBreakdown {
    QString heading;         // lblHh
    engine::ReportGrid grid; // Grd: 10 columns; 8 VRTYPE, 9 TRANID (or voucher number)
    QString total;           // LTot: running total with a trailing blank, "" without rows
};

VatBreakdown buildVatBreakdown(const platform::Db &db, const core::YearContext &year,
                               const QString &key, const QDate &from, const QDate &to);

// The same breakdown as the window reads it: the rows a block of documents at a time, in the
// register's order from the box's own date index with no sort, so the first screen costs the same
// whatever the period's length and however thinly the box's documents lie in it; the running
// total's last figure (LTot) from the box's totals, read apart.
// An unknown key gives no rows.
struct PagedVatBreakdown {
    QString heading;
    engine::ReportLayout layout;
    std::shared_ptr<engine::ReportRowSource> rows;
    std::function<QString()> total;
};
PagedVatBreakdown pagedVatBreakdown(const platform::Db &db, const core::YearContext &year,
                                    const QString &key, const QDate &from, const QDate &to);

// The sales keys list every sales-side document (stock sales, travel and service invoices,
// commission claims) in date order. A sales line opens the sales form (sale or return) on its bill
// number, or the travel invoice window for a bill travel invoicing wrote (by the lookups); a
// service invoice the service form on its number, a purchase line the purchase form on its type
// and TRANID; manual documents, petty cash, the heading row and the spare rows open nothing.
books::DrillDownPlan vatDrillDownPlan(const QString &key, const QStringList &cells,
                                      const books::DrillDownLookups &lookups = {});

} // namespace tarvik::reports::final
