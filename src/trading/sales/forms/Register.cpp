/*
 * Wires the sales subsystem into the program's shared registries: form factories keyed by name,
 * then the commands, then the pick-list returns. registerAll is the entry point that runs the
 * parts in turn.
 */
#include "trading/sales/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "trading/sales/forms/FFormula.h"
#include "trading/sales/forms/FSales.h"
#include "trading/sales/forms/FSales2.h"
#include "trading/sales/forms/FService.h"

namespace tarvik::trading::sales::forms {

void registerForms() {
    // The name is the same string that the return rows use for this form, so the two must change
    // together.
    core::FormRegistry::instance().registerForm(QStringLiteral("FSales"),
                                                [] { return new FSales; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FSales2"),
                                                [] { return new FSales2; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FService"),
                                                [] { return new FService; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FFormula"),
                                                [] { return new FFormula; });
}

void registerAll() {
    registerForms();
    registerCommands();
    // This call also adds the service window's rows, so registerServiceReturnRows must not be
    // called here as well.
    registerReturnRows();
    registerManualSalesRows();
}

} // namespace tarvik::trading::sales::forms
