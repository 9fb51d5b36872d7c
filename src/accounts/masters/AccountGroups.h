#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::accounts::masters {

// Account groups (QEL0010), the tree every nominal, bank and control account hangs in.
//
//   AccountGroupEntry e = ...;                           // gathered by FAccGroup
//   if (auto refusal = checkAccountGroup(db, e)) ...     // the first refusal, as data
//   saveAccountGroup(db, year, e);                       // one transaction
//
// The system's groups (HARDCODE 'T') are shown but never changed; a group with sub-groups, and so
// every primary group, cannot be changed either. A new primary group is its own primary group; a
// sub-group takes its type, gross-profit flag and primary group from its parent, so the reports
// classify its accounts as the parent's. An edited group is replaced in one transaction: a
// failure leaves the stored group as it was.

// The group pick list of the group and nominal record windows: name, user code, ACGRPCODE.
inline const QString GroupPickSql =
    QStringLiteral("SELECT ACGRPNAME,ACGRPUSRCODE,ACGRPCODE FROM QEL0010");
inline const QString GroupPickHeading =
    QStringLiteral("<A/c Group Title                                                        "
                   "|<Code                          |");

// The four group types in list order (TYPEOFGRP = position + 1).
inline const QStringList GroupTypes{QStringLiteral("ASSET"), QStringLiteral("LIABILITIES"),
                                    QStringLiteral("EXPENSES"), QStringLiteral("INCOME")};

struct AccountGroup {
    qint64 code = 0; // ACGRPCODE
    QString userCode;
    QString name;
    qint64 parent = 0; // SUBACGRPCODE, 0 for a primary group
    qint64 prime = 0;  // PRIMEGRPCODE
    int type = 0;      // TYPEOFGRP
    bool grossProfit = false;
    bool system = false; // HARDCODE 'T'
    bool isPrimary() const { return parent == 0; }
};

std::optional<AccountGroup> readAccountGroup(const platform::Db &db, qint64 code);
// The stored group row, read before readAccountGroup: a change is saved only while it is
// unchanged (StoredCopy).
platform::StoredCopy accountGroupCopy(const platform::Db &db, qint64 code);

// What the group window holds when Finish is pressed.
struct AccountGroupEntry {
    qint64 groupId = 0;       // the shown group's ACGRPCODE (txtAcGrpId), 0 for a new one
    bool shown = false;       // a group is shown (txtFind "T")
    bool editable = true;     // false while a system group is shown
    QString code;             // txtAcGroupCode
    QString title;            // txtAcGroup
    bool primary = true;      // chkPrimary
    int typeIndex = -1;       // cmbPrimary's position, -1 none
    QString typeCaption;      // Label1's caption ("Group Type")
    qint64 parentId = 0;      // txtSubGrpId
    QString parentTitle;      // txtSubGroup
    bool grossProfit = false; // OptYes
};

// A refusal: the message, the control that takes the focus, and whether the form resets.
struct GroupRefusal {
    QString message;
    QString focus;
    bool reset = false;
};

std::optional<GroupRefusal> checkAccountGroup(const platform::Db &db,
                                              const AccountGroupEntry &entry);
// Stores a checked entry and gives the group's ACGRPCODE; nothing when the counter gives no number
// above 0. A new group's number is drawn from "ACGRPNO" before the transaction opens (a year
// without its row refuses, as every save).
std::optional<qint64> saveAccountGroup(const platform::Db &db, const core::YearContext &year,
                                       const AccountGroupEntry &entry);

} // namespace tarvik::accounts::masters
