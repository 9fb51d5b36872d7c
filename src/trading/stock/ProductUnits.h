#pragma once

#include "core/session/AmountField.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::stock {

// The units of a product as typed in a units grid: unit, factor to the base unit, three rates
// and the opening quantity in that unit. The product record and the new-product wizard share it.
struct UnitEntry {
    QString unit;
    QString factor;
    QString salesRate;
    QString specialRate;
    QString purchaseRate;
    QString opening;
};

// One unit as stored in QEL0004UNIT.
struct ProductUnit {
    QString unit;
    platform::Quantity factor;
    platform::Money salesRate;
    platform::Money specialRate;
    platform::Money purchaseRate;
    platform::Quantity opening;
};

// The quantity of a box as the units entry shows it (totals, the entry boxes): 0 for empty or bad
// text. A save reads the boxes through GatheredCells::typedQuantity, which refuses bad text.
platform::Quantity quantityOf(const QString &text);

class ProductUnits {
public:
    enum class AddResult { Added, ZeroFactor, EmptyUnit, SameUnit, SingleUnit };
    // Record rules refuse a factor of 0 ("Unit value should not be empty.") and a unit already in
    // the grid ("Same unit already exists", exact comparison); the wizard takes both. Without
    // "Multiple Units" a second unit is not added (SingleUnit), without a message.
    AddResult add(const UnitEntry &entry, bool multipleUnits, bool recordRules);
    // Removes the row and gives it back for the entry boxes: unit and factor as typed, the rates
    // and the opening as their numeric values.
    UnitEntry takeBack(int row);
    void remove(int row);
    void clear() { rows_.clear(); }
    void load(const std::vector<ProductUnit> &units);

    int size() const { return int(rows_.size()); }
    const std::vector<UnitEntry> &rows() const { return rows_; }
    bool holdsUnit(const QString &unit) const;
    // Sum of factor x opening over rows with a unit, a factor above 0 and an opening above 0;
    // none when no row qualifies (the box stays empty).
    std::optional<platform::Quantity> totalOpening() const;
    // The rows with a unit (trimmed), top to bottom, as stored; a rate that is no amount, or a
    // factor or opening that is no quantity, is noted in `cells` for the save to refuse.
    std::vector<ProductUnit> units(core::GatheredCells &cells) const;

    static QString AddMessage(AddResult result);

private:
    std::vector<UnitEntry> rows_;
};

// Total opening as the boxes show it: "34.00 ", or "" for none.
QString openingText(const std::optional<platform::Quantity> &total);

// Whether a line of the year's sales, order, return or purchase tables uses the unit for the
// product: a unit so used cannot be deleted ("Permission denied, Related entry found").
bool unitInUse(const platform::Db &db, const core::YearContext &year, qint64 product,
               const QString &unit);

} // namespace tarvik::trading::stock
