#pragma once

#include "accounts/cashbank/AgeingVoucher.h"

#include <functional>

namespace tarvik::accounts::cashbank {

// The bank postings of the receipts and payments window: a bank receipt (type 3) or bank payment
// (type 4) of a customer or supplier, through PostingSession, with its cheque-register row.
//
//     installBankAgeingPosting([] { return rt().viUID; });   // once, at start-up
//     saveAgeingVoucher(db, year, voucher, ctx);              // calls the posting of the type
//
// The bank-side line goes to the bank's clearing account for a cheque (cheques received for a
// receipt, cheques paid for a payment; the bank itself when the bank has none) and to the bank
// for every other method; the other line to the party's control account (2 group 21 for a
// customer, 3 group 16 for a supplier) with the party line beside it. Each returns false, having
// written nothing, when the voucher is not of its type or its party is neither customer nor
// supplier. Run them inside the save's transaction: they open none of their own.

// `bdocno` in: the bank document number to write (0: take one from BDOCNO); out: the one written.
bool SaveBankReceiptAgeing(const platform::Db &db, const core::YearContext &year,
                           const AgeingVoucher &v, qint64 &bdocno, qint64 userId);
bool SaveBankPaymentAgeing(const platform::Db &db, const core::YearContext &year,
                           const AgeingVoucher &v, qint64 &bdocno, qint64 userId);

// The account the bank-side line of the voucher posts to (the register row's NACCODE).
qint64 bankSideAccount(const AgeingVoucher &v);

// Plugs the two postings into the save; the user id is read when a posting runs.
void installBankAgeingPosting(std::function<qint64()> userId);

} // namespace tarvik::accounts::cashbank
