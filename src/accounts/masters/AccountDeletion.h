#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <optional>

namespace tarvik::accounts::masters {

// Deleting the account selected in the account explorer, by its kind ("Customer", "Supplier",
// "Nominal", "Bank"): the checks, then the deletes, all in one transaction.
//
//   if (auto refusal = deleteAccount(db, year, kind, code, companion)) show(*refusal);
//
// A party is refused while anything of any year still names it with money: a ledger line, an open
// item, a document header (stock, service, transfer, manual, travel invoice, bill record) or a
// balance row with an amount; it is checked under the party's row lock, which every save for the
// party takes first. Its balance rows then hold nothing, so its control account keeps its rows.
// A fixed nominal account or one with lines this year, and a bank with an opening balance, lines
// or cheques this year are refused; a per-year table the company lacks counts as empty. With the
// customer companion switch on, a customer's companion rows (SCUT100 to SCUT102) go instead of
// its QEL0002 row. Another kind deletes nothing.

// This year's party lines or stock documents; a fixed nominal account or one with lines this year.
inline const QString DeletionNotPossible = QStringLiteral("Deletion is not Possible !");
inline const QString BankOpeningFound =
    QStringLiteral("Deletion is Not Possible-Opening Balance Found");
inline const QString BankTransactionFound =
    QStringLiteral("Deletion is Not Posssible-Related Transaction Found");
// A party's lines of another year, its open items or other documents of any year; a balance row
// of any year with an amount: the bank's own texts.
inline const QString &PartyTransactionFound = BankTransactionFound;
inline const QString &PartyBalanceFound = BankOpeningFound;

// The refusal's message, or none when the account was deleted (or the kind deletes nothing).
std::optional<QString> deleteAccount(const platform::Db &db, const core::YearContext &year,
                                     const QString &kind, qint64 code, bool companionCustomers);

} // namespace tarvik::accounts::masters
