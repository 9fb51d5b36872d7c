#pragma once

#include "core/posting/PostingSession.h"

#include <QString>

namespace tarvik::travel::supplier {

struct SupplierBillRecord;

// The voucher of a supplier bill or return, added to the caller's session: one line per filled
// row of the account grid (numbered 1, 2, ...), then the creditors account 3 beside the supplier's
// line (credit) or the cash account 1 (cash), numbered 2, for the invoice amount; then the
// supplier's open item and, for cash, the payment item of type 2 that settles it at once. A bill
// is credited to the supplier; a return is the mirror image, every side switched and every amount
// absolute. No payment mode chosen adds the account rows only (the session then refuses).
void PostSupplierBill(core::PostingSession &session, const SupplierBillRecord &record,
                      qint64 voucherNo, const QString &yearId);

} // namespace tarvik::travel::supplier
