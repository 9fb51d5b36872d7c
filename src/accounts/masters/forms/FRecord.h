#pragma once

#include "accounts/masters/BankAccounts.h"
#include "accounts/masters/PartyStore.h"
#include "platform/StoredCopy.h"

#include <QWidget>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace tarvik::core {
class MonthlyChartView;
}

namespace tarvik::accounts::masters::forms {

class AccountActivityPanel;

// The record window of one customer, supplier or bank account. The kind is read from the main
// window's account-kind panel at every step ("Customer", "Supplier", "Bank"); PartyStore.h and
// BankAccounts.h hold the rules and the saves. It loads the account vnRecordCode when it is made
// with vbEditRecord set (or through LoadRecord), else it is empty for a new account. After a
// save it clears itself for the next new account, except after a change of the open folder's
// customer, whose address it writes into the folder before it closes.
class FRecord : public QWidget {
    Q_OBJECT
public:
    explicit FRecord(QWidget *parent = nullptr);

    // Loads the account `code` (PRTYCODE, or a bank's NACCODE) as an opener does.
    Q_INVOKABLE void LoadRecord(double code);
    Q_INVOKABLE void SelectFirstTab();
    Q_INVOKABLE void fnSelectRecord();
    Q_INVOKABLE void fnSelectBankRecord();
    Q_INVOKABLE void CleareText();
    // "B", "H", "M", "P": shows that phone box (any other kind hides all four).
    Q_INVOKABLE void fuPhones(const QString &kind);
    // "B", "P", "O": shows that mail box.
    Q_INVOKABLE void fuEmails(const QString &kind);
    // "B" the business address set, "P" the postal one; any other kind hides both.
    Q_INVOKABLE void fuAddress(const QString &kind);
    Q_INVOKABLE bool fnAddNewCustomers();
    Q_INVOKABLE bool fnUpdateCustomers();
    Q_INVOKABLE bool fnAddNewBank();
    Q_INVOKABLE bool fnUpdateBank();
    Q_INVOKABLE void FRecordTransactionSummary(double code, int tab);
    Q_INVOKABLE void SelectChart();

    void BtnBack_Click();
    void BtnNext_Click();
    void BtnFinish_Click();
    void BtnCancel_Click();
    void cmdH2Grd_Click(int index);
    void cmdCountry_Click();
    void cmdH2Area_Click();
    void cmdH2Type_Click();
    void cmdAdd_Click();
    void GrdType_DblClick();

