#pragma once

#include "core/session/DueAlerts.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"

#include <QMainWindow>
#include <QMap>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;

namespace tarvik::core::forms {

class DeveloperPanel;

// The program's one MDI parent window: menus and toolbar built from the menu table (MainMenu.h),
// each entry running a command by id; the quick menu, the status-bar registers, the alert timer,
// the stop-file watch and the developer panel.
class FMain : public QMainWindow, public CommandShell {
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
    // CommandShell: shows a registered form inside the MDI area, or as a window when it is a
    // dialog.
    QWidget *showForm(const QString &name) override;
    QWidget *showModal(const QString &name) override;

    // Runs a command by id with this window as its shell.
    bool runCommand(const QString &id);
    // Runs the command of one quick-menu code.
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
    // Re-reads every right the window holds for the logged-in user: the developer panel, the
    // menu and toolbar states, the company rules.
    void applyUserRights();
    // Settings -> Login: the previous user's windows close (each asking as its own closing
    // does; a refusal keeps the user), the login window, then the new user's rights.
    void changeUser();
    // Closes every form the main window shows; false when one refused to close.
    bool closeUserWindows();
    // What activation does (also run by tests).
    void activateWindowState();
    // One tick of each timer (the timers call these).
    void alertTimerTick();
    // The alert timer counts its 600 seconds on this clock (tests give their own).
    void setAlertClock(AlertClock clock) { alertClock_ = std::move(clock); }
    void stopFileTick();
    // The command line the program was started with ("Start" turns the stop-file watch off).
    void setCommandLine(const QString &commandLine) { commandLine_ = commandLine; }
    // Enables each menu entry, toolbar button and drop-down entry whose command is enabled (and
    // the company rules).
    void refreshCommandStates();
    // The menu entry or toolbar action of a given name.
    QAction *command(const QString &name) const;
    QAction *toolbarButton(int index) const;
    // The window's local network address (other forms read it).
    QString localAddress() const;
    QMdiArea *mdiArea() const { return mdi_; }
    DeveloperPanel *developerPanel() const { return panel_; }

    // The commands that change the main window itself.
    void exitCommand();
    void runHelpCommand(const QString &entry);
    void openHelpFile(const QString &relative);
    void pickWallpaper();
    void pickBackgroundColour();
    // The Tool Bar and Status Bar entries of the View menu show or hide their bar as checked.
    void applyToolBarToggle();
    void applyStatusBarToggle();
    // The Window menu's arrangements of the open windows; a maximized one is restored first.
    enum class Arrangement { TileHorizontally, TileVertically, Cascade };
    void arrangeWindows(Arrangement how);
    // The open windows listed at the foot of the Window menu, the active one checked; choosing
    // one activates it.
    void listOpenWindows(QMenu *menu);

    // The geometry the resize rules give (Resize algorithm), in pixels.
    struct Geometry {
        int top, width, height;
    };
    static Geometry resizeRule(Geometry current, bool minimised, int screenHeight);

    // Given controls (the developer panel's are those of its DeveloperPanel).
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // A shown window lies inside the work area.
    void keepInside(QMdiSubWindow *sub);
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildDeveloperPanel();
    void applyResizeRules();
    void updateClock();
    void resetListFlags();
    void releaseSubWindow(QWidget *form);
    static bool hasDeveloperRight();

    QMdiArea *mdi_ = nullptr;
    DeveloperPanel *panel_ = nullptr;
    std::vector<QMenu *> topMenus_;
    QMap<QString, QAction *> entries_; // menu entries and sub-menus by their given names
    std::vector<QAction *> buttons_;   // index 1..29; 0 unused
    QLabel *panels_[7] = {};
    QTimer *clock_ = nullptr;
    QString commandLine_;
    AlertClock alertClock_;
    bool adjusting_ = false;
};

// Creates the main window (once), installs it as rt().mainWindow and gives it back.
FMain *mainWindow();

} // namespace tarvik::core::forms
