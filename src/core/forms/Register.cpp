#include "core/forms/Register.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/IdentityForms.h"
#include "core/forms/ProgramHost.h"

namespace tarvik::core::forms {

void registerAll() {
    registerMainWindowForms();
    registerIdentityForms();
    registerPopupForms();
    registerReturnRows();
    registerCommands();
}

} // namespace tarvik::core::forms
