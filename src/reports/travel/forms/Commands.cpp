#include "reports/travel/forms/Register.h"

#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"

namespace tarvik::reports::travel::forms {

namespace {

void showTravelReports(core::CommandShell &shell) {
    shell.setPanelText(4, QStringLiteral("TravelRep"));
    QWidget *f = shell.showForm(QStringLiteral("FInvTravelRPt"));
    core::focusControl(f, QStringLiteral("Tree"));
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList form{QStringLiteral("FInvTravelRPt")};
    // The accounts toolbar's button opens the reports as it is; the easy menu asks for "01.11".
    commands.add(QStringLiteral("reports.travel.travelReports"), showTravelReports, form);
    commands.add(QStringLiteral("reports.travel.travelReportsFromEasyMenu"), showTravelReports,
                 form, QStringLiteral("01.11"));
}

} // namespace tarvik::reports::travel::forms
