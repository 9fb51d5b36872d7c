#pragma once

#include <QToolBar>

class QComboBox;
class QFrame;
class QPushButton;

namespace tarvik::core::inline ui {
class CommandShell;
}

namespace tarvik::core::forms {

// The developer panel docked under the main window (Picture1): repair and clean-up tools shown
// only to a user with the developer right. Each button runs a command; the commands read the
// panel's boxes (Combo1 the booking locator) and write their progress into its buttons.
class DeveloperPanel : public QToolBar {
    Q_OBJECT
public:
    DeveloperPanel(CommandShell &shell, QWidget *parent);

    // The panel of the main window behind a command, or nullptr.
    static DeveloperPanel *of(CommandShell &shell);

    void setDeveloper(bool developer);
    bool isDeveloper() const;
    // Enables each button whose command is enabled; the two workbench windows only for a developer.
    void refreshStates();

    // The administration right that shows the panel; every command of the panel asks it again
    // when it runs, since the panel's buttons may outlive the user who saw them.
    static constexpr const char *DeveloperModuleId = "13.09";
    // CheckUserRights on the developer right ("Permission Denied!" when refused).
    static bool developerAllowed();

    // Command ids of the buttons.
    static constexpr const char *GalileoDuplicateCommand = "travel.import.removeGalileoBooking";
    static constexpr const char *SabreDuplicateCommand = "travel.import.removeSabreBooking";
    static constexpr const char *ClearAllDataCommand = "company.clearAllData";
    static constexpr const char *StartTacpCommand = "core.startTacp";
    static constexpr const char *WorkshopCommand = "company.workshop";
    static constexpr const char *ReportCommand = "company.reportWorkbench";

    // Given controls.
    QFrame *Picture1 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *cmdWorkShop = nullptr;
    QComboBox *Combo2 = nullptr;
    QPushButton *Command1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void bind(QPushButton *button, const char *commandId);

    CommandShell &shell_;
};

} // namespace tarvik::core::forms
