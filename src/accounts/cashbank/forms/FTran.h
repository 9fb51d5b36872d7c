#pragma once

#include "accounts/cashbank/forms/TranWindow.h"
#include "core/forms/GridBinding.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace tarvik::accounts::cashbank::forms {

// The voucher window: the widgets over TranWindow. It reads its mode from the status-bar panels
// 4 and 5 when it opens; F5, F6 and F7 switch to a cash payment, a cash receipt or a journal.
// The drill-downs write mVrType and txtRecVouNo and call DisplayDetails, then read txtFind.
class FTran : public QWidget {
    Q_OBJECT
public:
    explicit FTran(QWidget *parent = nullptr);

    TranWindow &window() { return model_; }

    Q_INVOKABLE void SetFormDetailTran();
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void DisplayDetails(double VoucherNo, int VrType);
    Q_INVOKABLE bool ReceiptValidation();
    Q_INVOKABLE bool SaveReceiptTransaction();
    Q_INVOKABLE bool SavePaymentTransaction();
    Q_INVOKABLE bool UpdateTransaction(int VrType);
    Q_INVOKABLE void SelectTransaction(int mKeyCode) { Q_UNUSED(mKeyCode); }
    Q_INVOKABLE bool JournalValidation();
    Q_INVOKABLE bool SaveJournalTransaction();
    Q_INVOKABLE void DisplayJournalDetails(double VoucherNo);
    Q_INVOKABLE void ClearJourGrid();
    Q_INVOKABLE void PrintReceipt(double VoucherNo);
    // The grid's handlers, as the pop-ups run them.
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding_->LeaveCell(); }
    Q_INVOKABLE void GrdTrans_EnterCell() { binding_->EnterCell(); }
    Q_INVOKABLE void GrdJrnl_LeaveCell() { journalBinding_->LeaveCell(); }
    Q_INVOKABLE void GrdJrnl_EnterCell() { journalBinding_->EnterCell(); }

    void BtnSave_Click();
    void BtnCancel_Click();
    void BtnDelete_Click();
    void cmdH2Grd_Click();
    void cmdH2Journal_Click();
    void Command1_Click();

    QLineEdit *mVrType = nullptr;
    QLineEdit *txtFind = nullptr;
    QLineEdit *txtRecVouNo = nullptr;
    QLineEdit *dtpTransDate = nullptr;
    QLineEdit *txtRefNo = nullptr;
    QLineEdit *txtCurrency = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblHelp = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QTabWidget *tabSub = nullptr;
    QWidget *Fme1 = nullptr;
    QWidget *Fme2 = nullptr;
    QWidget *fme3 = nullptr;
    QPushButton *BtnHCommon = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnDelete = nullptr;
    QCheckBox *chkSavePrint = nullptr;
    QPushButton *Command1 = nullptr;
    QFrame *fmeH2 = nullptr;
    QTableWidget *GridSubList = nullptr;
    // Cash tab.
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QPushButton *cmdH2Grd = nullptr;
    QLabel *lblTotal = nullptr;
    // Journal tab.
    QTableView *GrdJrnl = nullptr;
    QLineEdit *txtJouAccName = nullptr;
    QPushButton *cmdH2Journal = nullptr;
    QLabel *lblDrTotal = nullptr;
    QLabel *lblCrTotal = nullptr;
    // Bank tab.
    QPushButton *cmdH2Bank = nullptr;
    QLabel *lblPartyBalance = nullptr;

    // Shows bank voucher VoucherNo of VoucherType (3 or 4) of the year on the bank tab; the
    // callers set the panel to "Bank" first.
    Q_INVOKABLE void DisplayBankTransaction(double VoucherNo, int VoucherType);
    Q_INVOKABLE bool SaveBankTransaction();
    void cmdH2Bank_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void pull();
    void push();
    void apply(TranWindow::Focus focus);
    void showCandidates();
    void pickFromList(const CashPickList &list, QTableView *grid);
    bool windowKey(QObject *watched, int key, Qt::KeyboardModifiers modifiers);
    // The bank tab's boxes by their names, as the model holds them.
    QLineEdit *bankBox(const QString &name) const;
    void pullBank();
    void pushBank();
    void placeBankButton();

    TranWindow model_;
    core::forms::GridBinding *binding_ = nullptr;
    core::forms::GridBinding *journalBinding_ = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::accounts::cashbank::forms
