/*
 * Declares the reconciliation form, whose controls are public members so that other forms can fill
 * them, while the model and the copying between the two stay private.
 */
#pragma once

#include "accounts/cashbank/forms/BankReconcileWindow.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvik::accounts::cashbank::forms {

// "Bank Reconcilation": the widgets over BankReconcileWindow. The bank list writes txtBank,
// BnkBankGrpId, BnkBankCtrlId and BankNaCCode (whose change lists the cheques); the calendar
// writes DtpDate.
class FBankReconcile : public QWidget {
    Q_OBJECT
public:
    explicit FBankReconcile(QWidget *parent = nullptr);

    // Gives the live model and not a copy; a change made through it appears in the widgets only at
    // the next push().
    BankReconcileWindow &window() { return model_; }

    void CmdSave_Click();
    void CmdDelete_Click();
    void CmdCancel_Click();
    void cmdH1_Click();
    void cmdH2_Click();

    QLineEdit *txtBank = nullptr;
    QPushButton *cmdH1 = nullptr;
    QLineEdit *BankNaCCode = nullptr;
    QLineEdit *BnkBankGrpId = nullptr;
    QLineEdit *BnkBankCtrlId = nullptr;
    QLineEdit *txtFind = nullptr;
    QLineEdit *DtpDate = nullptr;
    QPushButton *cmdH2 = nullptr;
    QTableWidget *Grd = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pull();
    // Overwrites the boxes with the model's values, so call pull() first where typed text has to
    // survive.
    void push();
    void apply(BankReconcileWindow::Focus focus);
    void placeCheck();

    BankReconcileWindow model_;
    // Above zero while the code itself is writing to the widgets; change handlers must return
    // then.
    int pushing_ = 0;
};

} // namespace tarvik::accounts::cashbank::forms
