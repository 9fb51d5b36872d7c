#pragma once

#include "accounts/cashbank/CashVoucher.h"
#include "platform/StoredCopy.h"

namespace tarvik::accounts::cashbank {

// Petty cash boxes (QPCAS100, one table for all years): the setup window gathers a plain value,
// checkPettyCashBox gives the first refusal, savePettyCashBox writes it in one transaction.
//
//     PettyCashBox b = ...;  // from the window's boxes
//     if (auto refusal = checkPettyCashBox(db, b)) { show it; stop; }
//     savePettyCashBox(db, b, uid, today);
//
// A box's code is kept in capitals. A shown box is updated in place. The cash in a box is its
// cash account's balance in the year: money reaches the box by postings to that account (a bank
// payment into it, an opening balance), so box and account never differ. QPCAS100.Balance keeps a
// copy of it, written whenever the box or a voucher on its account is saved here.

inline constexpr int PettyCashVoucherType = 60;

struct PettyCashBox {
    QString pid;           // TxtPID
    QString name;          // TxtPettycash
    QString accountName;   // TxtNACCODE
    qint64 naccode = 0;    // TxtNACCODE's Tag: only a picked account sets it
    QString limit;         // TxtPLimit
    QString userId;        // TxtUID's Tag ("" no user)
    QString userName;      // TxtUID
    int blocked = 0;       // ComBlocked: 0 "No", 1 "Yes"
    QString balance;       // TxtBalance: shown, read from the account
    bool existing = false; // the code shown belongs to a saved box
};

// The cash in a box: its account's debits less credits in the year, year-start row included; at
// the year end read from the account's running row (an account without one sums its lines).
platform::Money pettyCashBalance(const platform::Db &db, const core::YearContext &year,
                                 qint64 naccode);
// Copies that balance into every box held on the account; run inside the save that posted to it,
// after the posting, so the account's running row is already locked.
void refreshPettyCashBalance(const platform::Db &db, const core::YearContext &year, qint64 naccode);

// The first reason the box may not be saved; the control names the box that takes the focus.
std::optional<Refusal> checkPettyCashBox(const platform::Db &db, const PettyCashBox &box);
// Inserts a new box or updates a shown one, with its account's balance, in one transaction.
void savePettyCashBox(const platform::Db &db, const core::YearContext &year,
                      const PettyCashBox &box, qint64 uid, const QDate &today);
// The box of that code with its account's name and balance; nothing when there is none (or its
// account is gone).
std::optional<PettyCashBox> SelectDetails(const platform::Db &db, const core::YearContext &year,
                                          const QString &code);
// The box's row as the window loads it, read before it: a change is saved only while it is
// unchanged (StoredCopy). Its Balance is left out: voucher saves keep it.
platform::StoredCopy pettyCashBoxCopy(const platform::Db &db, const QString &code);

// A pick list's heading: the name column and the code column, with their widths.
QString pickListHeading(const char *title, const char *codeTitle);

// The pick lists: every box by name; the cash accounts (group 19) by name; the users (system
// connection) by name. Display columns first, the key last.
QString pettyCashBoxListSql();
QString pettyCashAccountListSql();
QString pettyCashUserListSql();
// The boxes a user may pay from: not blocked, the user's own or nobody's. Bind the user's id.
QString pettyCashVoucherBoxListSql();

} // namespace tarvik::accounts::cashbank
