#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::core::forms {

// The login window: a user name and password checked against USERS on the system connection.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    // Sets the four UserRightFlags for the logged-in user (viUID).
    void AssignUserRights();
    // Gives a window rounded corners (25 by 25 pixel corner ellipses).
    static void Loginmakeround(QWidget *form);

    // What Cancel runs when nobody is logged in yet: ends the program (tests replace it).
    static void setEndProgram(std::function<void()> endProgram);

    // Cancel, Esc and closing: without a logged-in user the program ends.
    void reject() override;

    QLineEdit *txtusername = nullptr;
    QLineEdit *txtPass = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *Picture1 = nullptr;
    std::array<QFrame *, 2> Shape1{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onOk();
    void refuse(const QString &text, QLineEdit *focus);
};

// Shows the login window modally (the registry's default instance, unloaded afterwards) and
// says whether a user is logged in when it closes.
bool showLoginDialog();

} // namespace tarvik::core::forms
