/*
 * Calls the registration functions of the seventeen subsystems one after another, either in full
 * or for the return rows alone. Two process-wide flags turn a repeated call into a no-op. The full
 * run sets both flags and the smaller run sets one, so the smaller may follow the full run but not
 * come before it. Both functions walk the subsystems in the same order.
 */
#include "app/Subsystems.h"

#include "accounts/cashbank/forms/Register.h"
#include "accounts/masters/forms/Register.h"
#include "company/forms/Register.h"
#include "core/forms/Register.h"
#include "lookup/LookupReturns.h"
#include "lookup/Register.h"
#include "reports/books/forms/Register.h"
#include "reports/final/forms/Register.h"
#include "reports/trading/forms/Register.h"
#include "reports/travel/forms/Register.h"
#include "trading/purchase/forms/Register.h"
#include "trading/sales/forms/Register.h"
#include "trading/stock/forms/Register.h"
#include "travel/folder/forms/Register.h"
#include "travel/import/forms/Register.h"
#include "travel/invoicing/forms/Register.h"
#include "travel/reference/forms/Register.h"
#include "travel/supplier/forms/Register.h"

#include <QtGlobal>

namespace tarvik::app {

namespace {
// Each registration adds rows to shared tables, so a second run would double them.
bool subsystemsRegistered = false;
// Set by either function, so it is true whenever subsystemsRegistered is.
bool returnRowsRegistered = false;
} // namespace

void registerSubsystems() {
    if (subsystemsRegistered)
        return;
    // A full run after the return-rows run would add those rows a second time; the assertion stops
    // a debug build there.
    Q_ASSERT(!returnRowsRegistered);
    // Both flags are set before the first registration, so a call that comes back here from one of
    // them returns at once, and a later registerSubsystemReturnRows does nothing.
    subsystemsRegistered = returnRowsRegistered = true;
    core::forms::registerAll();
    lookup::registerAll();
    company::forms::registerAll();
    accounts::masters::forms::registerAll();
    accounts::cashbank::forms::registerAll();
    travel::reference::forms::registerAll();
    travel::folder::forms::registerAll();
    travel::import::forms::registerAll();
    travel::invoicing::forms::registerAll();
    travel::supplier::forms::registerAll();
    trading::stock::forms::registerAll();
    trading::sales::forms::registerAll();
    trading::purchase::forms::registerAll();
    reports::books::forms::registerAll();
    reports::final::forms::registerAll();
    reports::trading::forms::registerAll();
    reports::travel::forms::registerAll();
}

void registerSubsystemReturnRows() {
    if (returnRowsRegistered)
        return;
    // Leaves subsystemsRegistered false, which is how the assertion above tells this run from a
    // full one.
    returnRowsRegistered = true;
    core::forms::registerReturnRows();
    lookup::registerReturnRows();
    company::forms::registerReturnRows();
    accounts::masters::forms::registerReturnRows();
    accounts::cashbank::forms::registerReturnRows();
    travel::reference::forms::registerReturnRows();
    travel::folder::forms::registerReturnRows();
    travel::import::forms::registerReturnRows();
    travel::invoicing::forms::registerReturnRows();
    travel::supplier::forms::registerReturnRows();
    trading::stock::forms::registerReturnRows();
    trading::sales::forms::registerReturnRows();
    trading::purchase::forms::registerReturnRows();
    reports::books::forms::registerReturnRows();
    reports::final::forms::registerReturnRows();
    reports::trading::forms::registerReturnRows();
    reports::travel::forms::registerReturnRows();
}

} // namespace tarvik::app