    QTabWidget *STab = nullptr;
    // Tab 0
    QGroupBox *FmeRecord = nullptr; // "Account Details"
    QLineEdit *TxtCode = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtAlias = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QLineEdit *txtAccountCode = nullptr;
    QPushButton *cmdH2Grd0 = nullptr; // cmdH2Grd(0), (1) and (3)
    QPushButton *cmdH2Grd1 = nullptr;
    QPushButton *cmdH2Grd3 = nullptr;
    QGroupBox *fmeAddress = nullptr;
    QLabel *lblType = nullptr;
    QComboBox *cmbType = nullptr;
    QLineEdit *txtAddress1 = nullptr, *txtAddress2 = nullptr, *txtAddress3 = nullptr,
              *txtAddress4 = nullptr;
    QLineEdit *txtAddress1P = nullptr, *txtAddress2P = nullptr, *txtAddress3P = nullptr,
              *txtAddress4P = nullptr;
    QLineEdit *txtArea = nullptr;
    QLineEdit *txtAreaCode = nullptr;
    QPushButton *cmdH2Area = nullptr;
    QLineEdit *txtAreaP = nullptr;
    QLineEdit *txtPRTYPOSTALB = nullptr, *txtPRTYPOSTALP = nullptr;
    QPushButton *cmdCountry = nullptr;
    QLineEdit *txtPRTYCOUNTRYB = nullptr, *txtPRTYCOUNTRYP = nullptr;
    QLabel *lblPhone = nullptr;
    QLineEdit *txtPhone = nullptr, *txtPhoneH = nullptr, *txtPhoneM = nullptr, *txtPhoneP = nullptr;
    QPushButton *CmdPhone = nullptr;
    QLabel *lblEmail = nullptr;
    QLineEdit *txtEmail = nullptr, *txtEmailP = nullptr, *txtEmailO = nullptr;
    QPushButton *CmdEmail = nullptr;
    QLineEdit *txtFax = nullptr;
    QLabel *lblDlNos = nullptr;
    QLineEdit *txtDlno1 = nullptr, *txtDlno2 = nullptr;
    QGroupBox *fmeOpening = nullptr;
    QLineEdit *txtDebit = nullptr, *txtCredit = nullptr;
    QGroupBox *fmeAdditional = nullptr;
    QLineEdit *txtITNo = nullptr, *txtVATNo = nullptr;
    // Bank frames
    QGroupBox *FmeBank = nullptr;
    QLineEdit *txtReconcilAccName = nullptr, *txtReconcilAccId = nullptr;
    QLineEdit *txtBNKREPAIDCCODE = nullptr; // its "Tag" property holds the NACCODE
    QLineEdit *txtBankMinBalance = nullptr;
    QGroupBox *FmeBankDetails = nullptr;
    QLineEdit *txtBankAcNo = nullptr, *txtBankSortCode = nullptr, *txtBankSwiftbic = nullptr,
              *txtBankIban = nullptr, *txtBankAccountName = nullptr, *txtBankName = nullptr;
    QLabel *lab15 = nullptr; // lab(15)
    QLabel *lblLDate = nullptr;
    QLabel *labUserName = nullptr;
    // Tab 1: customer terms
    QGroupBox *FrmCustomer = nullptr;
    QComboBox *cmbMode = nullptr;
    QLineEdit *txtDays = nullptr, *txtCreditlimit = nullptr, *txtCurrentDebt = nullptr,
              *txtCCOnly = nullptr, *txtDirectDebit = nullptr, *txtExceeded = nullptr;
    QPushButton *Command1 = nullptr;
    QLineEdit *txtCharge1 = nullptr, *txtCharge2 = nullptr, *txtCharge3 = nullptr;
    QLineEdit *txtCosolidInv = nullptr, *txtRebatInv = nullptr, *txtStatement = nullptr,
              *txtCostCentre = nullptr, *txtPurOrder = nullptr, *txtStartYear = nullptr,
              *txtDiscount = nullptr, *txtIbankHand = nullptr, *txtAtol = nullptr,
              *txtWalkInCust = nullptr;
    // Tab 1: supplier terms
    QGroupBox *FrmSupplier = nullptr;
    QLineEdit *txtATOLNo = nullptr, *txtAgentATOL = nullptr, *txtAgentAcNo = nullptr,
              *txtIATACode = nullptr, *txtCommUBTax = nullptr, *txtCommYQTax = nullptr,
              *txtDinersCode = nullptr, *txtPreferred = nullptr, *txtAcDocument = nullptr;
    QComboBox *txtSelfBilling = nullptr;
    QLineEdit *txtPayGross = nullptr;
    QComboBox *CmbSuppPayment = nullptr;
    QLineEdit *txtFullFare = nullptr, *txtDaysCr = nullptr, *txtDefultNom = nullptr,
              *txtBalanceDueFrom = nullptr, *txtBalanceDueto = nullptr, *txtDefDeposit = nullptr,
              *txtDefultDepositPer = nullptr;
    QTableWidget *GrdType = nullptr;
    QLineEdit *txtType = nullptr, *txtPmCode = nullptr, *txtDefultComm = nullptr;
    QPushButton *cmdH2Type = nullptr;
    QComboBox *CmbCommOn = nullptr;
    QPushButton *cmdAdd = nullptr;
    // Tabs 2 to 4
    AccountActivityPanel *activity = nullptr;
    core::MonthlyChartView *MSChart1 = nullptr;
    QTextEdit *rtbMemo = nullptr;
    // Buttons, each doubled by a caption button
    QPushButton *BtnBack = nullptr, *BtnNext = nullptr, *BtnFinish = nullptr, *BtnCancel = nullptr;
    QPushButton *cmdBack = nullptr, *cmdNext = nullptr, *cmdFinish = nullptr, *cmdCancel = nullptr;

    bool formEmpty() const { return mbFormEmpty; }
    qint64 recordCode() const { return recordCode_; }
    qint64 openingVoucher() const { return mOpeningVrNo; }
    int nextTypeRow() const { return mNextTypeRow; }
    // The party or bank entry the boxes hold.
    PartyEntry partyEntry() const;
    BankEntry bankEntry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildGeneralTab();
    void buildTermsTab();
    void buildOtherTabs();
    void buildButtons();
    void connectHandlers();
    void fnSetUpMode();
    void activationMode();
    void resetForNew();
    void clearTypeGrid();
    void tabChanged(int index);
    void fillFixedGroup();
    // The boxes of an entry's plain texts, each with the field it shows and gathers: the party's
    // (code to VAT number), a customer's and a supplier's terms, a bank account's.
    using TextBoxes = std::vector<std::pair<QLineEdit *, QString *>>;
    TextBoxes partyBoxes(PartyEntry &e) const;
    TextBoxes customerBoxes(CustomerTerms &c) const;
    TextBoxes supplierBoxes(SupplierTerms &s) const;
    TextBoxes bankBoxes(BankEntry &e) const;
    void showParty(const Party &p);
    void showBank(const BankAccount &b);
    void showLastChange(const QDate &date, qint64 uid, const QString &caption);
    void rebuildFolderAddress();
    void tickMenuEntry(const QString &entry, const QString &text);
    void showRefusal(const RecordRefusal &r);
    bool saveFailed(const platform::UserError &e);
    QString panelText() const;
    bool bankMode() const;
    // Whether the user may see a stored account of the form's kind; a refusal has been shown.
    bool mayOpenStoredRecord() const;
    // The key filters: true when the key is refused (handled keys included).
    bool filterKey(QLineEdit *box, const QString &text);

    bool mbFormEmpty = true;
    int mPartyType = 0;
    qint64 mOpeningVrNo = 0;
    int mNextTypeRow = 1;
    qint64 recordCode_ = 0;     // the loaded account, 0 while new
    platform::StoredCopy copy_; // what was loaded of it: a change saves only over the same rows
};

} // namespace tarvik::accounts::masters::forms
