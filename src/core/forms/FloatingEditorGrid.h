#pragma once

#include "core/grid/STDGRID.h"

#include <QList>
#include <optional>

namespace tarvik::core::forms {

// The grid rules of the windows that edit a grid through one floating editor over the current
// cell (voucher, reference and document windows): the editor's columns write their text back
// when the cell is left; Delete (on the grid or in the editor) asks "Do you want to Delete the
// Current Row" when the row's test cell is filled, removes the row and keeps the row count; the
// arrows go to the adjacent column; Esc with no editor open belongs to the window (its Cancel).
//
//     useFloatingEditor(g, {.firstColumn = 1, .lastColumn = 6, .textBoxes = true,
//                           .enterOrder = {1, 2, 6, -1}, .deleteTestColumn = 0});
struct FloatingEditorGrid {
    // The editor's columns; lastColumn -1: none.
    int firstColumn = 0;
    int lastColumn = -1;
    // A text box on each editor column (from column 0 on, none before firstColumn); otherwise
    // the owner's own SetObjToArray stands.
    bool textBoxes = false;
    // The columns Enter visits, -1 for the row's end; empty: the owner's own.
    QList<int> enterOrder;
    // The arrows stop at lastColumn (the columns after it hold keys, not shown).
    bool arrowsStopAtLast = false;
    // Delete asks only on a row whose cell in this column is filled (-1: always); the cursor
    // first moves to deleteMovesTo (-1: it stays).
    int deleteTestColumn = -1;
    int deleteMovesTo = -1;
    // After the removal the row above is entered.
    bool deleteEntersRowAbove = false;
    // A row counts when its cell in this column is filled.
    std::optional<int> idColumn;
    // No serial-number column.
    bool unnumbered = false;
    // Rows (heading included) that Clear gives; 0: as the owner set it.
    int rows = 0;
};

void useFloatingEditor(core::STDGRID &grid, const FloatingEditorGrid &rules);

} // namespace tarvik::core::forms
