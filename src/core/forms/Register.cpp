/*
 * Connects the core's windows, return rows and commands to the tables they are looked up in, with
 * registerAll as the one call that runs every group. Forms are stored as factories, and those for
 * the alert dialogs ask dialogOwner for a parent when they run, so the main window may be set
 * after registration.
 */
#include "core/forms/Register.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/FAction.h"
#include "core/forms/FAlert.h"
#include "core/forms/FSearch.h"
#include "core/forms/FSetAlert.h"
#include "core/forms/IdentityForms.h"
#include "core/forms/ProgramHost.h"
#include "core/forms/frmSubMenu.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::core::forms {

namespace {
// The main window the dialogs belong to, when there is one.
QWidget *dialogOwner() {
    // Null without a main window; a dialog created then gets no owner.
    return rt().mainWindow ? rt().mainWindow->widget() : nullptr;
}

// The alert windows and the hidden form of the pop-up menus.
void registerAlertAndMenuForms() {
    auto &registry = FormRegistry::instance();
    registry.registerForm(QStringLiteral("FAlert"), [] { return new FAlert(dialogOwner()); });
    registry.registerForm(QStringLiteral("FSetAlert"), [] { return new FSetAlert(dialogOwner()); });
    registry.registerForm(QStringLiteral("FAction"), [] { return new FAction(dialogOwner()); });
    // Takes no owner, unlike the three alert forms.
    registry.registerForm(QStringLiteral("frmSubMenu"), [] { return new frmSubMenu(); });
}
} // namespace

void registerAll() {
    registerMainWindowForms();
    registerIdentityForms();
    registerPopupForms();
    registerAlertAndMenuForms();
    FormRegistry::instance().registerForm(QStringLiteral("FSearch"), [] { return new FSearch; });
    registerReturnRows();
    registerCommands();
}

} // namespace tarvik::core::forms
