#pragma once

// The document sums are shared with the purchase windows (trading/common).
#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::sales {
using common::cellNumber;
using common::lineAmount;
using common::percentOf;
using common::registerTax;
using common::RoundOff;
using common::roundOffToWhole;
using common::withVat;
} // namespace tarvik::trading::sales
