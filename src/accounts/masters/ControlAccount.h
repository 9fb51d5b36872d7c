#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <vector>

namespace tarvik::accounts::masters {

// The control account of a party group and its two balance rows (QEL0014): the one rule every
// writer of parties (the party record, the wizard, the multiple master) goes through.
//
//   const qint64 control = controlAccountOfGroup(db, group);       // throws when there is none
//   ... write the party and its QEL0022 rows ...
//   keepControlAccountRows(db, year, control, drChange, crChange);  // same transaction
//
// Neither opens a transaction: they run inside the caller's.

// "Control A/c not specified, please check. ": a group without a control account.
inline const QString NoControlAccountMessage =
    QStringLiteral("Control A/c not specified, please check. ");

// The group's account marked CTRLACC 'T', one marked HARDCODE 'T' first, then the lowest code.
// Throws UserError(NoControlAccountMessage) when the group has none.
qint64 controlAccountOfGroup(const platform::Db &db, qint64 group);

// After a party's opening balance changed by (debitChange, creditChange) (a new party: its
// opening): the year-start row becomes the parties' opening
// sums (core ControlAccountOpeningDebit/Credit, which read only the parties' year-start rows)
// and the running row moves by the change. Neither sums the year's lines, so the cost does not
// grow with the year. A missing row is created: the running row then from the core's whole sums.
void keepControlAccountRows(const platform::Db &db, const core::YearContext &year, qint64 control,
                            const platform::Money &debitChange,
                            const platform::Money &creditChange);

// Both rows from the core's sums over the control account's parties, their lines included: for
// a party that moved from one control account to another, whose lines move with it.
void rebuildControlAccountRows(const platform::Db &db, const core::YearContext &year,
                               qint64 control);

// One row of the control-accounts window: name, user code, NACCODE, group and group name.
struct ControlAccountRow {
    QString name, userCode;
    qint64 code = 0, group = 0;
    QString groupName;
};
// Every account marked CTRLACC 'T' that has its group, in the order the database gives.
std::vector<ControlAccountRow> readControlAccounts(const platform::Db &db);

} // namespace tarvik::accounts::masters
