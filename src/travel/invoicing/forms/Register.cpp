/*
 * Enters the two invoice windows in the form registry under their names, each with a factory that
 * builds a new window, and runs the command and return row registrations with them.
 */
#include "travel/invoicing/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "travel/invoicing/forms/FInvPackage.h"
#include "travel/invoicing/forms/FInvoice.h"

namespace tarvik::travel::invoicing::forms {

void registerForms() {
    auto &registry = core::FormRegistry::instance();
    registry.registerForm(QStringLiteral("FInvoice"), [] { return new FInvoice; });
    registry.registerForm(QStringLiteral("FInvPackage"), [] { return new FInvPackage; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::invoicing::forms
