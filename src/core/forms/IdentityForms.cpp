#include "core/forms/IdentityForms.h"

#include "core/FormRegistry.h"
#include "core/forms/frmLogin.h"

namespace tarvik::core::forms {

void registerIdentityForms() {
    FormRegistry::instance().registerForm(QStringLiteral("frmLogin"),
                                          [] { return new frmLogin(); });
}

} // namespace tarvik::core::forms
