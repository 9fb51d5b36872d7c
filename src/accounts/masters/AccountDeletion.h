#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <optional>

namespace tarvik::accounts::masters {

// Deleting the account selected in the account explorer, by its kind ("Customer", "Supplier",
// "Nominal", "Bank"): the checks on the open year's tables, then the deletes, all in one
// transaction.
//
//   if (auto refusal = deleteAccount(db, year, kind, code, companion)) show(*refusal);
//
// A party with ledger lines or document headers this year, a fixed nominal account or one with
// lines this year, and a bank with an opening balance, lines or cheques this year are refused
// with nothing changed; a per-year table the company lacks counts as empty. A deleted party's
// control account has both balance rows rewritten after the party's rows are gone, so its
// opening leaves the control account. With the customer companion switch on, a customer's
// companion rows (SCUT100 to SCUT102) go instead of its QEL0002 row. Another kind deletes nothing.

inline const QString DeletionNotPossible = QStringLiteral("Deletion is not Possible !");
inline const QString BankOpeningFound =
    QStringLiteral("Deletion is Not Possible-Opening Balance Found");
inline const QString BankTransactionFound =
    QStringLiteral("Deletion is Not Posssible-Related Transaction Found");

// The refusal's message, or none when the account was deleted (or the kind deletes nothing).
std::optional<QString> deleteAccount(const platform::Db &db, const core::YearContext &year,
                                     const QString &kind, qint64 code, bool companionCustomers);

} // namespace tarvik::accounts::masters
