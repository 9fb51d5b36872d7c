#pragma once

#include "accounts/cashbank/forms/PettyCashWindow.h"
#include "core/forms/GridBinding.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace tarvik::accounts::cashbank::forms {

// "Petty Cash Payment Details": the widgets over PettyCashWindow. The box list, the account and
// tax lists write into txtPID (and its Tag) and the grid's current row; the recall is Enter in
// txtRetrive.
class FPettyCash : public QWidget {
    Q_OBJECT
public:
    explicit FPettyCash(QWidget *parent = nullptr);

    PettyCashWindow &window() { return model_; }

    Q_INVOKABLE void DisplayDetails(double DocNo, int VrType);
    Q_INVOKABLE bool fnSavePettyash();
    Q_INVOKABLE void fnCalculate();
    Q_INVOKABLE void CalculateVAT();
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void GrdTrans_EnterCell() { binding_->EnterCell(); }
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding_->LeaveCell(); }
    // The tax list's last step: totals and VAT again, then the next row's Account Name.
    Q_INVOKABLE void taxPicked();

    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    void BtnHPettyCash_Click();
    void BtnHGrd_Click();

    QLineEdit *txtDocNo = nullptr;
    QLineEdit *txtPID = nullptr;
    QPushButton *BtnHPettyCash = nullptr;
    QLineEdit *DtpPDate = nullptr;
    QPushButton *BtnHDate = nullptr;
    QLineEdit *txtPLimit = nullptr;
    QLineEdit *txtOpening = nullptr;
    QLineEdit *txtClosing = nullptr;
    QLineEdit *txtNetTax = nullptr;
    QLineEdit *TxtGrossTotal = nullptr;
    QLineEdit *txtRetrive = nullptr;
    QTabWidget *StabGen = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QTableWidget *GrdAdd = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pull();
    void push();
    void apply(PettyCashWindow::Focus focus);

    PettyCashWindow model_;
    core::forms::GridBinding *binding_ = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::accounts::cashbank::forms
