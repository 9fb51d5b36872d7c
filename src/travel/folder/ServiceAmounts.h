#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

namespace tarvik::travel::folder {

// Exact arithmetic of the service grids and the item dialog, past what Money keeps between two
// steps (products of amounts: platform/Rounding.h).

// The product of plain decimal texts ("3", "12.5", "-0.25") as plain decimal text with every
// digit and no trailing zero ("37.5"); a text that is not a number counts 0; "" when the product
// is too large to hold.
QString exactProductText(const QStringList &factors);

} // namespace tarvik::travel::folder
