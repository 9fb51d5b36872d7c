/*
 * Enters the travel commands in the shared command registry, each under an id with the handler
 * that carries it out, and for some also the forms it opens and a right code. Nothing opens while
 * registerCommands runs; the handlers act later on the shell they are given. The explorer commands
 * set a heading first and then have the list shown, while most others just show one form, modally
 * or not.
 */
#include "travel/reference/forms/Register.h"

#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::travel::reference::forms {

namespace {

using core::CommandShell;
using core::rt;

// The travel explorer on the folder list, ordered by customer name.
void showFolderList(CommandShell &shell) {
    // The cast gives null when the form shown is not a ListExplorer; the list steps are then
    // skipped. ShowListView(-1) is called alike for folders and for hotel bookings, so the heading
    // is what tells the two apart and has to be set before it.
    auto *explorer =
        qobject_cast<core::ListExplorer *>(shell.showForm(core::formNames::TravelExplorer));
    if (explorer)
        explorer->setHeading(QStringLiteral("Folder"));
    shell.setPanelText(4, QStringLiteral("Folder"));
    if (explorer)
        explorer->ShowListView(-1);
}

// The others explorer on its products.
void showProducts(CommandShell &shell) {
    // The form is reached by the names of its label and member, not by its type, so renaming
    // either in FInvOthers gives no compile error here.
    QWidget *f = shell.showForm(QStringLiteral("FInvOthers"));
    core::writeText(f, QStringLiteral("lblHead"), QStringLiteral("Product"));
    core::callMember(f, QStringLiteral("ShowListView"));
}

// The form name is captured by value because the handler is kept in the registry long after this
// call has returned; a reference would dangle.
core::CommandHandler showing(const QString &form) {
    return [form](CommandShell &shell) { shell.showForm(form); };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList explorer{core::formNames::TravelExplorer};
    commands.add(QStringLiteral("travel.reference.travelExplorer"), showFolderList, explorer,
                 QStringLiteral("01"));
    // Quick-menu code H1: the explorer switched to the hotel bookings.
    commands.add(
        QStringLiteral("travel.reference.hotelBookingView"),
        [](CommandShell &shell) {
            auto &all = core::CommandRegistry::instance();
            // Goes through the registry instead of calling showFolderList, so when the explorer
            // command reports false this one ends before it touches a heading.
            if (!all.run(QStringLiteral("travel.reference.travelExplorer"), shell))
                return;
            // run() tells only whether the command went through, so the explorer it opened is
            // looked up among the loaded forms.
            QWidget *f = core::FormRegistry::instance().loadedForm(core::formNames::TravelExplorer);
            if (auto *list = qobject_cast<core::ListExplorer *>(f))
                list->setHeading(QStringLiteral("Hotel Booking View"));
            core::callMember(f, QStringLiteral("lblHead_Click"));
        },
        explorer);
    commands.registerQuickCode(QStringLiteral("H1"),
                               QStringLiteral("travel.reference.hotelBookingView"));
    // Opens the explorer directly, not through its command as H1 does, and switches it to the
    // hotel bookings before FRoomRates comes up modally over it.
    commands.add(QStringLiteral("travel.reference.rateSetup"),
                 [](CommandShell &shell) {
                     auto *f = qobject_cast<core::ListExplorer *>(
                         shell.showForm(core::formNames::TravelExplorer));
                     if (f) {
                         f->setHeading(QStringLiteral("Hotel Booking View"));
                         f->ShowListView(-1);
                     }
                     shell.showModal(QStringLiteral("FRoomRates"));
                 },
                 {core::formNames::TravelExplorer, QStringLiteral("FRoomRates")});

    // The menu opens the products for everyone; the toolbar button asks for its right.
    const QStringList others{QStringLiteral("FInvOthers")};
    commands.add(QStringLiteral("travel.reference.products"), showProducts, others);
    commands.add(QStringLiteral("travel.reference.productsFromToolbar"), showProducts, others,
                 QStringLiteral("07"));

    commands.add(QStringLiteral("travel.reference.travelSearch"),
                 showing(core::formNames::TravelSearch), {core::formNames::TravelSearch});
    commands.add(QStringLiteral("travel.reference.cityCodes"), showing(QStringLiteral("FCity")),
                 {QStringLiteral("FCity")});
    // Airways and passenger profiles go to their companion programs when the settings name them.
    commands.add(QStringLiteral("travel.reference.airways"), [](CommandShell &shell) {
        // The setting is read each time the command runs, so a change takes effect without
        // registering again. No form list is given for this command or the passenger profile, as
        // either may start a program instead of a form.
        if (rt().vbExtAirways)
            core::LaunchAirwaysApp(QString(), QStringLiteral("0"));
        else
            shell.showForm(QStringLiteral("FAirways"));
    });
    commands.add(QStringLiteral("travel.reference.passengerProfile"), [](CommandShell &shell) {
        if (rt().vbExtPassengerProfile)
            core::LaunchPassengerProfileApp(0);
        else
            shell.showModal(QStringLiteral("FPassenger"));
    });
    // The travel explorer's "Ticket Master" entry.
    commands.add(QStringLiteral("travel.reference.ticketMaster"),
                 core::showingModal(QStringLiteral("FTicketMaster")),
                 {QStringLiteral("FTicketMaster")}, QStringLiteral("01.13.01"));
    // Plain modal forms, one id to one form: "travel.reference.hotels" opens FHMaster. None of
    // them passes a right code, unlike the ticket master above; a form that needs one has to be
    // registered on its own outside this loop.
    for (const auto &[id, form] :
         {std::pair{"travel.reference.travelParameter", "FTrParameter"},
          std::pair{"travel.reference.airClass", "FAirClass"},
          std::pair{"travel.reference.roomTypes", "FRoomTypemaster"},
          std::pair{"travel.reference.projects", "FProject"},
          std::pair{"travel.reference.hotels", "FHMaster"},
          std::pair{"travel.reference.hotelRates", "FHotelmaster"},
          std::pair{"travel.reference.staffCommission", "FAgentCommission"}})
        commands.add(QString::fromLatin1(id), core::showingModal(QString::fromLatin1(form)),
                     {QString::fromLatin1(form)});
}

} // namespace tarvik::travel::reference::forms
