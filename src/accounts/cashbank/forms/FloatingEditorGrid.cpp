#include "accounts/cashbank/forms/FloatingEditorGrid.h"

namespace tarvik::accounts::cashbank::forms {

void setupFloatingEditorGrid(core::STDGRID &g, int firstText, int lastColumn,
                             const QList<int> &moveCols, int deleteTestColumn, int idColumn) {
    QStringList objects;
    for (int c = 0; c <= lastColumn; ++c)
        objects << (c >= firstText ? QStringLiteral("T") : QString());
    g.SetObjToArray(objects);
    g.SetMoveCols(moveCols);
    g.ForceNewRow = true;
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    g.FirstColumn = 0;
    g.setLastColumn(lastColumn);
    g.EscRestores = false; // Esc is the window's Cancel
    g.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    g.DeleteTestColumn = deleteTestColumn;
    g.DeleteEntersRowAbove = true;
    g.TheIDRow = idColumn;
    g.TheSLNORow = -1;
    for (int c = firstText; c <= lastColumn; ++c)
        g.column(c).commitEachKeystroke = false;
}

} // namespace tarvik::accounts::cashbank::forms
