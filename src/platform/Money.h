#pragma once

#include "platform/Errors.h"
#include "platform/FixedPoint.h"

#include <QMetaType>

namespace tarvik::platform {

// An amount outside the range Money holds; the amount is refused, never cut to 64 bits.
class MoneyRangeError : public UserError {
public:
    // `amount`: the amount as given, when there is one to name.
    explicit MoneyRangeError(const QString &amount = {});
};

struct MoneyScale {
    static constexpr int Decimals = 4;
    using RangeError = MoneyRangeError;
};

// Fixed-point amount in ten-thousandths, for the NUMERIC(19,4) amount columns; totals never go
// through a double. Every result beyond +/-922,337,203,685,477.5807 throws MoneyRangeError.
using Money = FixedPoint<MoneyScale>;

} // namespace tarvik::platform

Q_DECLARE_METATYPE(tarvik::platform::Money)
