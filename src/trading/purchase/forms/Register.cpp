#include "trading/purchase/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "trading/purchase/forms/FMultiPurch.h"
#include "trading/purchase/forms/FPurch.h"

namespace tarvik::trading::purchase::forms {

void registerForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FPurch"),
                                                [] { return new FPurch; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FMultiPurch"),
                                                [] { return new FMultiPurch; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::trading::purchase::forms
