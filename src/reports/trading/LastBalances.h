#pragma once

#include "reports/trading/StatementDocuments.h"

namespace tarvik::reports::trading {

// The last balances of the customers (partyKind 0) or suppliers (1) that have a running balance
// row at the year end, in party-code order: for each, the date and voucher type of its
// next-to-last party line of the year (its only line when it has one), its balance at that date
// (at the year start when it has one line only; at the selection's end when it has none) and its
// closing balance at the year end. The closing balance is the party's running row (the year-start
// row plus its open items of the year, as the saves keep it), the balance at a date that less its
// open items of the year (TACR, TACP) dated after the day, debit balances positive. The run-time
// report period is neither read nor changed. The total is the sum of the
// closing balances ("0.00", also when no party is listed); the window maximises when one is.
//
// The window's grid reads it a block of parties at a time (DisplayLastBalancePartyScreen), with the
// total read once its first screen has shown.
PagedStatement DisplayLastBalancePartyScreen(const platform::Db &db, const core::YearContext &year,
                                             const InventorySelection &selection, int partyKind,
                                             const Progress &progress = {});
Statement DisplayLastBalanceParty(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection, int partyKind,
                                  const Progress &progress = {});

// "Customer Last Balance" or "Supplier Last Balance".
QString lastBalanceHeading(int partyKind);

} // namespace tarvik::reports::trading
