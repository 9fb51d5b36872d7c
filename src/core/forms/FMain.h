#pragma once

#include "core/session/DueAlerts.h"
#include "core/session/RunTimeState.h"

#include <QMainWindow>
#include <QMap>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;

namespace tarvik::core::forms {

// The program's one MDI parent window: menus, toolbar with the quick menu, status-bar registers,
// the alert timer, the stop-file watch and the developer panel.
class FMain : public QMainWindow, public MainWindowPort {
    Q_OBJECT
public:
    explicit FMain(QWidget *parent = nullptr);
    ~FMain() override;

    // MainWindowPort
    void setMainCaption(const QString &caption) override;
    void setToolbarEnabled(bool enabled) override;
    void setCompanyMenusEnabled(bool enabled) override;
    void setPanelText(int panel, const QString &text) override;
    QString panelText(int panel) const override;
    QWidget *widget() override { return this; }
    void setWaitCursor(bool on) override {
        if (on)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    }

    // Runs one quick-menu code.
    Q_INVOKABLE void QuickMenu(const QString &code);
    // Toolbar button by its index (1..29) and drop-down entry by its key.
    void TBar_ButtonClick(int index);
    void TBar_ButtonMenuClick(const QString &key);
    // Toolbar and the eight top menus shown or hidden.
    void SetMainMenusVisible(bool visible);
    // Buttons 1 and 2 hidden, 28 and 29 shown: the accounts installation's toolbar.
    void useAccountsToolbar();
    // The window's load: opens the default company or the company window; the developer panel.
    void loadWindow();
    // What activation does (also run by tests).
    void activateWindowState();
    // One tick of each timer (the timers call these).
    void alertTimerTick();
    void stopFileTick();
    // The "Tarvik Help" command, which the easy menu also runs.
    void runHelpCommand(const QString &entry);
    // The command line the program was started with ("Start" turns the stop-file watch off).
    void setCommandLine(const QString &commandLine) { commandLine_ = commandLine; }
    // Enables each command whose form is registered (and the company rules).
    void refreshCommandStates();
    // The menu entry or toolbar action of a given name.
    QAction *command(const QString &name) const;
    QAction *toolbarButton(int index) const;
    // The window's local network address (other forms read it).
    QString localAddress() const;
    QMdiArea *mdiArea() const { return mdi_; }
    // Shows a registered form: inside the MDI area, or as a window when it is a dialog.
    QWidget *showForm(const QString &name);
    QWidget *showModal(const QString &name);
    // A fresh folder window with the logged-in user as its booker, on its service tab.
    void openFreshFolder();

    // How the program ends (the stop file, the last unload); tests record it instead.
    static void setProgramEnder(std::function<void()> ender);
    static void endProgram();

    // The geometry the resize rules give (Resize algorithm), in pixels.
    struct Geometry {
        int top, width, height;
    };
    static Geometry resizeRule(Geometry current, bool minimised, int screenHeight);
    // The ModuleId that opens the developer panel (an administration right).
    static constexpr const char *DeveloperModuleId = "13.09";

    // Given controls.
    QStatusBar *StBar = nullptr;
    QToolBar *TBar = nullptr;
    QLineEdit *txtQuickMenu = nullptr;
    QLabel *pctEmbl = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TimerEnd = nullptr;
    QFrame *Picture1 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *cmdWorkShop = nullptr;
    QComboBox *Combo2 = nullptr;
    QPushButton *Command1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;

    // Developer panel commands (public so the panel's tests can drive them).
    void clearAllData();
    void startTacp();
    void removeSabreBooking();
    void removeGalileoBooking();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    struct Entry {
        QAction *action = nullptr;
        QStringList forms; // the forms it opens: disabled while one is not registered
    };

    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildDeveloperPanel();
    QMenu *topMenu(const QString &name, const QString &caption);
    QMenu *subMenu(QMenu *parent, const QString &name, const QString &caption);
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption,
                      const QStringList &forms, std::function<void()> run,
                      const QKeySequence &shortcut = {});
    void applyResizeRules();
    void updateClock();
    void exitCommand();
    bool allowed(const QString &moduleId);
    void resetListFlags();
    void showList(const QString &registerValue, const QString &heading, bool &flag);
    void showTravelExplorer();
    void openTransaction(const QString &account, int key);
    void openCompanyWindow(bool selection);
    void openFDate(bool workingDate);
    void openHelpFile(const QString &relative);
    void pickWallpaper();
    void pickBackgroundColour();
    void updateStatus();
    void tacpPass(const QString &year);
    void removeStagedBooking(const QStringList &tables, const QString &firstSql,
                             const QString &headerSql);

    QMdiArea *mdi_ = nullptr;
    std::vector<QMenu *> topMenus_;
    QMap<QString, Entry> entries_;
    std::vector<QAction *> buttons_; // index 1..29; 0 unused
    QLabel *panels_[7] = {};
    QTimer *clock_ = nullptr;
    QString commandLine_;
    AlertClock alertClock_;
    bool adjusting_ = false;
};

// Creates the main window (once), installs it as rt().mainWindow and gives it back.
FMain *mainWindow();

} // namespace tarvik::core::forms
