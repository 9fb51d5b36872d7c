/*
 * Opens the airline or city record for a code. It writes the view into the travel explorer's
 * lblHead, then either starts the airways companion with the code or fills txtID of a registered
 * form and shows that form.
 */
#include "travel/import/forms/ReferenceRecords.h"

#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::travel::import::forms {

void openReferenceRecord(const QString &view, const QString &code) {
    auto &forms = core::FormRegistry::instance();
    core::writeText(forms.form(core::formNames::TravelExplorer), QStringLiteral("lblHead"), view);
    const bool airline = view == QLatin1String("Airways");
    // The companion serves airlines only; any other view goes to FCity even while it is in use.
    if (airline && core::rt().vbExtAirways) {
        core::LaunchAirwaysApp(code, QStringLiteral("1"));
        return;
    }
    const QString record = airline ? QStringLiteral("FAirways") : QStringLiteral("FCity");
    core::writeText(forms.form(record), QStringLiteral("txtID"), code);
    core::showRegisteredForm(record, true);
}

} // namespace tarvik::travel::import::forms
