#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

namespace tarvik::accounts::cashbank {

// Takes back what the card store wrote for a card voucher (type 50 receipt, 51 payment) of the
// year beside its voucher: the folders' paid amount its allocated items raised, and its TCUSTCARD
// row: removed (the window's delete and save again) or kept and marked 'D' (voucher deletion,
// which keeps a trace). A card row that the settlement confirmed ('Y'), or when marking one
// already 'D', refuses with the user's message before anything changes. The voucher itself (every
// line, the card store's too, its open items) and its allocations are the caller's
// (VoucherReversal, through UnpostDocument). Runs in one transaction (a savepoint inside the
// caller's).
void reverseCardVoucher(const platform::Db &db, const core::YearContext &year, int vrtype,
                        qint64 vrno, bool markDeleted);

} // namespace tarvik::accounts::cashbank
