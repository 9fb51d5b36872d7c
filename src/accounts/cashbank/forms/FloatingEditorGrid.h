#pragma once

#include "accounts/cashbank/AccountCandidates.h"
#include "core/grid/STDGRID.h"

#include <vector>

namespace tarvik::accounts::cashbank::forms {

// The rules the grids of the voucher windows share, with one floating editor over the current
// cell: a text box on each of the first `textColumns` columns from `firstText` on, committed when
// the cell is left; Enter visits `moveCols`; the arrows go to the adjacent column up to
// lastColumn; Esc is left to the window's Cancel; Delete asks and keeps the row count (only on a
// row whose deleteTestColumn is filled) and enters the row above; a row counts when its
// idColumn is filled.
void setupFloatingEditorGrid(core::STDGRID &g, int firstText, int lastColumn,
                             const QList<int> &moveCols, int deleteTestColumn, int idColumn);

// The key columns of a voucher grid's row that a candidate fills, besides the code (0) and the
// name (1).
struct CandidateColumns {
    int group, naccode, own, kind;
};

// Enter in the code column: the candidate list's current row (its last) completes the grid row,
// and the cursor passes the narration (2) to the column after it; with no candidate the name is
// to be picked.
void takeCandidate(core::STDGRID &g, const std::vector<AccountCandidate> &candidates,
                   const CandidateColumns &columns);

} // namespace tarvik::accounts::cashbank::forms
