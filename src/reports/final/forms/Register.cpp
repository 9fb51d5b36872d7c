#include "reports/final/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "reports/final/forms/FFinalAcc.h"
#include "reports/final/forms/FTrialBalance.h"

namespace tarvik::reports::final::forms {

void registerForms() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FFinalAcc"), [] { return new FFinalAcc; });
    forms.registerForm(QStringLiteral("FTrialBalance"), [] { return new FTrialBalance; });
    forms.registerForm(QStringLiteral("FReport"), [] { return new FReport; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::final::forms
