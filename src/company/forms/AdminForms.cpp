/*
 * Puts a factory for each administration window into the shared form registry, under the name by
 * which other code asks for it.
 */
#include "company/forms/AdminForms.h"

#include "company/forms/FAdminExplorer.h"
#include "company/forms/FMessage.h"
#include "company/forms/FModules.h"
#include "company/forms/FRoles.h"
#include "company/forms/FUsers.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::company::forms {

void registerAdminForms() {
    auto &registry = core::FormRegistry::instance();
    // The shared constant keeps this name in step with the command that opens the explorer and the
    // list refresh after a save.
    registry.registerForm(core::AdminExplorerFormName, [] { return new FAdminExplorer; });
    registry.registerForm(QStringLiteral("FUsers"), [] { return new FUsers; });
    registry.registerForm(QStringLiteral("FRoles"), [] { return new FRoles; });
    registry.registerForm(QStringLiteral("FModules"), [] { return new FModules; });
    registry.registerForm(QStringLiteral("FMDetails"), [] { return new FMDetails; });
    registry.registerForm(QStringLiteral("FMessage"), [] { return new FMessage; });
}

} // namespace tarvik::company::forms
