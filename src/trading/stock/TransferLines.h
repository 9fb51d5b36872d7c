#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "trading/stock/ProductSearch.h"
#include "trading/stock/TransferStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::stock {

// A transfer line's product, amounts and totals, without the grid:
//
//   if (auto p = productForLine(db, code)) { ... p->units, p->selectedUnit ... }
//   line.rate = unitRate(*p, chosenUnit);        // the purchase rate of the unit chosen
//   recalculateLines(lines);                     // amounts of the complete lines
//   Quantity total = totalQuantity(lines);

struct LineUnit {
    QString unit;
    platform::Quantity factor; // PMUNITVALUE
    platform::Money salesRate;
    platform::Money purchaseRate;
};

struct LineProduct {
    qint64 product = 0;
    QString userCode;
    QString name;
    qint64 groupCode = 0;
    qint64 brandCode = 0;
    QString baseUnit;
    std::vector<LineUnit> units; // in the order read
    // The entry the unit box selects: the (last) one equal to the base unit, else the first.
    int selectedUnit = 0;
};

// The product with its units; none for an unknown product or one without unit rows (such a
// product is never put on a line).
std::optional<LineProduct> productForLine(const platform::Db &db, qint64 product);

// The purchase rate of the unit; 0 for a unit the product lacks.
platform::Money unitRate(const LineProduct &product, const QString &unit);
// quantity x rate, rounded half away from zero to two places.
platform::Money lineAmount(const platform::Quantity &qty, const platform::Money &rate);
// Sets each complete line's amount from its quantity and rate.
void recalculateLines(std::vector<TransferLine> &lines);
// The sum of the complete lines' quantities.
platform::Quantity totalQuantity(const std::vector<TransferLine> &lines);

// "Current Stock, " + name + " is " + the running row's stock as a plain number (0 without one).
QString currentStockText(const platform::Db &db, const core::YearContext &year, qint64 product,
                         const QString &name);
// 12.5 for 12.500000, 3 for 3.000000.
QString plainNumber(const platform::Quantity &qty);

} // namespace tarvik::trading::stock
