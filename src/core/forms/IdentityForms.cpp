/*
 * Gives the form registry a factory for the login window; every call of it creates a new frmLogin.
 */
#include "core/forms/IdentityForms.h"

#include "core/forms/frmLogin.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::core::forms {

void registerIdentityForms() {
    FormRegistry::instance().registerForm(QStringLiteral("frmLogin"),
                                          [] { return new frmLogin(); });
}

} // namespace tarvik::core::forms
