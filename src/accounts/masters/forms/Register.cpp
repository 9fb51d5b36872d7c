/*
 * Gives the form registry a name and a factory for the masters' forms, so that other code can open
 * one by its string without including its class. Calling registerAll runs this step first, then
 * the commands, then the return rows that say what a pick list writes back into a form. Nothing is
 * built at registration: a factory's `new` runs when the factory is called.
 */
#include "accounts/masters/forms/Register.h"

#include "accounts/masters/forms/FAccGroup.h"
#include "accounts/masters/forms/FAccList.h"
#include "accounts/masters/forms/FList.h"
#include "accounts/masters/forms/FMWizard.h"
#include "accounts/masters/forms/FMultMaster.h"
#include "accounts/masters/forms/FNomRecord.h"
#include "accounts/masters/forms/FRecord.h"
#include "accounts/masters/forms/FTaxCodes.h"
#include "accounts/masters/forms/FVat.h"
#include "accounts/masters/forms/CodeIdMaster.h"
#include "accounts/masters/forms/FCodeMaster.h"
#include "accounts/masters/forms/FMemberDetails.h"
#include "accounts/masters/forms/FPayTerms.h"
#include "accounts/masters/forms/FRepresentative.h"
#include "accounts/masters/forms/fCtrlAcc.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::accounts::masters::forms {

// The string is the contract here: fCtrlAcc opens the wizard as "FMWizard", so a renamed key has
// to change at its callers too, and the compiler will not notice a mismatch.
void registerForms() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FList"), [] { return new FList; });
    forms.registerForm(QStringLiteral("FAccGroup"), [] { return new FAccGroup; });
    forms.registerForm(QStringLiteral("FNomRecord"), [] { return new FNomRecord; });
    forms.registerForm(QStringLiteral("FRecord"), [] { return new FRecord; });
    forms.registerForm(QStringLiteral("FAccList"), [] { return new FAccList; });
    forms.registerForm(QStringLiteral("FVat"), [] { return new FVat; });
    forms.registerForm(QStringLiteral("FTaxCodes"), [] { return new FTaxCodes; });
    // Representatives, membership and the code tables.
    forms.registerForm(QStringLiteral("FRepresentative"), [] { return new FRepresentative; });
    forms.registerForm(QStringLiteral("FMemberDetails"), [] { return new FMemberDetails; });
    forms.registerForm(QStringLiteral("FPayTerms"), [] { return new FPayTerms; });
    // These two take no argument, so they find the place they register in by themselves.
    registerCodeMasters();
    registerCodeIdMasters();
    forms.registerForm(QStringLiteral("FMWizard"), [] { return new FMWizard; });
    forms.registerForm(QStringLiteral("fCtrlAcc"), [] { return new fCtrlAcc; });
    forms.registerForm(QStringLiteral("FMultMaster"), [] { return new FMultMaster; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::accounts::masters::forms
