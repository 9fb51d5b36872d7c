#pragma once

#include "platform/Money.h"

#include <QString>

namespace tarvik::travel::supplier {

// A cell's text as an amount: the number it begins with ("12.50", "17.5%", "" -> 0).
platform::Money cellAmount(const QString &text);
// "0.00" text of an amount.
QString twoPlaces(platform::Money amount);

} // namespace tarvik::travel::supplier
