#include "trading/sales/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "trading/sales/forms/FSales.h"

namespace tarvik::trading::sales::forms {

void registerForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FSales"),
                                                [] { return new FSales; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::trading::sales::forms
