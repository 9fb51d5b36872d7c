/*
 * Makes the subsystem's windows known under string names, so that they can be opened by name, and
 * starts the rest of its registration. registerForms pairs each name with a lambda that builds the
 * window; registerAll calls it first and then registers the commands, the return rows, the bank
 * postings and the card payments. The bank postings also receive a function that gives the current
 * user.
 */
#include "accounts/cashbank/forms/Register.h"

#include "accounts/cashbank/forms/FAgeIng.h"
#include "accounts/cashbank/forms/FBank.h"
#include "accounts/cashbank/forms/FBankReconcile.h"
#include "accounts/cashbank/forms/FChequePayinslip.h"
#include "accounts/cashbank/forms/FPettyCash.h"
#include "accounts/cashbank/forms/FPettycashsetup.h"
#include "accounts/cashbank/forms/FTran.h"
#include "accounts/cashbank/forms/FAllocation.h"
#include "accounts/cashbank/forms/FWriteOff.h"
#include "accounts/cashbank/forms/FDelete.h"
#include "core/ui/FormRegistry.h"

#include "accounts/cashbank/BankAgeingPosting.h"
#include "core/session/RunTimeState.h"

namespace tarvik::accounts::cashbank::forms {

void registerForms() {
    // The window is built when the lambda is called, not when it is passed in, and each call makes
    // a new one that the caller receives as a raw pointer. The string is the lookup key, so it has
    // to be spelled exactly as elsewhere, as in the FTran return rows.
    core::FormRegistry::instance().registerForm(QStringLiteral("FTran"), [] { return new FTran; });
    // Petty cash.
    core::FormRegistry::instance().registerForm(QStringLiteral("FPettyCash"),
                                                [] { return new FPettyCash; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FPettycashsetup"),
                                                [] { return new FPettycashsetup; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FAgeIng"),
                                                [] { return new FAgeIng; });
    // Corrections: advance allocation and the write-offs.
    core::FormRegistry::instance().registerForm(QStringLiteral("FAllocation"),
                                                [] { return new FAllocation; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FWriteOff"),
                                                [] { return new FWriteOff; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FWriteOffSupp"),
                                                [] { return new FWriteOffSupp; });
    core::FormRegistry::instance().registerForm(QStringLiteral("FDelete"),
                                                [] { return new FDelete; });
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
    registerBankPostings();
    registerCardPayments();
}

// The bank postings of the receipts and payments window, with the logged-in user.
void registerBankPostings() {
    // The user goes in as a function, not as a value: viUID is read when the lambda is called, so
    // a login that happens after registration still counts. Passing the number itself would fix
    // the user at start-up.
    installBankAgeingPosting([] { return core::rt().viUID; });
}

} // namespace tarvik::accounts::cashbank::forms
