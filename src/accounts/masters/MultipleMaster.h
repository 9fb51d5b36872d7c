#pragma once

#include "accounts/masters/NominalAccounts.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::accounts::masters {

// Multiple master creation (FMultMaster) without its window: the grid's rows checked and stored
// as new customers, suppliers or nominal accounts with their openings, all in one transaction.
//
//   std::vector<MultiMasterRow> rows = ...;                 // grid rows 1..n, columns 1 to 4
//   if (auto refusal = checkMultiMaster(db, kind, group, rows)) ... show, place the cursor
//   storeMultiMaster(db, year, kind, group, rows, uid, programDate);
//
// A party row counts when its code is not blank, a nominal row when its code's number is not 0;
// other rows are skipped. A code already stored, or given to an earlier row of the same grid,
// is refused with nothing stored. Parties go to the fixed control accounts (2 customers,
// 3 suppliers), whose two balance rows are kept once per stored row; nominal accounts to the
// chosen group, with the year start as their last update.

struct MultiMasterRow {
    QString code, name, opening, drCr; // grid columns 1 to 4
};

struct MultiMasterRefusal {
    QString message;
    int row = 0;    // grid row (1-based) the cursor goes to; 0 for none
    int column = 0; // grid column, or 0 for the group's pick button
};

// "Customer", "Supplier" or "Nominal"; `group` is the nominal group's ACGRPCODE box.
std::optional<MultiMasterRefusal> checkMultiMaster(const platform::Db &db, const QString &kind,
                                                   const QString &group,
                                                   const std::vector<MultiMasterRow> &rows);

// Stores the counted rows of a grid; gives the keys written, in grid order. A grid the check
// refuses (a code stored meanwhile, or twice in the grid) throws UserError with its message and
// writes nothing.
std::vector<qint64> storeMultiMaster(const platform::Db &db, const core::YearContext &year,
                                     const QString &kind, const QString &group,
                                     const std::vector<MultiMasterRow> &rows, qint64 uid,
                                     const QDate &programDate);

} // namespace tarvik::accounts::masters
