#include "accounts/cashbank/forms/Register.h"

#include "accounts/cashbank/forms/FTran.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::accounts::cashbank::forms {

void registerForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FTran"), [] { return new FTran; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::accounts::cashbank::forms
