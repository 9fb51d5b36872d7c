#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>

namespace tarvik::travel::folder {

// A supplier's commission basis and the amount payable to it, from its commission rows
// (QEL0002TYPE: DEFFCOMM percent per product, COMMON "Purchase", "Gross" or "Sales").
//
//     const QString basis = CommOnFromSupplier(db, supplier, 3);     // "Purchase" without a row
//     const Money payable = PayableFromHC(db, supplier, hc, basis, 3);

// The basis of the supplier's first row for the product; "Purchase" without a row or value.
QString CommOnFromSupplier(const platform::Db &db, qint64 vllSUPPCODE, qint64 vllPMCODE);

// What is payable for an amount in home currency: "Purchase" pays HC (nothing read); "Gross"
// HC x 100 / (100 + DEFFCOMM); "Sales" HC - HC x DEFFCOMM / 100; no row, or a row without a
// commission, pays HC. Exact to four places, a half away from zero.
platform::Money PayableFromHC(const platform::Db &db, qint64 vllSUPPCODE, platform::Money vclHC,
                              const QString &vslCommOn, qint64 vllPMCODE);

// The same from a known commission percentage (no database).
platform::Money payableFromCommission(platform::Money hc, const QString &commOn,
                                      platform::Money commissionPercent);

// A column of the first party with that user code (a hotel chain's code in a reservation file);
// "" when none, or when the column is not one of the party's own.
QString FindHChain(const platform::Db &db, const QString &vslUCode, const QString &vslField);

} // namespace tarvik::travel::folder
