#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "travel/supplier/OpenOrders.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// The products as the supplier bill's item grid looks them up: the product list, a product's
// units and unit rates, and its last purchases from the supplier.

struct ProductListLine {
    QString userCode, name;
    qint64 code = 0;
};
// Products whose name (or user code) begins with the text, as typed: "%" and "_" are letters
// here, not wildcards; letter case is ignored. Sorted by that column.
std::vector<ProductListLine> productList(const platform::Db &db, const QString &beginsWith,
                                         bool byName = true);

QStringList productUnits(const platform::Db &db, qint64 product);
// The purchase rate of the product in that unit; none when the product lacks the unit.
std::optional<platform::Money> unitPurchaseRate(const platform::Db &db, qint64 product,
                                                const QString &unit);

struct LastPurchase {
    QString billNo;
    QDate billDate;
    QString unit;
    platform::Quantity qty;
    platform::Money rate;
};
// At most five lines of the year's other documents of the kind from the supplier for the
// product, the lowest TRANID first; never the document `exceptTranId`.
std::vector<LastPurchase> lastPurchases(const platform::Db &db, const core::YearContext &year,
                                        qint64 product, qint64 supplier, BillKind kind,
                                        qint64 exceptTranId);

} // namespace tarvik::travel::supplier
