#pragma once

#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>

namespace tarvik::trading::common {

// The figures of a document line as its grid shows them: the quantity, rate, discount and amount
// cells show two places.
//
//     g.setGrd(row, col::Qty, storedFigure(line.qty));                // a load: "4.125" stays
//     i.qty = r.cells.quantity(row, "Qty", g.Grd(row, col::Qty), lineCellDecimals);
//
// A stored figure goes into its cell whole, two places at least and none of its digits dropped,
// so a line loaded and saved again untouched (or recomputed from its cells on a click) keeps what
// was stored; a figure with more places than the cell shows is refused at the save, naming the
// cell, never rounded there.
inline constexpr int lineCellDecimals = 2;

QString storedFigure(platform::Money figure);
QString storedFigure(platform::Quantity figure);

} // namespace tarvik::trading::common
