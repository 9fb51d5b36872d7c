#pragma once

#include "travel/invoicing/PaymentDetails.h"

#include <QGroupBox>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::travel::invoicing::forms {

// The cash and bank details frame that both invoice windows embed: the amount, and in bank mode
// the method, the cheque fields and, for the other methods, the transfer fields. The window
// opens it with the setup PaymentDetails gives and reads vbBankConfirmed after BtnModeSave.
class FrameMode : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameMode(QWidget *window);

    // The window's payment mode (cmMode); without it the mode the frame was last opened for.
    std::function<PaymentMode()> currentMode;
    // The last check passed (set only by BtnModeSave_Click).
    bool vbBankConfirmed = false;

    // Places the frame in the window, dresses it for its mode and shows it; a setup that is not
    // shown leaves the frame alone.
    void open(PaymentMode mode, const FrameSetup &setup);
    // The payment details button of the window: the card dialog (loaded when it is not) for a card
    // payment, the frame dressed for cash or bank.
    void cmdCreditCard_Click(PaymentMode mode, const QString &invoiceNoText,
                             const CardCustomer &customer = {});
    // The bank fields as the receipt takes them.
    BankFrameValues bankValues() const;

    void BtnModeSave_Click();
    void BtnModeCancel_Click();
    void cmbPAYMTH_Click();
    void cmdBankChkDate_Click();
    void cmdNCDate_Click();

    QLabel *lab10 = nullptr; // "lab(10)"
    QLabel *lab11 = nullptr; // "lab(11)"
    QLineEdit *txtModeAmount = nullptr;
    QComboBox *cmbPAYMTH = nullptr;
    QLabel *lblTrns2 = nullptr; // "lblTrns(2)"
    QLineEdit *txtChqNo = nullptr;
    QLabel *Label2_4 = nullptr; // "Label2(4)"
    QLineEdit *dtpChkDate = nullptr;
    QPushButton *cmdBankChkDate = nullptr;
    QLabel *lblTrns3 = nullptr; // "lblTrns(3)"
    QLineEdit *txtDrnBank = nullptr;
    QFrame *fraNotCheque = nullptr;
    QLineEdit *dtpNCDate = nullptr;
    QPushButton *cmdNCDate = nullptr;
    QLineEdit *txtNCRef = nullptr;
    QLineEdit *txtBankUCode = nullptr;
    QLineEdit *txtBank = nullptr;
    QPushButton *cmdBank = nullptr;
    QPushButton *BtnModeSave = nullptr;
    QPushButton *BtnModeCancel = nullptr;

private:
    PaymentMode mode_ = PaymentMode::Credit;
    void calendar(QLineEdit *date, QPushButton *button, const QString &returnKey);
};

} // namespace tarvik::travel::invoicing::forms
