#include "travel/import/forms/Register.h"

#include "core/forms/DeveloperPanel.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"
#include "travel/import/StagedBookings.h"

#include <QComboBox>
#include <QPushButton>

namespace tarvik::travel::import::forms {

namespace {

using core::CommandShell;
using core::forms::DeveloperPanel;
using platform::Messages;

using Remover = void (*)(const platform::Db &, const QString &, int, const StagedProgress &);

// The developer panel's duplicate clean-up: the locator typed in Combo1, the button showing
// the table it is at.
core::CommandHandler removeDuplicate(Remover remove, QPushButton *DeveloperPanel::*button) {
    return [remove, button](CommandShell &shell) {
        DeveloperPanel *panel = DeveloperPanel::of(shell);
        if (!panel || !DeveloperPanel::developerAllowed())
            return;
        QPushButton *progressButton = panel->*button;
        core::runGuarded(
            shell.widget(),
            [&] {
                remove(core::rt().voConData, panel->Combo1->currentText(), panel->Combo1->count(),
                       [progressButton](int pass, const QString &table) {
                           progressButton->setText(QString::number(pass) + table);
                       });
            },
            QStringLiteral("Yes"));
    };
}

// Shows the form modally, loaded afresh.
core::CommandHandler freshModal(const QString &form) {
    return [form](CommandShell &shell) {
        core::FormRegistry::instance().unloadForm(form);
        shell.showModal(form);
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    // The easy menu's Air button: the reservation retrieval window, afresh.
    commands.add(QStringLiteral("travel.import.retrieve"), freshModal(QStringLiteral("FRetrieve")),
                 {QStringLiteral("FRetrieve")}, QStringLiteral("01.01"));
    // The travel explorer's "CRS" entries open the file readers afresh; the folder window's
    // Upload button shows the Galileo reader as it was left.
    commands.add(QStringLiteral("travel.import.galileoUpload"),
                 freshModal(QStringLiteral("FUpload")), {QStringLiteral("FUpload")});
    commands.add(QStringLiteral("travel.import.sabreUpload"),
                 freshModal(QStringLiteral("FSabreUpload")), {QStringLiteral("FSabreUpload")});
    commands.add(QStringLiteral("travel.import.folderUpload"),
                 [](CommandShell &shell) { shell.showModal(QStringLiteral("FUpload")); },
                 {QStringLiteral("FUpload")});
    commands.add(QString::fromLatin1(DeveloperPanel::GalileoDuplicateCommand),
                 removeDuplicate(removeGalileoBooking, &DeveloperPanel::Command5));
    commands.add(QString::fromLatin1(DeveloperPanel::SabreDuplicateCommand),
                 removeDuplicate(removeSabreBooking, &DeveloperPanel::Command4));
}

} // namespace tarvik::travel::import::forms
