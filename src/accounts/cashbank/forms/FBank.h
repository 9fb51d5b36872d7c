#pragma once

#include "accounts/cashbank/forms/BankWindow.h"
#include "core/forms/GridBinding.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::accounts::cashbank::forms {

// "Bank Tranaction": the widgets over BankWindow. The opener sets DocType, then calls SetForm and
// SSTab1_Click; the pick lists and the calendar write into the tab's boxes and grid editor and
// call txtGridRec_KeyDown / txtGridPay_KeyDown with Enter.
class FBank : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int DocType READ docType WRITE setDocType)
public:
    explicit FBank(QWidget *parent = nullptr);

    BankWindow &window() { return model_; }
    int docType() const { return model_.DocType; }
    void setDocType(int type);

    Q_INVOKABLE void SetForm();
    Q_INVOKABLE void SSTab1_Click(int PreviousTab = 0);
    Q_INVOKABLE void txtGridRec_KeyDown(int KeyCode, int Shift);
    Q_INVOKABLE void txtGridPay_KeyDown(int KeyCode, int Shift);
    Q_INVOKABLE void GrdTransPay_EnterCell();
    Q_INVOKABLE void GrdTransRec_EnterCell();
    Q_INVOKABLE void fnCalculateTotalRec();
    Q_INVOKABLE void fnCalculateTotalPay();
    // Shows DocType's tab alone and puts the focus into its bank-code box.
    Q_INVOKABLE void openForDocType(int type);

    void BtnSave_Click();
    void BtnCancel_Click();

    // The controls of one tab, under their given names ("...Rec" / "...Pay").
    struct TabControls {
        QLineEdit *txtBankUCode = nullptr;
        QLabel *lblBankName = nullptr;
        QPushButton *cmdBankUCode = nullptr;
        QLabel *lblCurrency = nullptr;
        QLineEdit *txtCID = nullptr;
        QLabel *lblCurrencyName = nullptr;
        QPushButton *cmdCID = nullptr;
        QLineEdit *txtLastBal = nullptr;
        QLineEdit *txtCurBal = nullptr;
        QLineEdit *txtSumTotalHC = nullptr;
        QTableView *GrdTrans = nullptr;
        QLineEdit *txtGrid = nullptr;
        QPushButton *BtnDATE = nullptr;
        QPushButton *cmdGrid = nullptr;
        core::forms::GridBinding *binding = nullptr;
    };
    TabControls Rec;
    TabControls Pay;
    QTabWidget *SSTab1 = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTab(TabControls &c, BankWindow::Tab &t, const char *suffix);
    TabControls &controls() { return model_.isPayment() ? Pay : Rec; }
    void pull();
    void push();
    void apply(BankWindow::Focus focus);
    void gridKeyDown(bool payment, int keyCode);
    void bankPick();
    void currencyPick();
    void gridPick();

    BankWindow model_;
    int pushing_ = 0;
};

} // namespace tarvik::accounts::cashbank::forms
