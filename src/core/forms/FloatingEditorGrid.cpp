/*
 * Copies one set of editing rules onto a grid controller. Optional rules are set only when given,
 * so the owner's earlier choices stand; the arrow rule and the delete settings are overwritten on
 * each call.
 */
#include "core/forms/FloatingEditorGrid.h"

namespace tarvik::core::forms {

void useFloatingEditor(core::STDGRID &grid, const FloatingEditorGrid &rules) {
    if (rules.textBoxes) {
        QStringList objects;
        // With firstColumn 1 and lastColumn 2 the list is empty, T, T: the empty entry holds
        // column 0's place.
        for (int c = 0; c <= rules.lastColumn; ++c)
            objects << (c >= rules.firstColumn ? QStringLiteral("T") : QString());
        grid.SetObjToArray(objects);
    }
    if (!rules.enterOrder.isEmpty())
        grid.SetMoveCols(rules.enterOrder);
    for (int c = rules.firstColumn; c <= rules.lastColumn; ++c)
        grid.column(c).commitEachKeystroke = false;
    if (rules.arrowsStopAtLast)
        grid.setLastColumn(rules.lastColumn);
    grid.ArrowRule = core::STDGRID::Arrows::Adjacent;
    grid.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    grid.DeleteTestColumn = rules.deleteTestColumn;
    grid.DeleteMovesTo = rules.deleteMovesTo;
    grid.DeleteEntersRowAbove = rules.deleteEntersRowAbove;
    if (rules.idColumn)
        grid.TheIDRow = *rules.idColumn;
    if (rules.unnumbered)
        grid.TheSLNORow = -1;
    if (rules.rows > 0)
        grid.InitialRows = rules.rows;
}

} // namespace tarvik::core::forms
