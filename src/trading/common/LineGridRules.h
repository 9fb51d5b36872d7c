#pragma once

#include "core/grid/STDGRID.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

namespace tarvik::trading::common {

// The rules the sales and purchase line grids share: a row is entered on `first` (the code
// column `code` is not typed) and ends at `last`; Delete keeps the row count, tests and moves to
// the code column and enters the row above; Esc keeps what was typed; the `lookups` columns open
// their pick-list, Enter on an empty one too.
void setLineGridRules(core::STDGRID &grid, int code, int first, int last,
                      std::initializer_list<int> lookups);

// The code column takes a typed product code. Enter there finds the product of that user code
// and hands it to `take`, which fills the line; an empty code, or one no product has, goes on to
// `first`, whose pick button offers the product list (an unknown code stays in the cell and the
// line has no product until one is picked). Leaving the cell any other way keeps the code it had.
// Left from `first` reaches the code column.
void setTypedProductCode(core::STDGRID &grid, int code, int first, int product,
                         std::function<std::optional<qint64>(const QString &)> find,
                         std::function<void(qint64)> take);

} // namespace tarvik::trading::common
