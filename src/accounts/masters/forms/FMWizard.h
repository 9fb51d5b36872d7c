/*
 * Declares the dialog class behind the wizard and fixes what the rest of the program may reach on
 * it. The widgets, step handlers and two state members are public, so outside code can read, fill
 * or drive the form directly, while step changes, entry building and saving stay private. The add
 * and fill methods can also be called by name through Qt's meta-object system. Key presses and
 * widget events enter through the three protected overrides.
 */
#pragma once

#include "accounts/masters/AccountWizard.h"

#include <QDialog>

// Forward declarations are enough because the class holds only pointers to these widgets; a source
// that uses their members must include the Qt headers itself.
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvik::accounts::masters::forms {

// The new-account wizard: a customer, supplier, nominal account, nominal control account
// (vsNewCtrlAcc "T") or bank account in up to six steps, its kind read afresh from the
// account-kind register (panel 4) in every handler. Finish checks and saves through
// AccountWizard.h; a refused save keeps what was typed.
class FMWizard : public QDialog {
    Q_OBJECT
public:
    explicit FMWizard(QWidget *parent = nullptr);

    // Q_INVOKABLE lets these be called by name at run time. A renamed method or changed parameter
    // still compiles for such callers and fails only when the call is made.
    Q_INVOKABLE void CleareText();
    Q_INVOKABLE void fuPhones(const QString &kind);
    Q_INVOKABLE void fuEmails(const QString &kind);
    Q_INVOKABLE void fuAddress(const QString &kind);
    Q_INVOKABLE bool fnAddNewCustomers();
    Q_INVOKABLE bool fnAddNewNominal();
    Q_INVOKABLE bool fnAddNewNominalCtrlAcc();
    Q_INVOKABLE bool fnAddNewBank();

    void BtnNext_Click();
    void BtnBack_Click();
    void BtnFinish_Click();
    void BtnCancel_Click();
    void cmdH2Grd_Click();
    void chequeAccountPick(bool received);

    bool mAskBeforeExit = true;
    int mPartyType = 0;

    // The widget pointers start null and the class declares no destructor to delete them, so each
    // widget needs a Qt parent to be freed.
    QTabWidget *STab = nullptr;
    // Valid indexes are 0 to 5.
    QFrame *Fme[6] = {};
    QLabel *lblTitle = nullptr, *lblHead = nullptr;
    QLabel *Label1[3] = {};
    QLineEdit *TxtCode = nullptr, *txtName = nullptr, *txtAlias = nullptr;
    QLabel *lblAlias = nullptr, *lblType = nullptr;
    QComboBox *cmbType = nullptr;
    QLineEdit *txtAddress1 = nullptr, *txtAddress2 = nullptr, *txtAddress3 = nullptr,
              *txtAddress4 = nullptr, *txtArea = nullptr, *txtPRTYPOSTALB = nullptr,
              *txtPRTYCOUNTRYB = nullptr;
    QLineEdit *txtAddress1P = nullptr, *txtAddress2P = nullptr, *txtAddress3P = nullptr,
              *txtAddress4P = nullptr, *txtAreaP = nullptr, *txtPRTYPOSTALP = nullptr,
              *txtPRTYCOUNTRYP = nullptr;
    QLineEdit *txtPhone = nullptr, *txtPhoneH = nullptr, *txtPhoneM = nullptr, *txtPhoneP = nullptr;
    QLineEdit *txtEmail = nullptr, *txtEmailP = nullptr, *txtEmailO = nullptr;
    QLabel *lab8 = nullptr, *lab9 = nullptr, *lblDlNos = nullptr; // lab(8), lab(9)
    QPushButton *CmdPhone = nullptr, *CmdEmail = nullptr;
    QLineEdit *txtFax = nullptr, *txtDlno1 = nullptr, *txtDlno2 = nullptr;
    QLineEdit *txtAccountName = nullptr, *txtAccountCode = nullptr;
    QPushButton *cmdH2Grd = nullptr;
    QFrame *FrmNominal = nullptr;
    QRadioButton *OptBalSheet = nullptr, *OptPl = nullptr, *OptBlYes = nullptr, *OptBlNo = nullptr;
    QLineEdit *txtCurrency = nullptr;
    QFrame *FmeBank = nullptr;
    QLineEdit *txtBankSortCode = nullptr, *txtBankAcNo = nullptr, *txtBankMinBalance = nullptr;
    QLineEdit *txtReconcilAccName = nullptr, *txtReconcilAccId = nullptr;
    QLineEdit *txtBNKREPAIDCCODE = nullptr;
    QPushButton *CmdH3Reconsil = nullptr, *cmdBNKREPAIDCCODE = nullptr;
    QLineEdit *txtITNo = nullptr, *txtVatNo = nullptr;
    QLineEdit *txtDebit = nullptr, *txtCredit = nullptr;
    QPushButton *cmbH2DrCr = nullptr;
    QPushButton *BtnBack = nullptr, *BtnNext = nullptr, *BtnFinish = nullptr, *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Qt calls event() before the specific handlers, so an event consumed here doesn't reach
    // keyPressEvent.
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString kind() const;
    void setCaptions();
    void goTo(int step);
    WizardEntry entry() const;
    bool save();
    void fillFixedGroup();
    void resetAfterFinish();
    bool filterKey(QLineEdit *box, const QString &text);
};

} // namespace tarvik::accounts::masters::forms
