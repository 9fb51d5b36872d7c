#pragma once

// The account grid is shared with the purchase windows (trading/common).
#include "trading/common/AccountGrid.h"

namespace tarvik::trading::sales {
using common::AccountGrid;
using common::AccountGridRules;
using common::AccountLine;
using common::AccountRef;
using common::buildAccountGrid;
using common::DocumentReferences;
using common::ItemAmount;
using common::PostingSide;
using common::TaxCode;
} // namespace tarvik::trading::sales
