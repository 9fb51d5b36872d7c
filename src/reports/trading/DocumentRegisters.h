#pragma once

#include "reports/trading/StatementDocuments.h"

namespace tarvik::reports::trading {

// The registers: one row per stock document of the kind (by heading: "Sales Register",
// "S.Return Register", "Purchase Register", "P.Return Register") within the selection's period,
// for one party (recordCode > 0) or all, from one joined statement that sums the item lines (a
// document without lines is not listed) and, for sales, groups the extra account lines. Columns:
// number, date, party, pay mode, tax, other charges or freight, item total, net amount and the
// TRANID in the last column. Sales come in TRANID order, purchases by date then TRANID. The total
// ends "0.00  "; with nothing found the sales label shows "0" and the purchase label is left
// alone. `vatMode` heads the tax column "VAT Amount", else "Tax Amount".
Statement SalesRegister(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool vatMode,
                        const Progress &progress = {});
Statement PurchRegister(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool vatMode,
                        const Progress &progress = {});

} // namespace tarvik::reports::trading
