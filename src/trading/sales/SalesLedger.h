#pragma once

#include <QtGlobal>

// The fixed nominal accounts every sale settles through, their groups, and the voucher types of a
// cash sale's receipt and a cash return's payment.
namespace tarvik::trading::sales::ledger {

inline constexpr qint64 Cash = 1, Debtors = 2;
inline constexpr qint64 CashGroup = 19, DebtorsGroup = 21;
inline constexpr int CashReceiptType = 1, CashPaymentType = 2;

} // namespace tarvik::trading::sales::ledger
