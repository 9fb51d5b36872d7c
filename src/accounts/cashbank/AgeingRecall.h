#pragma once

#include "accounts/cashbank/AgeingVoucher.h"

#include <optional>

namespace tarvik::accounts::cashbank {

// A stored receipt or payment of the receipts and payments window, read back for the window:
//
//     if (auto r = recallAgeing(db, year, AgeingSide::Receipt, 3, 31)) ... r->rows ...
//
// The voucher is its party line of the year's QEL0023_ with the nominal lines of the same VRNO,
// VRTYPE and AGEINGTRAN 'T' (its lines carry no TRANID), never the cash line; nothing when the
// year has no such voucher. Its grid rows are every allocation row of the voucher in QEL0024,
// whatever the document's kind or year, so that saving it again keeps them all.
struct RecalledAgeing {
    qint64 vrno = 0;
    int vrtype = 0;
    QDate date;
    qint64 prtycode = 0;
    platform::Money debit;  // the party line's DRAMT (a payment's amount)
    platform::Money credit; // its CRAMT (a receipt's amount)
    QString currency;
    QString ref;
    QString userCode;
    QString name;
    std::vector<AgeingGridRow> rows; // column 6 holds the allocated amount
};

std::optional<RecalledAgeing> recallAgeing(const platform::Db &db, const core::YearContext &year,
                                           AgeingSide side, int vrtype, qint64 vrno);

// The allocation rows of a voucher as grid rows (columns 0 to 9 as the side's grid holds them).
std::vector<AgeingGridRow> allocationRows(const platform::Db &db, const core::YearContext &year,
                                          AgeingSide side, int vrtype, qint64 vrno);

} // namespace tarvik::accounts::cashbank
