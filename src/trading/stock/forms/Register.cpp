/*
 * Enters the module's forms in the form registry by name, with a function that makes the form when
 * called, so registering builds no window. registerAll() adds the commands and the return steps
 * for picks as well.
 */
#include "trading/stock/forms/Register.h"

#include "core/ui/FormRegistry.h"
#include "trading/stock/forms/FBatchMaster.h"
#include "trading/stock/forms/FBrand.h"
#include "trading/stock/forms/FChemical.h"
#include "trading/stock/forms/FInvList.h"
#include "trading/stock/forms/FInvRecord.h"
#include "trading/stock/forms/FInvWizard.h"
#include "trading/stock/forms/FInvoiceList.h"
#include "trading/stock/forms/FPrdGroup.h"
#include "trading/stock/forms/FStockTransfer.h"

namespace tarvik::trading::stock::forms {

// The names are keys, not labels: ReturnRows.cpp files its steps under the same strings, so a form
// renamed here must be renamed there.
void registerForms() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FInvRecord"), [] { return new FInvRecord; });
    forms.registerForm(QStringLiteral("FInvWizard"), [] { return new FInvWizard; });
    forms.registerForm(QStringLiteral("FPrdGroup"), [] { return new FPrdGroup; });
    forms.registerForm(QStringLiteral("FBrand"), [] { return new FBrand; });
    forms.registerForm(QStringLiteral("FArea"), [] { return new FArea; });
    forms.registerForm(QStringLiteral("FChemical"), [] { return new FChemical; });
    forms.registerForm(QStringLiteral("FBatchMaster"), [] { return new FBatchMaster; });
    forms.registerForm(QStringLiteral("FStockTransfer"), [] { return new FStockTransfer; });
    forms.registerForm(QStringLiteral("FInvList"), [] { return new FInvList; });
    forms.registerForm(QStringLiteral("FInvoiceList"), [] { return new FInvoiceList; });
}

// registerReturnRows() appends to shared lists, so a second call would add its rules again.
void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::trading::stock::forms
