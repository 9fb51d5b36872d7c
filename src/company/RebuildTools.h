#pragma once

#include "core/session/Rights.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <functional>

namespace tarvik::company {

// The repair tools of the Utilities menu: derived rows of the open year recomputed from the
// posting tables, each tool in one transaction. done() follows every code worked on. Each needs
// the administration right of `user` (RightRefusedError before anything is written).

// Rebuilt Files: the running row of every nominal account and every party, and every other summary
// of the year (core SummaryTables.h). With the customer companion on, the parties are the
// companion's customers (CQEL0002) and QEL0002's suppliers.
void rebuildFiles(const core::RightHolder &user, const platform::Db &db,
                  const core::YearContext &year, bool companionCustomers,
                  const std::function<void()> &done = {});

// Stock Updation: every product's year-start stock row takes its opening quantity as PMSTOCKIN
// (PMSTOCKOUT kept), its running row its quantities in and out. A product without its rows for
// the year gets none.
void updateStock(const core::RightHolder &user, const platform::Db &db,
                 const core::YearContext &year, const std::function<void()> &done = {});

} // namespace tarvik::company
