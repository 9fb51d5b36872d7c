/*
 * Makes this module's windows available by name and gathers its start-up registrations, forms,
 * commands and pick-list returns, in one call.
 */
#include "reports/final/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "reports/final/forms/FBalanceSheet.h"
#include "reports/final/forms/FEntryTrialBalance.h"
#include "reports/final/forms/FFinalAcc.h"
#include "reports/final/forms/FPandLVertical.h"
#include "reports/final/forms/FProfitLoss.h"
#include "reports/final/forms/FTrialBalance.h"
#include "reports/final/forms/FNetVat.h"

namespace tarvik::reports::final::forms {

// Registering creates no window: a factory runs when the registry calls it, and each run returns a
// new window without a parent. The names are also keys elsewhere, as FFinalAcc and FNetVat are in
// registerReturnRows(), so a renamed window has to be changed in both places.
void registerForms() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FFinalAcc"), [] { return new FFinalAcc; });
    forms.registerForm(QStringLiteral("FTrialBalance"), [] { return new FTrialBalance; });
    forms.registerForm(QStringLiteral("FReport"), [] { return new FReport; });
    forms.registerForm(QStringLiteral("FProfitLoss"), [] { return new FProfitLoss; });
    forms.registerForm(QStringLiteral("FBalanceSheet"), [] { return new FBalanceSheet; });
    // VAT return.
    forms.registerForm(QStringLiteral("FNetVat"), [] { return new FNetVat; });
    // Month-wise profit and loss and the instant trial balance.
    forms.registerForm(QStringLiteral("FPandLVertical"), [] { return new FPandLVertical; });
    forms.registerForm(QStringLiteral("FEntryTrialBalance"), [] { return new FEntryTrialBalance; });
}

// One entry point for the module, so that a caller cannot register the windows and miss the rows
// that return choices to them.
void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::final::forms
