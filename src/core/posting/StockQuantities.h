#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>

namespace tarvik::core::inline posting {

// Stock of a product in its base unit, recomputed from the year's document lines. Every line
// counts, identical lines of one document included. Stock in hand = StockInQty - StockOutQty.

// quantity x PMUNITVALUE of the product's unit; 0 for a unit the product does not have.
double ToBaseUnitQty(const platform::Db &db, qint64 product, const QString &unit, double quantity);
// Opening quantities (OPTBAL) of all the product's units, in base units.
double GetOpeningStock(const platform::Db &db, qint64 product);
// Opening + purchases - purchase returns + transfers in (types 31 to 36).
double StockInQty(const platform::Db &db, const YearContext &year, qint64 product);
// Sales - sales returns + transfers out (types 41 to 46).
double StockOutQty(const platform::Db &db, const YearContext &year, qint64 product);

// Sets the product's running stock row (QEL0015 at the year end) to StockInQty and StockOutQty;
// a product without that row is left as it is.
void RewriteStockRow(const platform::Db &db, const YearContext &year, qint64 product);

} // namespace tarvik::core::inline posting
