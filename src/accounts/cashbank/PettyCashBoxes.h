#pragma once

#include "accounts/cashbank/CashVoucher.h"

namespace tarvik::accounts::cashbank {

// Petty cash boxes (QPCAS100, one table for all years): the setup window gathers a plain value,
// checkPettyCashBox gives the first refusal, savePettyCashBox writes it in one transaction.
//
//     PettyCashBox b = ...;  // from the window's boxes
//     if (auto refusal = checkPettyCashBox(db, b)) { show it; stop; }
//     savePettyCashBox(db, b, uid, today);
//
// A box's code is kept in capitals. A shown box is updated in place; its Balance moves by what
// was typed over the balance shown, so a voucher saved on the box meanwhile keeps its effect.

inline constexpr int PettyCashVoucherType = 60;

struct PettyCashBox {
    QString pid;                  // TxtPID
    QString name;                 // TxtPettycash
    QString accountName;          // TxtNACCODE
    qint64 naccode = 0;           // TxtNACCODE's Tag: only a picked account sets it
    QString limit;                // TxtPLimit
    QString userId;               // TxtUID's Tag ("" no user)
    QString userName;             // TxtUID
    int blocked = 0;              // ComBlocked: 0 "No", 1 "Yes"
    QString balance;              // TxtBalance
    bool existing = false;        // the code shown belongs to a saved box
    platform::Money shownBalance; // the Balance as loaded (existing boxes)
};

// The first reason the box may not be saved; the control names the box that takes the focus.
std::optional<Refusal> checkPettyCashBox(const platform::Db &db, const PettyCashBox &box);
// Inserts a new box or updates a shown one, in one transaction.
void savePettyCashBox(const platform::Db &db, const PettyCashBox &box, qint64 uid,
                      const QDate &today);
// The box of that code with its account's name; nothing when there is none (or its account is
// gone).
std::optional<PettyCashBox> SelectDetails(const platform::Db &db, const QString &code);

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
