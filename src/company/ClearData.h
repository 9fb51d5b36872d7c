#pragma once

#include "platform/Db.h"

#include <QStringList>

namespace tarvik::company {

// Clear All Data: every row of every table of the company database goes, the engine's own tables
// ("sys...") and the schema version excepted. The tables are listed first (the developer panel
// shows them), then emptied in one transaction; a name that is not a plain identifier is left
// alone.

QStringList companyDataTables(const platform::Db &db);
void clearCompanyData(const platform::Db &db, const QStringList &tables);

} // namespace tarvik::company
