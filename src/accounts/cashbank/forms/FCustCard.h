#pragma once

#include "accounts/cashbank/ClassCredit.h"
#include "lookup/LookupQuery.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::accounts::cashbank::forms {

// "Customer Card Details" / "Supplier Card Details": the card payment of the document being
// entered. Its OK checks the entry (catalogue messages 86 to 90) and makes it the store's one
// pending entry, bound to these fields (ClassCredit.h); so the dialog outlives its use: while
// FrmI is 1, closing it only hides it. It unbinds the store when it really goes.
class FCustCard : public QDialog, public CardEntryDialog {
    Q_OBJECT
public:
    explicit FCustCard(QWidget *parent = nullptr);
    ~FCustCard() override;

    // 1 from the load on: closing hides instead of unloading.
    int FrmI = 1;
    // With FrmI 1 cancels the unload and hides the dialog.
    Q_INVOKABLE void Form_Unload(int &Cancel);

    void BtnSave_Click();
    void BtnCancel_Click();
    void BtnH2CreditNo_Click();
    void BtnH2PrtyCode_Click();
    void BtnH2CardId_Click();
    void BtnHDate_Click();

    // CardEntryDialog
    QString fieldText(const QString &control) const override;
    void setFieldText(const QString &control, const QString &text) override;
    void showModal() override;

    QTabWidget *SSTab1 = nullptr;
    QLabel *lab39 = nullptr; // the party label
    QLineEdit *txtCardName = nullptr;
    QLineEdit *txtCardNo = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *txtCustomer = nullptr;
    QLineEdit *txtPRTYCODE = nullptr;
    QLineEdit *txtCardType = nullptr;
    QLineEdit *txtCardId = nullptr;
    QLineEdit *txtPosting = nullptr;
    QLineEdit *txtCardNumber = nullptr;
    QComboBox *cmbMonth = nullptr;
    QComboBox *cmbYear = nullptr;
    QLineEdit *txtValidFrom = nullptr;
    QComboBox *cmbMonth1 = nullptr;
    QComboBox *cmbYear1 = nullptr;
    QLineEdit *txtValidTo = nullptr;
    QLineEdit *txtSecurityCode = nullptr;
    QLineEdit *txtIssueNo = nullptr;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtCommission = nullptr;
    QLineEdit *txtTotal = nullptr;
    QLineEdit *txtAuthCode = nullptr;
    QLineEdit *txtInvoiceNo = nullptr;
    QLineEdit *txtInvoiceType = nullptr;
    QLineEdit *txtVrType = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnH2CreditNo = nullptr;
    QPushButton *BtnH2PrtyCode = nullptr;
    QPushButton *BtnH2CardId = nullptr;
    QPushButton *BtnHDate = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void amountChanged();
    void commissionChanged();
    void vrTypeChanged();
    void dateLeft();
    void pick(const lookup::LookupQuery &query, const char *heading, const char *key);
    QString tag() const;
};

} // namespace tarvik::accounts::cashbank::forms
