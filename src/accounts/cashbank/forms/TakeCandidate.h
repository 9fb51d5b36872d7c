#pragma once

#include "accounts/cashbank/AccountCandidates.h"
#include "core/grid/STDGRID.h"

#include <vector>

namespace tarvik::accounts::cashbank::forms {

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
