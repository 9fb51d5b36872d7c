/*
 * Puts three maintenance forms into the form registry as factories, so no form is built here; each
 * one comes into being when the registry runs its lambda.
 */
#include "company/forms/MaintenanceForms.h"

#include "company/forms/FClearDatabase.h"
#include "company/forms/FToolsM.h"
#include "company/forms/FWorkshop.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::company::forms {

namespace {
// Called inside the factories, so the main window is looked up when a form is built; before it
// exists the form gets no parent.
QWidget *mainWindowWidget() {
    return core::rt().mainWindow ? core::rt().mainWindow->widget() : nullptr;
}
} // namespace

void registerMaintenanceForms() {
    auto &registry = core::FormRegistry::instance();
    registry.registerForm(QStringLiteral("FClearDatabase"),
                          [] { return new FClearDatabase(mainWindowWidget()); });
    // Never shown: no parent window needed.
    registry.registerForm(QStringLiteral("FToolsM"), [] { return new FToolsM(); });
    registry.registerForm(QStringLiteral("FWorkshop"),
                          [] { return new FWorkshop(mainWindowWidget()); });
}

} // namespace tarvik::company::forms
