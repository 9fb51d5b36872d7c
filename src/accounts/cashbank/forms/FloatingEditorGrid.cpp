/*
 * Holds the set-up of a grid with one floating editor and the step that completes a row from a
 * found account.
 */
#include "accounts/cashbank/forms/FloatingEditorGrid.h"

namespace tarvik::accounts::cashbank::forms {

void setupFloatingEditorGrid(core::STDGRID &g, int firstText, int lastColumn,
                             const QList<int> &moveCols, int deleteTestColumn, int idColumn) {
    QStringList objects;
    // One entry per column from 0: with firstText 1 and lastColumn 3 the list is empty, "T", "T",
    // "T".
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

void takeCandidate(core::STDGRID &g, const std::vector<AccountCandidate> &candidates,
                   const CandidateColumns &columns) {
    const int row = g.Row();
    // Without a candidate nothing is written to the row; only the editor moves to column 1.
    if (candidates.empty()) {
        g.StartEdit(row, 1);
        return;
    }
    const AccountCandidate c = candidates.back();
    g.HideAll();
    g.setGrd(row, 0, c.userCode);
    g.setGrd(row, 1, c.name);
    g.setGrd(row, columns.group, c.group);
    g.setGrd(row, columns.naccode, c.naccode);
    g.setGrd(row, columns.own, c.own);
    g.setGrd(row, columns.kind, c.kind);
    // Opening column 2 and then calling MoveNext leaves the landing column to the grid's own move
    // order, so it need not be named here.
    g.StartEdit(row, 2);
    g.MoveNext();
}

} // namespace tarvik::accounts::cashbank::forms
