#pragma once

#include "accounts/cashbank/CashVoucher.h"

namespace tarvik::accounts::cashbank {

// Bank reconciliation: clears the cheques paid out of one bank ('P' in the cheque register
// QEL0019) once the bank statement shows them.
//
//     auto cheques = unclearedCheques(db, bank, extCustomer);       // tick those the bank paid
//     ClearedCheques done = clearCheques(db, year, reconciliation, ticked, uid, today);
//
// Each cheque is its own transaction: its register row becomes 'PB' (CHQRECDPYMT 'T',
// CHQCLEARDATE the date) only while it is still 'P' and not cleared, and only when that mark
// changed exactly one row is its clearing voucher posted (type 4, counter NBNKPYMTNO): the
// cheques-paid account Dr (SLNO 1, group 20), the bank Cr (SLNO 2). A bank without a cheques-paid
// account marks its cheques and posts nothing.

inline constexpr qint64 ChequesPaidGroup = 20;

// One row of the cheque grid.
struct PaidCheque {
    QDate date;          // CHQRIDATE
    QString voucherName; // QEL1000.VRNAME
    QString party;       // PRTYNAME
    QString chequeNo;
    QDate chequeDate;
    platform::Money amount;
    int vrtype = 0;
    qint64 voucherNo = 0;
    bool cleared = false; // CHQRECDPYMT 'T'
    qint64 partyCode = 0;
    qint64 naccode = 0;
    qint64 bdocno = 0;
};

// The bank's paid cheques (PAYMTH 1, 'P') not yet cleared, by CHQRIDATE; the date does not
// limit them. With extCustomer, customers from CQEL0002 and suppliers from QEL0002.
std::vector<PaidCheque> unclearedCheques(const platform::Db &db, qint64 bank, bool extCustomer);

struct Reconciliation {
    qint64 bank = 0;
    qint64 bankGroup = 0;
    qint64 chequesPaidAccount = 0; // 0: the cheques are only marked
    QDate date;
    QString dateText; // the date box as shown: the voucher's reference and narration
};

// "Reconcilation as on " + the date as shown + " ".
QString reconciliationNarration(const QString &dateText);

struct ClearedCheques {
    std::vector<qint64> bdocnos;  // the cheques marked cleared, in the order given
    std::vector<qint64> vouchers; // their clearing vouchers' numbers
    std::vector<qint64> skipped;  // cheques another user had cleared meanwhile
};

// Clears the given cheques (type 4 rows only) as on the reconciliation date, moving their rows
// through the cheque register. Throws UserError when a statement fails or another user moves a
// cheque at the same moment; the cheques cleared before it stay cleared with their vouchers, the
// failing one is left as it was.
ClearedCheques clearCheques(const platform::Db &db, const core::YearContext &year,
                            const Reconciliation &rec, const std::vector<PaidCheque> &ticked,
                            qint64 uid, const QDate &today);

} // namespace tarvik::accounts::cashbank
