#include "reports/books/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "reports/books/forms/FRptLedger.h"
#include "reports/books/forms/FSchedule.h"
#include "reports/books/forms/FScheduleRegister.h"
#include "reports/books/forms/FSubLedger.h"

namespace tarvik::reports::books::forms {

void registerForms() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FSubLedger"), [] { return new FSubLedger; });
    forms.registerForm(QStringLiteral("FRptLedger"), [] { return new FRptLedger; });
    forms.registerForm(QStringLiteral("FScheduleRegister"), [] { return new FScheduleRegister; });
    forms.registerForm(QStringLiteral("FSchedule"), [] { return new FSchedule; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::books::forms
