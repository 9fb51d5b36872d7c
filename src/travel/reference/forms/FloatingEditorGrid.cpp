/*
 * Switches a grid to the editing rules shared by the windows that work with a single floating
 * editor.
 */
#include "travel/reference/forms/FloatingEditorGrid.h"

namespace tarvik::travel::reference::forms {

void useFloatingEditor(core::STDGRID &grid, int editorColumns, int rows, int deleteColumn) {
    // Columns from editorColumns on keep their setting: 3 changes columns 0 to 2.
    for (int c = 0; c < editorColumns; ++c)
        grid.column(c).commitEachKeystroke = false;
    grid.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    grid.DeleteTestColumn = deleteColumn;
    grid.DeleteMovesTo = deleteColumn;
    grid.EscRestores = false;
    grid.ArrowRule = core::STDGRID::Arrows::Adjacent;
    grid.InitialRows = rows;
}

} // namespace tarvik::travel::reference::forms
