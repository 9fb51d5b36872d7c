#include "reports/books/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "reports/books/forms/FSubLedger.h"

namespace tarvik::reports::books::forms {

void registerForms() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FSubLedger"), [] { return new FSubLedger; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::books::forms
