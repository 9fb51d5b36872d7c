/*
 * Completes a grid row from the last account candidate and moves on to the narration, or opens the
 * name column when there is no candidate.
 */
#include "accounts/cashbank/forms/TakeCandidate.h"

namespace tarvik::accounts::cashbank::forms {

void takeCandidate(core::STDGRID &g, const std::vector<AccountCandidate> &candidates,
                   const CandidateColumns &columns) {
    const int row = g.Row();
    if (candidates.empty()) {
        g.StartEdit(row, 1);
        return;
    }
    // Copied, not referenced: a grid callback that refills the caller's list during the writes
    // below would leave a reference dangling.
    const AccountCandidate c = candidates.back();
    g.HideAll();
    g.setGrd(row, 0, c.userCode);
    g.setGrd(row, 1, c.name);
    g.setGrd(row, columns.group, c.group);
    g.setGrd(row, columns.naccode, c.naccode);
    g.setGrd(row, columns.own, c.own);
    g.setGrd(row, columns.kind, c.kind);
    // The narration comes next: Enter from the code never skips it.
    g.StartEdit(row, 2);
}

} // namespace tarvik::accounts::cashbank::forms
