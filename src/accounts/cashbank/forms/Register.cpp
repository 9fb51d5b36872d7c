#include "accounts/cashbank/forms/Register.h"

#include "accounts/cashbank/forms/FAgeIng.h"
#include "accounts/cashbank/forms/FBank.h"
#include "accounts/cashbank/forms/FBankReconcile.h"
#include "accounts/cashbank/forms/FChequePayinslip.h"
#include "accounts/cashbank/forms/FPettyCash.h"
#include "accounts/cashbank/forms/FPettycashsetup.h"
#include "accounts/cashbank/forms/FTran.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::accounts::cashbank::forms {

void registerForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FTran"), [] { return new FTran; });
    // Petty cash.
    core::FormRegistry::instance().registerForm(QStringLiteral("FPettyCash"),
                                                [] { return new FPettyCash; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FPettycashsetup"),
                                                [] { return new FPettycashsetup; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FAgeIng"),
                                                [] { return new FAgeIng; });
    // Bank desk.
    core::FormRegistry::instance().registerForm(QStringLiteral("FBank"), [] { return new FBank; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FChequePayinslip"),
                                                [] { return new FChequePayinslip; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FBankReconcile"),
                                                [] { return new FBankReconcile; });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::accounts::cashbank::forms
