#pragma once

#include "trading/stock/ExplorerViews.h"

namespace tarvik::trading::stock {

// The document explorer's views (FInvoiceList), without widgets: the open year's sales and
// purchase documents, their returns, the manual documents, service invoices and the allocations
// of receipts and payments to the year's sales or purchase bills.
//
//   ListRequest r{QStringLiteral("Sales"), yearId};
//   std::vector<QString> cells;
//   readDocumentView(db, r, cells);                    // documentColumns("Sales").size() a row
//   FormOpening o = openDocumentRow(db, "Sales", row, yearId);   // what a double-click opens
//
// A document is listed once and only with lines (the service view lists every header); the
// sales-side views come in numeric order of their numbers.

// The eleven views; the view box offers the first nine.
const QStringList &documentViewNames();
QStringList documentSelectorItems();
std::vector<ViewColumn> documentColumns(const QString &view);
std::optional<ViewStatement> documentStatement(const ListRequest &r);
// Appends the rows' cells; the number of rows, -1 for an unknown view. Database errors throw.
// Every view honours the request's skip and limit in a total order, so the window reads it in
// blocks as it shows (documentViewInBlocks); countDocumentView gives its number of rows (-1 for
// an unknown view).
int readDocumentView(const platform::Db &db, const ListRequest &r, std::vector<QString> &cells);
bool documentViewInBlocks(const QString &view);
int countDocumentView(const platform::Db &db, const ListRequest &r);

// "Cash Receipts", "Cash Payment", "Bank Receipts", "Bank Payment" for allocation types 1 to 4;
// "" for any other.
QString allocationKind(qint64 type);

// What a double-click on a row opens; nothing for a row without text.
FormOpening openDocumentRow(const platform::Db &db, const QString &view, const QStringList &cells,
                            const QString &yearId);

// The toolbar's buttons in order (the return menu and the view menu as drop-downs).
const std::vector<ExplorerCommand> &documentToolbar();
// The return menu's entries: each names its view without listing it and opens a new return.
const std::vector<ExplorerCommand> &returnMenu();
// The view menu's keys and captions.
QStringList documentViewMenuKeys();
QStringList documentViewMenuCaptions();

} // namespace tarvik::trading::stock
