#pragma once

#include "core/grid/STDGRID.h"

namespace tarvik::travel::reference::forms {

// The grids of the commission and travel-parameter windows: one floating editor, written back
// when a cell of the first `editorColumns` columns is left; Delete (in the grid or the editor)
// moves to `deleteColumn`, asks "Do you want to Delete the Current Row" when that cell is filled
// and keeps the row count; the arrows go to the adjacent column; Esc belongs to the window; Clear
// gives `rows` rows.
void useFloatingEditor(core::STDGRID &grid, int editorColumns, int rows, int deleteColumn = 0);

} // namespace tarvik::travel::reference::forms
