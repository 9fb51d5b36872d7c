/*
 * Makes the trading report windows known to the program by name and gathers the module's
 * registrations behind one call. Each window name is paired with a function that creates a new
 * window without a parent.
 */
#include "reports/trading/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "reports/trading/forms/FInvStateMent.h"
#include "reports/trading/forms/FInventoryRpt.h"
#include "reports/trading/forms/FMonthLyRpt.h"
#include "reports/trading/forms/FRptCataGory.h"
#include "reports/trading/forms/FRptRepresent.h"
#include "reports/trading/forms/FRptStock.h"

namespace tarvik::reports::trading::forms {

// The names are lookup keys: the rows in registerReturnRows address "FInventoryRpt" by the same
// text, so a renamed window must be changed in both places.
void registerForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FInventoryRpt"),
                                                [] { return new FInventoryRpt; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FRptStock"),
                                                [] { return new FRptStock; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FInvStateMent"),
                                                [] { return new FInvStateMent; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FRptCataGory"),
                                                [] { return new FRptCataGory; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FMonthLyRpt"),
                                                [] { return new FMonthLyRpt; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FRptRepresent"),
                                                [] { return new FRptRepresent; });
}

// Meant to run once: registerReturnRows appends to shared lists, and a second call would append
// its entries again.
void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::trading::forms
