#pragma once

#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/PickListRows.h"
#include "platform/Money.h"

#include <QLoggingCategory>
#include <QStringList>

namespace tarvik::lookup {

Q_DECLARE_LOGGING_CATEGORY(logLookup)

// The tables the lookup dialogs run (core/ui/PickListRows.h); each caller subsystem adds the
// rows of its own forms in its forms/ReturnRows.cpp.
using core::firstReturnTable;
using core::newButtonOnFill;
using core::newButtonOnShow;
using core::NewButtonRule;
using core::NewRecordRule;
using core::newRecordRules;
using core::secondReturnTable;
using core::subListReturnTable;

// The dialogs' own rows: the new-record rules that hold for any caller form.
void registerReturnRows();

// "Current balance : 50.00 [Dr.]" / "... [Cr.]"; "" when the totals are equal.
QString balanceMessageText(platform::Money debit, platform::Money credit);
// After a party pick: the party balance of the code in the caller's box `codeBox`, shown as a
// message when it is not zero.
core::Step partyBalance(const QString &codeBox);

// The rule for a caller form and key: the rules that name the form first, then those for any.
const NewRecordRule *findNewRecordRule(const QString &form, const QString &key);
// Applies the new-button rules that match, in order, to the button.
void applyNewButtonRules(const std::vector<NewButtonRule> &rules, const QString &form,
                         const QString &key, QWidget *button);

} // namespace tarvik::lookup
