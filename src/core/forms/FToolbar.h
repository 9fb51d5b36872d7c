#pragma once

#include <QWidget>

class QAction;
class QToolBar;

namespace tarvik::core::forms {

// The floating easy menu of a travel installation: a narrow always-on-top window with seven
// buttons. It is what the user sees first; closing it by its close box is refused.
class FToolbar : public QWidget {
    Q_OBJECT
public:
    explicit FToolbar(QWidget *parent = nullptr);
    ~FToolbar() override;

    // The one easy menu, when it is loaded.
    static FToolbar *instance();

    // Shows or hides the main window's toolbar and its eight menus.
    void SetFmain(bool state);
    // Rolled up to its title bar; restored to its toolbar's height.
    void rollUp();
    void restoreFromRollUp();
    bool isRolledUp() const { return rolledUp_; }
    // A window opened from the easy menu closes: the easy menu, when it stands in for the main
    // window, comes back in its normal state at its toolbar's height.
    static void backFromEasyMenuWindow();
    // A button by its key ("Air", "Folder", "Search", "Reports", "Tarvik", "Help", "Exit"): runs
    // its command.
    void buttonClick(const QString &key);
    void helpMenuClick(const QString &entry);
    QAction *button(const QString &key) const;
    // Enables the buttons whose commands are enabled.
    void refreshButtonStates();
    // The Exit button: closes the easy menu, and with it the program.
    void exitProgram();

    QToolBar *Toolbar1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int fittedHeight() const;

    bool rolledUp_ = false;
    bool exiting_ = false;
};

} // namespace tarvik::core::forms
