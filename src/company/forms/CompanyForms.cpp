/*
 * Registers the company windows by name. FCompany is built without a parent argument, while the
 * year and preference forms are handed the main window.
 */
#include "company/forms/CompanyForms.h"

#include "company/forms/FCompPreference.h"
#include "company/forms/FCompany.h"
#include "company/forms/FYearChange.h"
#include "company/forms/FYearEnd.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::company::forms {

namespace {
// Looked up when a factory runs, not at registration, so the forms may be registered before a main
// window exists; without one the parent is null.
QWidget *mainWidget() {
    return core::rt().mainWindow ? core::rt().mainWindow->widget() : nullptr;
}
} // namespace

void registerCompanyForms() {
    auto &registry = core::FormRegistry::instance();
    registry.registerForm(QStringLiteral("FCompany"), [] { return new FCompany(); });
    registry.registerForm(QStringLiteral("FYearChange"),
                          [] { return new FYearChange(mainWidget()); });
    registry.registerForm(QStringLiteral("FYearEnd"), [] { return new FYearEnd(mainWidget()); });
    registry.registerForm(QStringLiteral("FCompPreference"),
                          [] { return new FCompPreference(mainWidget()); });
}

} // namespace tarvik::company::forms
