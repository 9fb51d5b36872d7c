#pragma once

#include "accounts/masters/AccountGroups.h"
#include "platform/StoredCopy.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik::accounts::masters::forms {

// "A/c Group": creates account groups and edits the groups users made (AccountGroups.h holds
// the rules). A group is opened by the group pick list (return key "SelectGRP_EDIT"), which calls
// fmDisplayAcGroup; the parent of a sub-group comes from the pick list "SelectGRP".
class FAccGroup : public QWidget {
    Q_OBJECT
public:
    explicit FAccGroup(QWidget *parent = nullptr);

    // Shows the group whose ACGRPCODE is GroupCode; nothing for an unknown code.
    Q_INVOKABLE void fmDisplayAcGroup(qint64 GroupCode);
    Q_INVOKABLE int mUpText(int KeyCode, const QString &Text) {
        Q_UNUSED(Text);
        return KeyCode;
    }
    void BtnFinish_Click();
    void BtnCancel_Click();
    void chkPrimary_Click();
    // The pick lists of the parent (Command1) and of a group to open (cmdH2Grd).
    void Command1_Click();
    void cmdH2Grd_Click();

    QLineEdit *txtAcGroupCode = nullptr;
    QLineEdit *txtAcGroup = nullptr;
    QCheckBox *chkPrimary = nullptr;
    QComboBox *cmbPrimary = nullptr;
    QLineEdit *txtSubGroup = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdH2Grd = nullptr;
    QFrame *fme1GP = nullptr;
    QRadioButton *OptYes = nullptr;
    QRadioButton *OptNo = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *Command3 = nullptr;
    QLineEdit *txtAcGrpId = nullptr;
    QLineEdit *txtSubGrpId = nullptr;
    QLineEdit *txtSubPrimeGrpId = nullptr;
    QLineEdit *txtFind = nullptr;

    bool isShown() const { return shown_; }
    bool isEditable() const { return editable_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fmClearAcGroup();
    void updateGrossProfitFrame();
    void openGroupList(const QString &returnKey, QWidget *anchor);
    AccountGroupEntry entry() const;

    bool shown_ = false;
    bool editable_ = true;
    platform::StoredCopy copy_; // the shown group as loaded: a change saves only over it
};

} // namespace tarvik::accounts::masters::forms
