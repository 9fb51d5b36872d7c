#pragma once

#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>

namespace tarvik::travel::supplier {

// Exact products of the bill's amounts, rounded half away from zero to four places (the cells
// then show two): quantity x rate, and a percentage of an amount.
platform::Money timesQuantity(platform::Money rate, platform::Quantity qty);
platform::Money percentOf(platform::Money amount, platform::Money percent);

// "0.00" text of an amount.
QString twoPlaces(platform::Money amount);

} // namespace tarvik::travel::supplier
