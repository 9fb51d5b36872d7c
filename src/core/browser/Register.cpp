/*
 * Ties the form name FExplorer to a factory that makes a new window with its own web engine view.
 */
#include "core/browser/Register.h"

#include "core/browser/FExplorer.h"
#include "core/browser/WebEngineView.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::core::browser {

void registerBrowserForms() {
    FormRegistry::instance().registerForm(QStringLiteral("FExplorer"),
                                          [] { return new FExplorer(new WebEngineView); });
}

} // namespace tarvik::core::browser
