#pragma once

#include "core/ui/CallerKeyedReturn.h"
#include "platform/Money.h"

#include <QStringList>
#include <functional>

namespace tarvik::lookup {

// The return tables of the lookup dialogs. Each caller subsystem adds the rows of its own
// forms when it registers them, e.g.
//   firstReturnTable().add("FRecord", {"SelectArea"},
//       {step::write(to::text("txtArea"), src::cell(0)), step::close(), step::focus("txtPhone")});
// The first table runs first; the second (ReturnSelectionRest) only for pairs the first lacks.
core::ReturnTable &firstReturnTable();
core::ReturnTable &secondReturnTable();
// The small dialog's table; it holds the program's rows from the start.
core::ReturnTable &subListReturnTable();

// "Current balance : 50.00 [Dr.]" / "... [Cr.]"; "" when the totals are equal.
QString balanceMessageText(platform::Money debit, platform::Money credit);
// After a party pick: the party balance of the code in the caller's box `codeBox`, shown as a
// message when it is not zero.
core::Step partyBalance(const QString &codeBox);

// The new-record button of FInvSubList: what it opens for a caller form and key.
struct NewRecordRule {
    QStringList forms; // empty: any form (tried after the rows that name forms)
    QStringList keys;
    std::function<void(class FInvSubList &)> open;
};
std::vector<NewRecordRule> &newRecordRules();
const NewRecordRule *findNewRecordRule(const QString &form, const QString &key);

} // namespace tarvik::lookup
