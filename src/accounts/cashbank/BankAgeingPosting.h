#pragma once

#include "accounts/cashbank/AgeingVoucher.h"
#include "core/posting/PostingSession.h"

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

// The two lines of a bank voucher: `bank` (SLNO 1) debited for a receipt and credited for a
// payment, `other` (SLNO 2) the opposite way, both by `amount`.
void addBankPair(core::PostingSession &s, bool receipt, platform::Money amount,
                 core::VoucherLine bank, core::VoucherLine other);

// The open item a voucher's party line keeps, unallocated: receivable (TACR) for a customer,
// payable (TACP) for a supplier, its amount and balance the line's signed amount (a receipt's
// below zero), so the party's ledger and its items agree.
struct PartyItem {
    bool receivable = true;
    QDate date;
    int slno = 1;
    qint64 vrno = 0;
    int vrtype = 0;
    qint64 party = 0;
    platform::Money amount;
};
void addPartyItem(core::PostingSession &s, const core::YearContext &year, const PartyItem &item);

// The two lines of a cash voucher: the cash account and the control account of the party's side
// (2 for customers, 3 for suppliers), debit and credit by side, both with the caller's narration
// and line numbers; the control line carries the party (a party line beside it) unless it is 0.
// Added to the session, which the caller posts.
struct CashPair {
    bool receipt = true;
    platform::Money amount;
    bool customer = true;
    qint64 prtycode = 0;
    QString narr;
    int cashSlno = 1;
    int controlSlno = 2;
    qint64 crncycode = 0;
    platform::Money crncyamt;
};
void addCashPair(core::PostingSession &s, const CashPair &pair);

// The account the bank-side line of the voucher posts to (the register row's NACCODE).
qint64 bankSideAccount(const AgeingVoucher &v);

// Plugs the two postings into the save; the user id is read when a posting runs.
void installBankAgeingPosting(std::function<qint64()> userId);

} // namespace tarvik::accounts::cashbank
