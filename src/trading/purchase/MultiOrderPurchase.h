#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "trading/common/AccountGrid.h"
#include "trading/purchase/PurchaseDocumentStore.h"
#include "trading/purchase/PurchaseDocuments.h"

#include <QDate>
#include <QString>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace tarvik::trading::purchase {

// One purchase invoice from a supplier's open orders, without a window:
//
//   OrderSelection s = selectOpenOrders(db, year, supplier, from, to); // two statements
//   for (const OrderLine &l : s.lines) ...                              // the grid, order by order
//   auto ties = invoiceOrderTies(db, year, invoiceTranId, products);    // a stored invoice's lines
//
// The save (savePurchaseDocument with PurchaseRecord::multipleOrders) marks the orders of the
// lines it writes, puts each line's price difference into that line's own folder, and keeps the
// orders of a changed invoice; the delete frees them and removes the differences it wrote.

// An open order of the supplier.
struct OpenOrder {
    qint64 tranId = 0;
    QString number; // BNO
};

// An order line as the invoice takes it, with its order's header values; the line's order amount
// is that of the order's first line of the same product.
struct OrderLine {
    qint64 orderTranId = 0;
    QString orderNumber, reference, folderNo;
    int invType = 0;
    qint64 supplier = 0;
    QString supplierName, address1, address2, address3;
    platform::Money invoiceAmount, freight;
    StoredPurchaseLine line;
};

struct OrderSelection {
    std::vector<OpenOrder> orders;
    std::vector<OrderLine> lines;
};

// The supplier's orders of the year dated from..to that no invoice took (POSTED not 1) and no
// cancellation dropped (STATUS 'D'), oldest first, and their lines by SLNO; lines whose product
// is gone are left out. No supplier: nothing.
OrderSelection selectOpenOrders(const platform::Db &db, const core::YearContext &year,
                                qint64 supplier, const QDate &from, const QDate &to);

// The lines of one order, when it is open (POSTED not 1).
std::vector<OrderLine> openOrderLines(const platform::Db &db, const core::YearContext &year,
                                      qint64 orderTranId);

// Where a stored line of a multiple-order invoice came from; none: all zero and empty.
struct OrderTie {
    qint64 orderTranId = 0;
    QString folderNo;
    platform::Money orderAmount;
};

// Ties the stored lines (their products in line order) to the orders the invoice took: each to
// the first line of its product on those orders (oldest order first) that no earlier line took,
// else to the first order holding the product. One statement.
std::vector<OrderTie> invoiceOrderTies(const platform::Db &db, const core::YearContext &year,
                                       qint64 invoiceTranId, const std::vector<qint64> &products);

// The rows the save asks the price-difference question for: a line with a product code and a
// folder (a new invoice: and an order) whose Total Amount differs from its order line's amount.
std::vector<int> multiOrderPriceDifferences(const PurchaseRecord &record);

// Marks the orders of the lines the invoice writes as taken by it, by TRANID and supplier, inside
// the caller's transaction; an order another invoice took meanwhile refuses the save.
void markLineOrders(const platform::Db &db, const core::YearContext &year,
                    const PurchaseRecord &record, qint64 invoiceTranId);

// The folders of the orders the invoice took, whose invoice lines its price-difference rows are.
std::set<QString> orderFolders(const platform::Db &db, const core::YearContext &year,
                               qint64 invoiceTranId);

// Removes the price-difference rows of the invoice of this voucher number from the folders of the
// orders it took; call before the orders are freed.
void removeOrderFolderPriceDifferences(const platform::Db &db, const core::YearContext &year,
                                       qint64 invoiceTranId, qint64 voucherNo);

// The account grid of the multiple-order window: one debit row per product (in product code
// order) on its purchase account, or on its VAT code's purchase account when that account is
// gone; then one VAT row per code in use with a rate; then the extra rows as entered.
common::AccountGrid multiOrderAccountGrid(const std::vector<common::ItemAmount> &items,
                                          const common::DocumentReferences &refs,
                                          const std::vector<common::AccountLine> &extras);

// What ArrayRemoveItem raises: 13 "Type Mismatch" (no array), 9 "Subscript out of Range".
class ArrayRemoveError : public std::runtime_error {
public:
    ArrayRemoveError(int number, const char *description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// Removes element itemElement (counted from 0) of an array, moving the later ones down.
template <typename T>
void ArrayRemoveItem(std::optional<std::vector<T>> &itemArray, qint64 itemElement) {
    if (!itemArray)
        throw ArrayRemoveError(13, "Type Mismatch");
    if (itemElement < 0 || itemElement >= qint64(itemArray->size()))
        throw ArrayRemoveError(9, "Subscript out of Range");
    itemArray->erase(itemArray->begin() + itemElement);
}

} // namespace tarvik::trading::purchase
