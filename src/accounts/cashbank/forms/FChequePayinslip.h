/*
 * Declares a Qt form that owns its PayInSlipWindow state by value and gives callers access to both
 * that state and its widgets. The click handlers sit beside four further methods that can be
 * invoked by name. The event filter override lets the form see the events of widgets it is
 * installed on before they do.
 */
#pragma once

#include "accounts/cashbank/forms/PayInSlipWindow.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvik::accounts::cashbank::forms {

// "Cheque Pay-in-Slip": the widgets over PayInSlipWindow. The bank list writes txtBankName,
// txtBankCode and txtBankCtrlCode; the calendar writes the three date boxes.
class FChequePayinslip : public QWidget {
    Q_OBJECT
public:
    explicit FChequePayinslip(QWidget *parent = nullptr);

    // The reference points into this widget, so it must not be kept beyond the form's lifetime.
    PayInSlipWindow &window() { return model_; }

    // Q_INVOKABLE registers these four methods with the meta-object system, where they are found
    // by their text name; renaming one breaks such a call at run time, not at compile time.
    Q_INVOKABLE void SelectCardReconciliation();
    Q_INVOKABLE void fnSelectedSum();
    Q_INVOKABLE void fpSetPayinslip();
    Q_INVOKABLE void ClearGrid();

    void BtnUpdate_Click();
    void BtnDelete_Click();
    void BtnPrint_Click();
    void BtnCancel_Click();
    void BtnH2Bank_Click();

    QLineEdit *txtBankName = nullptr;
    QPushButton *BtnH2Bank = nullptr;
    QLineEdit *txtBankCode = nullptr;
    QLineEdit *txtBankCtrlCode = nullptr;
    QLineEdit *txtDateFrom = nullptr;
    QPushButton *BtnHDateF = nullptr;
    QLineEdit *txtDateTo = nullptr;
    QPushButton *BtnHDateT = nullptr;
    QLineEdit *TxtPayinslip = nullptr;
    QLineEdit *txtDateBanked = nullptr;
    QPushButton *BtnHDateBanked = nullptr;
    QLineEdit *txtDocNo = nullptr;
    QLineEdit *txtDocNoRet = nullptr;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtCash = nullptr;
    QLineEdit *txtTotal = nullptr;
    QTableWidget *GrdCard = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *BtnUpdate = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pull();
    void push();
    void apply(PayInSlipWindow::Focus focus);
    void showGrid();
    void placeCheck();
    void calendar(QPushButton *button, QLineEdit *box);

    PayInSlipWindow model_;
    int pushing_ = 0;
};

} // namespace tarvik::accounts::cashbank::forms
