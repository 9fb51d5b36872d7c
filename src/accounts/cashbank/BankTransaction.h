#pragma once

#include "accounts/cashbank/CashVoucher.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace tarvik::accounts::cashbank {

// A bank receipt (type 3) or bank payment (type 4) of the voucher window's bank tab: the bank
// against one other account, as the tab's boxes hold it.
//
//     BankTransactionEntry e = ...;                          // gathered from the tab
//     if (auto r = checkBankTransaction(e, dateOk)) ...;     // the first refusal
//     qint64 no = SaveBankTransaction(db, year, e, userId);  // lines and register row
//
// The save writes two lines through PostingSession (SLNO 1 the bank, SLNO 2 the other account)
// and the voucher's cheque-register row (PAYMTH 4 "Others", NACCODE the bank), so the voucher
// can be recalled while pay-in slips and the bank reconciliation leave it alone. A recalled
// voucher is replaced under its number in one transaction, its register row keeping its
// BDOCNO; one written by the receipts and payments window, or whose cheque is banked or
// cleared, is refused (UserError) with nothing written.
struct BankTransactionEntry {
    int vrtype = 0;
    bool recalled = false; // txtFind "True"
    QString number;        // txtRecVouNo
    QDate date;            // dtpTransDate
    QString ref;           // txtRefNo
    QString currency;      // txtCurrency
    QString bank, bankUCode, bankId, bankGrpId, bankCtrlId;
    QString account, accountUCode, accountId, accountCtrlId, accountGrpId, tablType;
    QString drawnBank, chequeNo, chequeDate; // chequeDate "dd/MMM/yyyy"
    QString amount, narration;
};

// The checks of the tab's save, in order; `dateOk` is the window's year check of the voucher
// date (it shows its own message: the refusal then has no message, focus "dtpTransDate").
std::optional<Refusal> checkBankTransaction(const BankTransactionEntry &e,
                                            const std::function<bool()> &dateOk);

// Writes the voucher; returns its number (0: a recalled voucher without a number, nothing
// written). A new voucher takes NBNKRECTNO or NBNKPYMTNO and BDOCNO before its transaction.
qint64 SaveBankTransaction(const platform::Db &db, const core::YearContext &year,
                           const BankTransactionEntry &e, qint64 userId);

// A bank voucher of the register read back into the tab's boxes.
struct ShownBankTransaction {
    BankTransactionEntry entry;
    bool readOnly = false; // written by the receipts and payments window
};
std::optional<ShownBankTransaction> DisplayBankTransaction(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           qint64 voucherNo, int voucherType);

// The voucher window's delete of a voucher of types 1 to 5: its open items and register row go,
// then its lines and party lines, and each touched running row is rewritten once, all in one
// transaction. Refused (UserError, nothing written) for a voucher of the receipts and payments
// window and for a bank voucher whose cheque is banked or cleared.
void DeleteTranVoucher(const platform::Db &db, const core::YearContext &year, int vrtype,
                       qint64 vrno);

} // namespace tarvik::accounts::cashbank
