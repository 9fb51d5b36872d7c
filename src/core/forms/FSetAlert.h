#pragma once

#include "platform/StoredCopy.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::core::forms {

// "Set Alert": a new alert on the folder the folder window shows, or (txtID filled by the folder
// window's history) an edit of one. The action and user pickers are the big pick list, which
// writes the chosen name into the box and its id into the box's Tag. After a save the folder
// window reloads its folder so that its history shows the change. An edit saves only over the
// alert's row as it was when the window was given it.
class FSetAlert : public QDialog {
    Q_OBJECT
public:
    explicit FSetAlert(QWidget *parent = nullptr);

    void BtnAction_Click();
    void BtnUser_Click();
    void cmdSaveAlert_Click();

    // Closing unloads the window, so the next alert starts from empty boxes.
    void done(int result) override;

    QLabel *lblDesc = nullptr;
    QLineEdit *txtDesc = nullptr;
    QLabel *lblDate = nullptr;
    QDateEdit *dtpDate = nullptr;
    QLabel *lblTime = nullptr;
    QLineEdit *txtTime = nullptr;
    QLabel *lblTimeHint = nullptr;
    QLabel *lblAction = nullptr;
    QLineEdit *txtAction = nullptr;
    QPushButton *BtnAction = nullptr;
    QLabel *lblAssigned = nullptr;
    QLineEdit *TxtASSIGNED = nullptr;
    QPushButton *BtnUser = nullptr;
    QLabel *lblStatus = nullptr;
    QComboBox *cmbStatus = nullptr;
    QLineEdit *txtID = nullptr;
    QPushButton *cmdSaveAlert = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void say(const QString &text);

    platform::StoredCopy copy_; // the edited alert's row, read when txtID is given
};

} // namespace tarvik::core::forms
