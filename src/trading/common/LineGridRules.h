#pragma once

#include "core/grid/STDGRID.h"

#include <initializer_list>

namespace tarvik::trading::common {

// The rules the sales and purchase line grids share: a row is entered on `first` (the code
// column `code` is not typed) and ends at `last`; Delete keeps the row count, tests and moves to
// the code column and enters the row above; Esc keeps what was typed; the `lookups` columns open
// their pick-list, Enter on an empty one too.
void setLineGridRules(core::STDGRID &grid, int code, int first, int last,
                      std::initializer_list<int> lookups);

} // namespace tarvik::trading::common
