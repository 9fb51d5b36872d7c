#pragma once

#include "core/posting/SaveLocks.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

namespace tarvik::accounts::cashbank {

// Takes back what a stored receipt or payment of the receipts and payments window did in a
// year, so that saving it again (or deleting it) leaves everything as if it had never been
// written: the paid items' BALANCE, the open amount of every document whose QEL0024 rows go
// (BillDetails, the travel Invoice, the invoice header), the folders' paid amount, the voucher's
// own open items, its allocation rows, its lines marked AGEINGTRAN 'T' with their party lines,
// a bank voucher's cheque-register row, and the running rows of every account and party they
// were on. Runs in one transaction (a savepoint inside the caller's); vouchers of other years
// with the same number keep everything.
//
// A bank voucher whose register row is past 'R' (receipt) or 'P' (payment) is refused before
// anything is written: UserError "Can not delete receipt.Cheque already reconciled" (or
// "... payment ..."); with MarkDeleted a row already 'D' is refused with "Record already deleted".

struct ReversalOptions {
    // The register row of a bank voucher: removed outright (the windows' delete and edit) or
    // kept and marked 'D' (the voucher deletion, which keeps a trace).
    enum class RegisterRow { Remove, MarkDeleted };
    RegisterRow registerRow = RegisterRow::Remove;
    // Every line of the voucher, not only those marked AGEINGTRAN 'T'.
    bool allLines = false;
};

struct ReversalResult {
    qint64 bdocno = 0; // the BDOCNO of the register row taken back (0: none)
};

class VoucherReversal {
public:
    static ReversalResult reverse(const platform::Db &db, const core::YearContext &year, int vrtype,
                                  qint64 vrno, const ReversalOptions &options = {});
    // The row locks of taking a stored voucher back (an edit, a deletion): the folders and
    // parties of its open items and every item they paid, in both ledgers.
    static core::SaveLocks locks(const platform::Db &db, int vrtype, qint64 vrno,
                                 const QString &yearId);
};

} // namespace tarvik::accounts::cashbank
