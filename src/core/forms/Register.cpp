#include "core/forms/Register.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/FSearch.h"
#include "core/forms/IdentityForms.h"
#include "core/forms/ProgramHost.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::core::forms {

void registerAll() {
    registerMainWindowForms();
    registerIdentityForms();
    registerPopupForms();
    FormRegistry::instance().registerForm(QStringLiteral("FSearch"), [] { return new FSearch; });
    registerReturnRows();
    registerCommands();
}

} // namespace tarvik::core::forms
