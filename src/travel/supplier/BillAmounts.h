#pragma once

#include "platform/Money.h"

#include <QString>

namespace tarvik::travel::supplier {

// "0.00" text of an amount.
QString twoPlaces(platform::Money amount);

} // namespace tarvik::travel::supplier
