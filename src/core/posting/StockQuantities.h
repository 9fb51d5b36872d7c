#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Quantity.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace tarvik::core::inline posting {

// Stock of a product, in its base unit, per product and financial year (no store or branch):
// QEL0015 holds the opening row at the year start and the running row at the year end, stock
// = PMSTOCKIN - PMSTOCKOUT, both in whole millionths (Quantity units).
//
// A document save moves the running row by its own lines (AddToStockRow, StockMoves or
// PostingSession::addStock), in base units, with these signs:
//   purchase            + in        purchase return   - in       transfer 31 to 36   + in
//   sale                + out       sales return      - out      transfer 41 to 46   + out
// An edit or a deletion first applies the stored lines' moves negated (from what is stored:
// QTY x factor, or QTY_CONVERT), then the new lines'. Quantities are fixed point throughout.
//
// The recounts (GetOpeningStock, StockInQty, StockOutQty, RewriteStockRow) read the whole year
// of lines: for year end, the rebuild tool and a product whose unit factor changed; never on a
// document save.

// qty x PMUNITVALUE of the product's unit, rounded to six places; 0 for a unit the product lacks.
platform::Quantity ToBaseUnitQty(const platform::Db &db, qint64 product, const QString &unit,
                                 platform::Quantity qty);

// The running row's PMSTOCKIN - PMSTOCKOUT; none when the product has no running row in the year
// (a picker then leaves its line unchanged).
std::optional<platform::Quantity> StockInHand(const platform::Db &db, const YearContext &year,
                                              qint64 product);

// Adds one save's own base-unit movements (negative to take back) to the running row: locks and
// reads it, adds exactly, writes. A product without a running row is left without one (documents
// never insert it). Run it inside the save's transaction; its cost does not grow with the year.
void AddToStockRow(const platform::Db &db, const YearContext &year, qint64 product,
                   platform::Quantity in, platform::Quantity out);

// A save's stock movements, gathered line by line and applied once per product:
//
//   StockMoves moves;
//   moves.out(product, ToBaseUnitQty(db, product, unit, qty));   // a sales line
//   moves.apply(db, year);                                        // inside the transaction
//
// apply() calls AddToStockRow in product-code order, so two saves lock rows in one order.
class StockMoves {
public:
    void in(qint64 product, platform::Quantity qty) { moves_[product].first += qty; }
    void out(qint64 product, platform::Quantity qty) { moves_[product].second += qty; }
    const std::map<qint64, std::pair<platform::Quantity, platform::Quantity>> &all() const {
        return moves_;
    }
    void apply(const platform::Db &db, const YearContext &year) const;

private:
    std::map<qint64, std::pair<platform::Quantity, platform::Quantity>> moves_;
};

// Opening quantities (OPTBAL) of all the product's units, in base units: the base unit's row
// counts with factor 1, every other row times its PMUNITVALUE.
platform::Quantity GetOpeningStock(const platform::Db &db, qint64 product);
// Opening + purchases - purchase returns + transfers in (types 31 to 36), from all the year's
// lines.
platform::Quantity StockInQty(const platform::Db &db, const YearContext &year, qint64 product);
// Sales - sales returns + transfers out (types 41 to 46), from all the year's lines.
platform::Quantity StockOutQty(const platform::Db &db, const YearContext &year, qint64 product);

// The same quantities for every product at once, for reports over many products: one grouped
// statement per table, so the cost is one pass over the lines, not one query per product.
//
//   UnitFactors units = UnitFactors::load(db);           // ToBaseUnitQty without a query
//   auto openings = openingStocks(db);                     // GetOpeningStock of every product
//   auto moves = stockMovements(db, year);                 // StockInQty / StockOutQty parts
//
// Units the product lacks convert to 0, as ToBaseUnitQty does.
class UnitFactors {
public:
    static UnitFactors load(const platform::Db &db);
    platform::Quantity toBase(qint64 product, const QString &unit, platform::Quantity qty) const;

private:
    std::map<std::pair<qint64, QString>, platform::Quantity> factors_;
};

std::map<qint64, platform::Quantity> openingStocks(const platform::Db &db);
// The same for the products named only (a report's block), read through the product indexes.
std::map<qint64, platform::Quantity> openingStocks(const platform::Db &db,
                                                   const QVariantList &products);

// The year's base-unit movements of one product, kind by kind; a kind is unset when the product
// has no line of it (reports show such a cell empty rather than 0.00).
struct StockMovements {
    std::optional<platform::Quantity> purchases, purchaseReturns, sales, salesReturns;
    std::optional<platform::Quantity> transfersIn, transfersOut; // types 31 to 36, 41 to 46
    // StockInQty and StockOutQty of the product.
    platform::Quantity in(platform::Quantity opening) const;
    platform::Quantity out() const;
};
// Every product with a line in the year; products without one are absent.
std::map<qint64, StockMovements> stockMovements(const platform::Db &db, const YearContext &year);
// The same for the products named only, each line read once from its table's product index.
std::map<qint64, StockMovements> stockMovements(const platform::Db &db, const YearContext &year,
                                                const QVariantList &products);

// Sets the product's running row to StockInQty and StockOutQty, under the row's lock; a product
// without that row is left as it is.
void RewriteStockRow(const platform::Db &db, const YearContext &year, qint64 product);

// Sets every running row of the year to its year-start row plus the year's movements, as the saves
// keep it (the repair tools); a product without a running row is left without one.
void rebuildStockRows(const platform::Db &db, const YearContext &year);

} // namespace tarvik::core::inline posting
