#include "travel/import/forms/Register.h"

#include "core/forms/DeveloperPanel.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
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
        if (!panel)
            return;
        QPushButton *progressButton = panel->*button;
        try {
            remove(core::rt().voConData, panel->Combo1->currentText(), panel->Combo1->count(),
                   [progressButton](int pass, const QString &table) {
                       progressButton->setText(QString::number(pass) + table);
                   });
            Messages::show(QStringLiteral("Yes"), core::programTitle());
        } catch (const platform::UserError &e) {
            Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                           platform::Icon::Information, shell.widget());
        }
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    // The easy menu's Air button: the reservation retrieval window, afresh.
    commands.add(
        QStringLiteral("travel.import.retrieve"),
        [](CommandShell &shell) {
            core::FormRegistry::instance().unloadForm(QStringLiteral("FRetrieve"));
            shell.showModal(QStringLiteral("FRetrieve"));
        },
        {QStringLiteral("FRetrieve")}, QStringLiteral("01.01"));
    commands.add(QString::fromLatin1(DeveloperPanel::GalileoDuplicateCommand),
                 removeDuplicate(removeGalileoBooking, &DeveloperPanel::Command5));
    commands.add(QString::fromLatin1(DeveloperPanel::SabreDuplicateCommand),
                 removeDuplicate(removeSabreBooking, &DeveloperPanel::Command4));
}

} // namespace tarvik::travel::import::forms
