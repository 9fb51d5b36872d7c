/*
 * Makes the travel report windows available by name, and joins that step with the commands and
 * return rows in a single call.
 */
#include "reports/travel/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "reports/travel/forms/FAtol.h"
#include "reports/travel/forms/FInvTravelRPt.h"
#include "reports/travel/forms/FInvTravelRPt2.h"
#include "reports/travel/forms/FRange.h"

namespace tarvik::reports::travel::forms {

void registerForms() {
    // Only a factory is stored here; a window is built when the factory runs, a new one each time.
    // The name must match the form name used in the return rows.
    core::FormRegistry::instance().registerForm(QStringLiteral("FInvTravelRPt"),
                                                [] { return new FInvTravelRPt; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FAtol"), [] { return new FAtol; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FInvTravelRPt2"),
                                                [] { return new FInvTravelRPt2; });
    // Opened only by name, from the module entry that names it.
    core::FormRegistry::instance().registerForm(QStringLiteral("FRange"),
                                                [] { return new FRange; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::travel::forms
