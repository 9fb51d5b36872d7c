#include "travel/folder/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"

#include <QLineEdit>

namespace tarvik::travel::folder::forms {

namespace {

using core::CommandShell;
using core::rt;
namespace names = core::formNames;

QString bookedByName() {
    const QVariant name = rt().voConSystem.scalar(
        QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?"), {rt().viUID});
    return name.isNull() ? QString() : name.toString();
}

// A fresh folder window with the logged-in user as its booker, on its service tab.
QWidget *openFreshFolder(CommandShell &shell) {
    core::FormRegistry::instance().unloadForm(names::Folder);
    QWidget *f = shell.showForm(names::Folder);
    if (!f)
        return nullptr;
    // The booked-by box is the first of its control array.
    QWidget *booked = nullptr;
    for (QWidget *w : f->findChildren<QWidget *>(QStringLiteral("txtBookedBy")))
        if (!w->property("Index").isValid() || w->property("Index").toInt() == 0) {
            booked = w;
            break;
        }
    if (auto *edit = qobject_cast<QLineEdit *>(booked))
        edit->setText(bookedByName());
    core::selectTab(f, QStringLiteral("SSFolder"), 1);
    return f;
}

// The quick-menu codes show the travel explorer on its folders first (right "01"), then open a
// fresh folder when the user may (right "01.01").
QWidget *explorerThenFolder(CommandShell &shell) {
    auto &commands = core::CommandRegistry::instance();
    if (!commands.run(QStringLiteral("travel.reference.travelExplorer"), shell))
        return nullptr;
    if (!core::FormRegistry::instance().isRegistered(names::Folder) ||
        !core::commandAllowed(QStringLiteral("01.01")))
        return nullptr;
    auto *explorer = qobject_cast<core::ListExplorer *>(
        core::FormRegistry::instance().loadedForm(names::TravelExplorer));
    if (explorer && explorer->heading() != QLatin1String("Folder")) {
        explorer->setHeading(QStringLiteral("Folder"));
        explorer->ShowListView(-1);
    }
    return openFreshFolder(shell);
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList explorer{names::TravelExplorer};
    // AIR: a new folder that starts by picking its air booking.
    commands.add(
        QStringLiteral("travel.folder.quickAir"),
        [](CommandShell &shell) {
            if (QWidget *f = explorerThenFolder(shell))
                core::callMember(f, QStringLiteral("cmdSelect_Click"));
        },
        explorer);
    commands.registerQuickCode(QStringLiteral("AIR"), QStringLiteral("travel.folder.quickAir"));
    // H2: a new folder on its hotel itinerary, the hotel inventory open.
    commands.add(
        QStringLiteral("travel.folder.quickHotel"),
        [](CommandShell &shell) {
            QWidget *f = explorerThenFolder(shell);
            if (!f)
                return;
            core::selectTab(f, QStringLiteral("SSFolder"), 1);
            core::selectTab(f, QStringLiteral("sstBuy"), 1);
            if (core::tabVisible(f, QStringLiteral("SSItinerary"), 2)) {
                core::selectTab(f, QStringLiteral("SSItinerary"), 2);
                core::callMember(f, QStringLiteral("cmdInventory_Click"));
                core::focusControl(f, QStringLiteral("txtHotel"));
            }
        },
        explorer);
    commands.registerQuickCode(QStringLiteral("H2"), QStringLiteral("travel.folder.quickHotel"));
    // The easy menu's manual folder, filling the frame.
    commands.add(QStringLiteral("travel.folder.newFolder"),
                 [](CommandShell &shell) {
                     if (QWidget *f = openFreshFolder(shell))
                         f->showMaximized();
                 },
                 {names::Folder});
}

} // namespace tarvik::travel::folder::forms
