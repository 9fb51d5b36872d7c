#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

namespace tarvik::accounts::cashbank {

// Takes back what a stored receipt or payment of the receipts and payments window did in a
// year, so that saving it again (or deleting it) leaves everything as if it had never been
// written: the paid items' BALANCE, the open amount of every document whose QEL0024 rows go
// (BillDetails, the travel Invoice, the invoice header), the folders' paid amount, the voucher's
// own open items, its lines marked AGEINGTRAN 'T' with their party lines, and the running rows
// of every account and party they were on. Runs in one transaction (a savepoint inside the
// caller's); vouchers of other years with the same number keep everything.
class VoucherReversal {
public:
    static void reverse(const platform::Db &db, const core::YearContext &year, int vrtype,
                        qint64 vrno);
};

} // namespace tarvik::accounts::cashbank
