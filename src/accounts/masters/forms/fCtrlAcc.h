#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvik::accounts::masters::forms {

// "Control Accounts": every account marked as a control account with its group; New starts the
// new-account wizard on a nominal control account. The list is read again on every activation,
// so an account the wizard made is listed on return; closing leaves vsNewCtrlAcc "F".
class fCtrlAcc : public QDialog {
    Q_OBJECT
public:
    explicit fCtrlAcc(QWidget *parent = nullptr);

    Q_INVOKABLE void FillControlAccounts();
    void grdCtrl_Click(int row);
    void BtnFinish_Click();

    QTableWidget *grdCtrl = nullptr;
    QLineEdit *txtCtrlId = nullptr;
    QLineEdit *GrpId = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool event(QEvent *e) override;
    void done(int result) override;
};

} // namespace tarvik::accounts::masters::forms
