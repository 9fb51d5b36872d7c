/*
 * Registers the folder's forms with the form registry as factories, then its commands and
 * pick-list return rows. The dialogs are built when a factory runs, not during registration.
 */
#include "travel/folder/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormRegistry.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/folder/forms/FDoc.h"
#include "travel/folder/forms/FDocuments.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/folder/forms/FItemDialog.h"
#include "travel/folder/forms/FrmHistory.h"

namespace tarvik::travel::folder::forms {

namespace {
// Null while there is no main window; FDetails is then created without a parent. The factory calls
// this when it builds the form, so a main window set after registration is still found.
QWidget *mainWidget() {
    return core::rt().mainWindow ? core::rt().mainWindow->widget() : nullptr;
}
} // namespace

void registerForms() {
    auto &registry = core::FormRegistry::instance();
    registry.registerForm(QStringLiteral("FFolder"), [] { return new FFolder; });
    registerFrmHistory();
    registerServiceItemFrames();
    registry.registerForm(QStringLiteral("FDetails"), [] { return new FDetails(mainWidget()); });
    core::addCompanyForm(QStringLiteral("FDetails"));
    registerRefundDateFrame();
    registry.registerForm(QStringLiteral("FDoc"), [] { return new FDoc; });
    registry.registerForm(QStringLiteral("FDocuments"), [] { return new FDocuments; });
    core::addCompanyForm(QStringLiteral("FDoc"));
    core::addCompanyForm(QStringLiteral("FDocuments"));
}

void registerAll() {
    registerForms();
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::folder::forms
