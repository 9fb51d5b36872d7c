/*
 * Formats an amount as text with two decimals through Money::toString.
 */
#include "travel/supplier/BillAmounts.h"

namespace tarvik::travel::supplier {

using platform::Money;

QString twoPlaces(Money amount) {
    return amount.toString(2);
}

} // namespace tarvik::travel::supplier
