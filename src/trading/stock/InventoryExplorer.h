#pragma once

#include "trading/stock/ExplorerViews.h"

namespace tarvik::trading::stock {

// The inventory explorer's views (FInvList), without widgets: "Product" (the catalogue with the
// base unit's sales rate and the stock in hand at the year end), "SOP" (the year's sales orders)
// and "POP" (the purchase orders of every year, read through one UNION ALL over the years'
// tables). Orders are listed only with lines; numbers in numeric order.
//
//   ListRequest r{QStringLiteral("SOP"), yearId, yearEnd};
//   std::vector<QString> cells;                    // row by row, inventoryColumns(...).size() each
//   const int rows = readInventoryView(db, r, cells);
//
// Every row ends with its hidden keys: "Product" the product code twice, the orders TRANID and
// VRTYPE, and "POP" then its year.

inline const QString ProductList = QStringLiteral("Product");
inline const QString SalesOrderList = QStringLiteral("SOP");
inline const QString PurchaseOrderList = QStringLiteral("POP");

// The columns the rows' cells stand in.
namespace inventoryColumn {
constexpr int Posted = 5; // orders: "Y" for a posted order
constexpr int Key = 6;    // PMCODE; TRANID
constexpr int Type = 7;   // orders: VRTYPE
constexpr int Year = 8;   // "POP": YEARID
} // namespace inventoryColumn

// The view box's items.
QStringList inventorySelectorItems();
// The columns of a view; none for a view the explorer does not know.
std::vector<ViewColumn> inventoryColumns(const QString &view);
// The statement of a view; none for an unknown view.
std::optional<ViewStatement> inventoryStatement(const platform::Db &db, const ListRequest &r);
// Appends the rows' cells; the number of rows, -1 for an unknown view. Database errors throw.
// Every view honours the request's skip and limit, so the window reads it in blocks as it shows;
// countInventoryView gives its number of rows (-1 for an unknown view).
int readInventoryView(const platform::Db &db, const ListRequest &r, std::vector<QString> &cells);
int countInventoryView(const platform::Db &db, const ListRequest &r);

// What selecting a row gives: the product, or the order that "Post Sales Order..." and "Deliver
// Purchase Order..." take (the sales order's number, the purchase order's TRANID): 0 for a posted
// order, and for a purchase order of another year than the open one, which the purchase form
// cannot load.
struct InventorySelection {
    qint64 product = 0;
    qint64 order = 0;
};
InventorySelection selectInventoryRow(const QString &view, const QStringList &cells,
                                      const QString &yearId);

// Opening an order row: the sales form on the order's number with Enter, the purchase form on its
// TRANID. Nothing for a row without text or a purchase order of another year.
FormOpening openOrderRow(const platform::Db &db, const QString &view, const QStringList &cells,
                         const QString &yearId);

// The toolbar: keys and captions in order, and the views that show each button.
struct InventoryButton {
    QString key;
    QString caption;
    QStringList views; // empty: never shown
};
const std::vector<InventoryButton> &inventoryToolbar();
bool inventoryButtonShown(const QString &view, const QString &key);
// "Enter" in an order view: its right and the form for a new order; none in another view.
std::optional<ExplorerCommand> enterOrderCommand(const QString &view);

} // namespace tarvik::trading::stock
