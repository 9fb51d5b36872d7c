/*
 * Builds a fixed tool bar of developer buttons and ties each button to a command id, so that the
 * work itself is done by the registered handlers. The bar starts hidden; setDeveloper shows it,
 * and refreshStates brings the buttons in line with the registry. Other code finds the panel
 * through of, which searches below the shell's widget.
 */
#include "core/forms/DeveloperPanel.h"

#include "core/ui/Commands.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace tarvik::core::forms {

DeveloperPanel::DeveloperPanel(CommandShell &shell, QWidget *parent)
    : QToolBar(QStringLiteral("Picture1"), parent), shell_(shell) {
    setObjectName(QStringLiteral("Picture1Bar"));
    setMovable(false);
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(Picture1);
    // Takes the member by reference so that it can fill it; the order of the calls is the order on
    // the bar, with the combos added between.
    auto button = [&](QPushButton *&member, const char *name, const char *caption) {
        member = new QPushButton(QString::fromLatin1(caption), Picture1);
        member->setObjectName(QString::fromLatin1(name));
        layout->addWidget(member);
    };
    button(Command5, "Command5", "MIR Dupliate");
    button(cmdWorkShop, "cmdWorkShop", "Work Shop");
    Combo2 = new QComboBox(Picture1);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    layout->addWidget(Combo2);
    button(Command1, "Command1", "Clear All  Data");
    Combo1 = new QComboBox(Picture1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItem(QStringLiteral("PNR LIST"));
    // Adding the first entry makes it current; this clears the edit text, so the box opens blank
    // with the entry still in its list.
    Combo1->setCurrentText(QString());
    layout->addWidget(Combo1);
    button(Command4, "Command4", "FIL Dupliate");
    button(Command3, "Command3", "Report");
    button(Command2, "Command2", "Start TACP");
    addWidget(Picture1);
    setDeveloper(false);

    bind(Command5, GalileoDuplicateCommand);
    bind(Command4, SabreDuplicateCommand);
    bind(Command1, ClearAllDataCommand);
    bind(Command2, StartTacpCommand);
    bind(cmdWorkShop, WorkshopCommand);
    bind(Command3, ReportCommand);
}

DeveloperPanel *DeveloperPanel::of(CommandShell &shell) {
    QWidget *main = shell.widget();
    return main ? main->findChild<DeveloperPanel *>() : nullptr;
}

bool DeveloperPanel::developerAllowed() {
    return commandAllowed(QString::fromLatin1(DeveloperModuleId));
}

void DeveloperPanel::bind(QPushButton *button, const char *commandId) {
    const QString id = QString::fromLatin1(commandId);
    // The id is looked up at the click, so the command may be registered after the panel is built.
    connect(button, &QPushButton::clicked, this,
            [this, id] { CommandRegistry::instance().run(id, shell_); });
}

void DeveloperPanel::setDeveloper(bool developer) {
    Picture1->setVisible(developer);
    setVisible(developer);
}

bool DeveloperPanel::isDeveloper() const {
    // isVisible is true only while the parents are shown too: after setDeveloper(true) in a window
    // not yet shown this still answers false.
    return Picture1->isVisible();
}

void DeveloperPanel::refreshStates() {
    const auto &commands = CommandRegistry::instance();
    auto enabled = [&](const char *id) { return commands.isEnabled(QString::fromLatin1(id)); };
    Command5->setEnabled(enabled(GalileoDuplicateCommand));
    Command4->setEnabled(enabled(SabreDuplicateCommand));
    Command1->setEnabled(enabled(ClearAllDataCommand));
    Command2->setEnabled(enabled(StartTacpCommand));
    // These two need the visible bar as well as an enabled command, so call this after
    // setDeveloper and once the window is shown.
    const bool developer = isDeveloper();
    cmdWorkShop->setEnabled(developer && enabled(WorkshopCommand));
    Command3->setEnabled(developer && enabled(ReportCommand));
}

} // namespace tarvik::core::forms
