#include "accounts/masters/forms/Register.h"

#include "accounts/masters/forms/FAccGroup.h"
#include "accounts/masters/forms/FList.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::accounts::masters::forms {

void registerForms() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FList"), [] { return new FList; });
    forms.registerForm(QStringLiteral("FAccGroup"), [] { return new FAccGroup; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::accounts::masters::forms
