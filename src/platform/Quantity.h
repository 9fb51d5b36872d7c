#pragma once

#include "platform/Errors.h"
#include "platform/FixedPoint.h"

#include <QMetaType>

namespace tarvik::platform {

// A quantity outside the range Quantity holds; refused, never cut to 64 bits.
class QuantityRangeError : public UserError {
public:
    explicit QuantityRangeError(const QString &quantity = {});
};

struct QuantityScale {
    static constexpr int Decimals = 6;
    using RangeError = QuantityRangeError;
};

// Fixed-point quantity in millionths, for the NUMERIC(19,6) quantity columns: stock, document
// lines, unit factors. Every result beyond +/-9,223,372,036,854.775807 throws QuantityRangeError.
using Quantity = FixedPoint<QuantityScale>;

// The product with a factor (a unit's PMUNITVALUE), rounded half away from zero to six places.
Quantity operator*(Quantity quantity, Quantity factor);

} // namespace tarvik::platform

Q_DECLARE_METATYPE(tarvik::platform::Quantity)
