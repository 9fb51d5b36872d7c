/*
 * Declares a dialog that edits settings of the company that is already open, with six groups of
 * inputs on one tab widget. Each group ends in a finish button and a cancel button of its own, and
 * there is one click handler for each finish button, so the groups are handled separately.
 * SelectRecord and SelectSequenceNumber do the filling. The groups share one PreferencesCopy,
 * which links what was read for display with what a handler later works on.
 */
#pragma once

#include "company/CompanyPreferences.h"

#include <QDialog>

// Forward declarations are enough for members that are pointers. PreferencesCopy is held by value,
// so its full definition has to be included.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvik::company::forms {

// "Company Preference": the open company's details, number series, settings row and pictures.
class FCompPreference : public QDialog {
    Q_OBJECT
public:
    // With a parent, Qt deletes the dialog together with that parent; with the default null parent
    // the caller owns it.
    explicit FCompPreference(QWidget *parent = nullptr);

    // Fills the window from the company row and the settings row.
    void SelectRecord();
    // Fills the "Parameters" tab from the open year's row.
    void SelectSequenceNumber();

    void cmdAddFinish_Click();
    void cmdParFinish_Click();
    void Command1_Click();
    void cmdSettings_Click();
    void cmdBank_Click();
    void cmdLogos_Click();

    // The widget pointers start as null and the class declares no destructor: a widget placed in
    // the dialog is deleted by Qt's parent and child tree.
    QTabWidget *STab = nullptr;
    // Company Details
    QLineEdit *txtComName = nullptr, *txtStreet1 = nullptr, *txtStreet2 = nullptr,
              *txtTown = nullptr, *txtCountry = nullptr, *txtPin = nullptr, *txtPhone = nullptr,
              *txtFax = nullptr, *txtEmail = nullptr, *txtWeb = nullptr, *txtVatNo = nullptr,
              *txtRegNo = nullptr, *txtDlNo1 = nullptr, *txtDlNo2 = nullptr;
    QCheckBox *chkDefault = nullptr;
    QPushButton *cmdAddFinish = nullptr, *cmdAddCancel = nullptr;
    // Parameters
    QLineEdit *txtReceiptNo = nullptr, *txtBankReceiptNo = nullptr, *txtPaymentNo = nullptr,
              *txtBankPaymentNo = nullptr, *txtSalesNo = nullptr, *txtSalesOrderNo = nullptr,
              *txtSalesReturnNo = nullptr, *txtPurchaseOrderNo = nullptr;
    // Radio buttons under the same parent exclude each other by default in Qt, so checking one
    // clears the other.
    QRadioButton *optByVal = nullptr, *optByRate = nullptr;
    QPushButton *cmdParFinish = nullptr, *cmdParCancel = nullptr;
    // Optional Settings (BSP and print)
    QCheckBox *chkAutoCoding = nullptr, *chkTicketReg = nullptr, *chkInvAirTax = nullptr,
              *chkPrintToFile = nullptr, *chkIgnoreVrNo = nullptr;
    QComboBox *cmbBillFormat = nullptr;
    QLineEdit *txtPartyName = nullptr, *txtPartyCode = nullptr, *txtAccountName = nullptr,
              *txtAccountCode = nullptr, *TxtBSPIncomeAC = nullptr;
    QPushButton *cmdH2Cust = nullptr, *CmdH3Account = nullptr, *CmdHBSPIncomeAC = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    // Optional Settings (currency and accounts)
    QCheckBox *chkMultiCurrency = nullptr, *chkProfitCentre = nullptr;
    QLineEdit *txtCOMCID = nullptr, *txtGRNI = nullptr, *txtNetvat = nullptr;
    QPushButton *cmdCOMCID = nullptr, *cmdGRNI = nullptr, *cmdNetvat = nullptr;
    QPushButton *cmdSettings = nullptr, *cmdCancel = nullptr;
    // Bank
    QLineEdit *txtOurBank = nullptr;
    QCheckBox *chkPrintOnInvoice = nullptr;
    QPushButton *cmdOurBank = nullptr, *cmdBank = nullptr, *cmdBankCancel = nullptr;
    // Logos
    QPushButton *cmdComLogo = nullptr, *cmdFooter = nullptr, *cmdProtected = nullptr,
                *cmdIATA = nullptr;
    QPushButton *cmdLogos = nullptr, *cmdLogoCancel = nullptr;

protected:
    // QDialog itself uses Escape to reject and Enter to press the default button, so keys that are
    // not passed on to it lose that behaviour.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void lookup(QPushButton *button, const QString &sql, const QString &heading,
                const QString &key);
    void choosePicture(QPushButton *button, const QString &caption);
    void showError(const QString &text);

    // A member rather than a local, so that what was read while filling the window is still there
    // when a finish handler runs.
    PreferencesCopy copy_; // what each tab shows, read before it
};

} // namespace tarvik::company::forms
