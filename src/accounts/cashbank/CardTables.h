#pragma once

namespace tarvik::accounts::cashbank {

// Card payment tables (db/company-cashbank.sql): TCRED card types, TCPDQ processors, TCPDQCARD a
// processor's card types with their charge, TCUSTCARD one row per saved card payment.

// TCUSTCARD.RECONCILED. A row goes only from Pending to Reconciled (the processor's settlement)
// or to Deleted (its voucher was deleted); nothing leaves Reconciled or Deleted.
namespace CardReconState {
inline constexpr char Pending[] = "N";
inline constexpr char Reconciled[] = "Y";
inline constexpr char Deleted[] = "D";
} // namespace CardReconState

} // namespace tarvik::accounts::cashbank
