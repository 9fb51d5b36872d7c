/*
 * Registers the import forms under their names, each with a factory that builds the window as a
 * child of the main window, and runs the subsystem's three registration steps in turn.
 */
#include "travel/import/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "travel/import/forms/FRetrieve.h"
#include "travel/import/forms/FSabreUpload.h"
#include "travel/import/forms/FUpload.h"

namespace tarvik::travel::import::forms {

namespace {
// The factories call this when they build a form, not at registration, so the main window may come
// later; without one the form has no parent.
QWidget *mainWidget() {
    return core::rt().mainWindow ? core::rt().mainWindow->widget() : nullptr;
}
} // namespace

void registerForms() {
    auto &registry = core::FormRegistry::instance();
    registry.registerForm(QStringLiteral("FUpload"), [] { return new FUpload(mainWidget()); });
    registry.registerForm(QStringLiteral("FSabreUpload"),
                          [] { return new FSabreUpload(mainWidget()); });
    registry.registerForm(QStringLiteral("FRetrieve"), [] { return new FRetrieve(mainWidget()); });
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::import::forms
