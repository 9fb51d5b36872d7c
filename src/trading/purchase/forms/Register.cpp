/*
 * Hands the registry a factory for each purchase window and, through registerAll, adds the
 * commands and the return rows that serve them.
 */
#include "trading/purchase/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "trading/purchase/forms/FMultiPurch.h"
#include "trading/purchase/forms/FPurch.h"
#include "trading/purchase/forms/FPurch2.h"

namespace tarvik::trading::purchase::forms {

// The names here are also the keys of the return rows, so a rename has to be made in both places.
void registerForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FPurch"),
                                                [] { return new FPurch; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FPurch2"),
                                                [] { return new FPurch2; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FMultiPurch"),
                                                [] { return new FMultiPurch; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
    registerManualPurchaseRows();
}

} // namespace tarvik::trading::purchase::forms
