#pragma once

#include "platform/Db.h"

#include <QString>

namespace tarvik::travel::reference {

// Deleting a product from the products explorer: refused while the product has an opening
// stock or stands on a line of the year's orders, invoices or returns; otherwise the product
// and its units go in one transaction.
//
//   switch (productDeletionCheck(db, yearId, code)) { case ProductDeletion::Allowed: ... }
//   deleteProduct(db, code);

enum class ProductDeletion { Allowed, OpeningBalance, UsedThisYear };

// The refusal's message ("" when allowed).
QString productDeletionMessage(ProductDeletion check);

// The opening quantities first, then the year's quotation, purchase order, sales, purchase,
// sales return and purchase return lines. A year id that is not four digits is refused.
ProductDeletion productDeletionCheck(const platform::Db &db, const QString &yearId,
                                     qint64 productCode);

void deleteProduct(const platform::Db &db, qint64 productCode);

} // namespace tarvik::travel::reference
