#pragma once

#include "core/ui/STDGRID.h"

namespace tarvik::accounts::cashbank::forms {

// The rules the grids of the voucher windows share, with one floating editor over the current
// cell: a text box on each of the first `textColumns` columns from `firstText` on, committed when
// the cell is left; Enter visits `moveCols`; the arrows go to the adjacent column up to
// lastColumn; Esc is left to the window's Cancel; Delete asks and keeps the row count (only on a
// row whose deleteTestColumn is filled) and enters the row above; a row counts when its
// idColumn is filled.
void setupFloatingEditorGrid(core::STDGRID &g, int firstText, int lastColumn,
                             const QList<int> &moveCols, int deleteTestColumn, int idColumn);

} // namespace tarvik::accounts::cashbank::forms
