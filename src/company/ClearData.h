#pragma once

#include "core/session/Rights.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QStringList>
#include <functional>

namespace tarvik::company {

// Clear All Data: every row of every table of the company database goes, the engine's own tables
// ("sys...") and the schema version excepted. The tables are listed first (the developer panel
// shows them), then emptied in one transaction; a name that is not a plain identifier is left
// alone. Emptying, like every step below, needs the clear-database right of `user`
// (RightRefusedError before anything is written).

QStringList companyDataTables(const platform::Db &db);
void clearCompanyData(const core::RightHolder &user, const platform::Db &db,
                      const QStringList &tables);

} // namespace tarvik::company

namespace tarvik::company {

// Clear Database: the tables a user may empty, as the two lists of the clear-database form show
// them. A name ending in "_" is a per-year family, shown and emptied as that year's table.
const QStringList &clearableTransactionTables();
const QStringList &clearableMasterTables();
// The list's names with per-year families given the year's suffix ("QEL0013_" -> "QEL0013_2006").
QStringList withYearSuffix(const QStringList &names, const QString &yearId);

// Empties the named tables in one transaction, in the given order. Only names of the two lists
// (with the year's suffix where they have one) are taken; a table the company lacks is skipped.
// before(name) runs ahead of each table. Returns the names that were skipped.
QStringList clearTables(const core::RightHolder &user, const platform::Db &db,
                        const QString &yearId, const QStringList &tables,
                        const std::function<void(const QString &)> &before = {});

// Zeroes every balance row with a positive account or party code (QEL0014, QEL0022) and sets the
// number series back to their first numbers (NRECTNO 1001, FOLDERNO 10001, 27 more to 1): year
// series in the year's own row, company series in the latest year's row. One transaction.
void resetBalancesAndNumbers(const core::RightHolder &user, const platform::Db &db,
                             const core::YearContext &year);

} // namespace tarvik::company
