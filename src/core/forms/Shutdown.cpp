/*
 * Runs any clean-up before leaving, then ends the program through the stored ender or Qt's own
 * exit.
 */
#include "core/forms/Shutdown.h"

#include "core/session/ShortDateFormat.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"

#include <QCoreApplication>

namespace tarvik::core::forms {

namespace {
std::function<void()> &programEnder() {
    static std::function<void()> ender;
    return ender;
}
} // namespace

void setProgramEnder(std::function<void()> ender) {
    programEnder() = std::move(ender);
}

void shutDownProgram(Shutdown how) {
    if (how == Shutdown::Orderly) {
        FormRegistry::instance().unloadForm(formNames::TravelSearch);
        UnloadCompanyForms();
        RestoreShortDateFormat();
    }
    // QCoreApplication::exit asks the loop to stop and then returns, so code after a call to
    // shutDownProgram can still run.
    if (programEnder())
        programEnder()();
    else
        QCoreApplication::exit(0);
}

} // namespace tarvik::core::forms
