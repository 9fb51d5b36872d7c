#pragma once

#include "accounts/masters/NominalAccounts.h"
#include "platform/StoredCopy.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvik::core {
class MonthlyChartView;
}

namespace tarvik::accounts::masters::forms {

class AccountActivityPanel;

// "Nominal Record": one nominal account with its opening balance (NominalAccounts.h holds the
// rules), its activity and its monthly chart. It loads the account vnRecordCode when it is made
// with vbEditRecord set (or through LoadRecord), else it is empty for a new account. The system's
// accounts open with Finish disabled, Alt+F included; the cash account keeps its opening balance
// edit.
class FNomRecord : public QWidget {
    Q_OBJECT
public:
    explicit FNomRecord(QWidget *parent = nullptr);

    // Loads the account `code` for editing, as an opener does through vnRecordCode.
    Q_INVOKABLE void LoadRecord(double code);
    Q_INVOKABLE void SelectFirstTab();
    // Empties the account boxes and proposes the next automatic code.
    Q_INVOKABLE void CleareText();
    Q_INVOKABLE bool fnAddNewNominal();
    Q_INVOKABLE bool fnUpdateNominal();
    Q_INVOKABLE void NominalTransactionSummary(double code, int tab);
    Q_INVOKABLE void SelectChart();
    void cmdFinish_Click();
    void cmdCancel_Click();
    void cmdH2Grd_Click();
    void BtnBack_Click();
    void BtnNext_Click();

    QTabWidget *SNominalRecord = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QPushButton *cmdH2Grd = nullptr;
    QLineEdit *txtAccountCode = nullptr;
    QLineEdit *TxtCode = nullptr;
    QLineEdit *txtName = nullptr;
    QRadioButton *OptBalSheet = nullptr;
    QRadioButton *OptPl = nullptr;
    QRadioButton *OptBlYes = nullptr;
    QRadioButton *OptBlNo = nullptr;
    QLineEdit *txtCurrency = nullptr;
    QLineEdit *txtDebit = nullptr;
    QLineEdit *txtCredit = nullptr;
    QLabel *lab15 = nullptr; // lab(15)
    QLabel *lblLDate = nullptr;
    QLabel *labUserName = nullptr;
    QPushButton *BtnBack = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *cmdFinish = nullptr;
    QPushButton *cmdCancel = nullptr;
    AccountActivityPanel *activity = nullptr;
    core::MonthlyChartView *MSChart1 = nullptr;

    bool formEmpty() const { return mbFormEmpty; }
    bool controlAccount() const { return mbControlAccount; }
    qint64 recordCode() const { return recordCode_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadAccount();
    void clearForNew();
    void tabChanged(int index);
    void proposeCode();
    NominalEntry entry() const;
    bool editing() const;
    QString panelText() const;
    // The key filters of the code and amount boxes: true when the key is refused.
    bool refusesKey(QLineEdit *box, const QString &text) const;

    bool mbFormEmpty = true;
    bool mbControlAccount = false;
    qint64 recordCode_ = 0;     // the loaded account's NACCODE, 0 while new
    platform::StoredCopy copy_; // what was loaded of it: a change saves only over the same rows
};

} // namespace tarvik::accounts::masters::forms
