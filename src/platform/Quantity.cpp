/*
 * Words the refusal of a quantity out of range and multiplies two quantities: the 128-bit product
 * carries Scale twice, so one rounded division by Scale brings it back to millionths.
 */
#include "platform/Quantity.h"

#include "platform/Rounding.h"

namespace tarvik::platform {

QuantityRangeError::QuantityRangeError(const QString &quantity)
    : UserError(
          (quantity.isEmpty() ? QStringLiteral("A quantity")
                              : QStringLiteral("The quantity %1").arg(quantity)) +
          QStringLiteral(" is outside the range of quantities, %1.").arg(Quantity::rangeText())) {}

Quantity operator*(Quantity quantity, Quantity factor) {
    return Quantity::fromWideUnits(
        roundedQuotient(__int128(quantity.units()) * factor.units(), Quantity::Scale));
}

} // namespace tarvik::platform
