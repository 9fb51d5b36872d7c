#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::company::forms {

// The change-password and new-user dialog ("User Detail").
class frmUser : public QDialog {
    Q_OBJECT
public:
    enum class Mode { NewUser, ChangePassword };

    explicit frmUser(QWidget *parent = nullptr);

    Mode mode() const { return mode_; }

    QTabWidget *tabUser = nullptr;
    QGroupBox *frmNew = nullptr;
    QLineEdit *txtusername = nullptr;
    QLineEdit *txtpass = nullptr;
    QLineEdit *txtRe = nullptr;
    QGroupBox *frmEdit = nullptr;
    QLineEdit *txtrsUserName = nullptr;
    QLineEdit *txtOldPassword = nullptr;
    QLineEdit *txtrsNewPassword = nullptr;
    QLineEdit *txtReEnterPassword = nullptr;
    QGroupBox *frmClear = nullptr;
    QLineEdit *txtClearPass = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Esc: hides the clear-database frame when it shows, else closes the dialog.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMode(Mode mode);
    void onNew();
    void onEdit();
    void onOk();
    void changePassword();
    void addUser();
    void clearEntry();
    void emptyBoxes();
    void tell(const QString &text, QLineEdit *focus = nullptr);

    Mode mode_ = Mode::NewUser;
};

// Registers frmUser (the main window's change-password command) in the form registry.
void registerUserForms();

} // namespace tarvik::company::forms
