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
// window reloads its folder so that its history shows the change. An edit shows the alert's row
// as stored when the window is given its number, and saves only over that row.
class FSetAlert : public QDialog {
    Q_OBJECT
public:
    explicit FSetAlert(QWidget *parent = nullptr);

    void BtnAction_Click();
    void BtnUser_Click();
    void cmdSaveAlert_Click();
    // Whether the boxes show the stored row of the alert in txtID (false for a new alert, or one
    // whose row is gone).
    bool showsStoredAlert() const { return storedShown_; }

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
    // The alert's row read for the save's check, and the boxes filled from it.
    void showStoredAlert(qint64 id);

    platform::StoredCopy copy_; // the edited alert's row, read when txtID is given
    bool storedShown_ = false;
};

} // namespace tarvik::core::forms
