#pragma once

#include "accounts/masters/BankAccounts.h"
#include "accounts/masters/PartyStore.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::accounts::masters {

// The new-account wizard (FMWizard) without its window: the steps each kind walks, the checks of
// Finish in their order, and the save of the kind through the party, nominal and bank writers.
//
//   WizardEntry e = ...;                                  // gathered by the window
//   if (auto refusal = checkWizardEntry(db, e)) ...       // the first refusal, as data
//   qint64 code = saveWizardEntry(db, year, e, uid, today);
//
// Each save is one transaction; a party whose group has no control account is refused (UserError
// NoControlAccountMessage) before anything is written. A control account is HARDCODE and CTRLACC
// 'T' and advances AUTONOMINAL as a plain nominal account does, so the next proposed code is free.


// The steps (tabs 0 to 5) the kind walks with Next: parties all six, nominal 0, 1, 3, 5, bank
// 0, 1, 2, 3, 5; none for another text.
std::vector<int> wizardSteps(const QString &kind);
// The step Next (forward) or Back reaches from `step`; `step` itself when there is no move.
int wizardStep(const QString &kind, int step, bool forward);

struct WizardEntry {
    QString kind;         // "Customer", "Supplier", "Nominal", "Bank"
    bool control = false; // a nominal control account (vsNewCtrlAcc "T")
    PartyEntry party;     // code, name, alias, group, addresses, phones, mails, numbers, opening
    // Nominal frame.
    bool balanceSheet = false;
    bool blocked = false;
    QString currency;
    // Bank frame.
    QString sortCode, accountNo, minBalance;
    QString receivedName, receivedAccount;
    QString paidName, paidAccount;
};

// The checks of Finish after the rights, in order: name, code, group, the bank's cheque
// accounts, the three mail boxes, the bank account number, the duplicate code (parties share one
// code space; every nominal account counts for nominal and bank codes), then the amounts.
std::optional<RecordRefusal> checkWizardEntry(const platform::Db &db, const WizardEntry &e);

// Stores a checked entry as a new account of its kind and gives its key (PRTYCODE or NACCODE).
// Throws UserError (a party group without a control account, an unknown kind).
qint64 saveWizardEntry(const platform::Db &db, const core::YearContext &year, const WizardEntry &e,
                       qint64 uid, const QDate &today);

// The code the wizard proposes under automatic codes: the kind's counter + 1 (0 for another
// kind).
qint64 proposedWizardCode(const platform::Db &db, const core::YearContext &year,
                          const QString &kind);

} // namespace tarvik::accounts::masters
