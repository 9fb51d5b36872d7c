#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::reports::books::forms {

// The ledger and schedule selection dialog: the first and last account, party or group of the
// range (from the account pick list), the period and the opening choice, in the mode of
// vsLedgerMode. OK (LedgerSelection.h) shows the ledger for the chosen period or the schedule
// register; Cancel and Esc unload the dialog.
class FSubLedger : public QWidget {
    Q_OBJECT
public:
    explicit FSubLedger(QWidget *parent = nullptr);

    // Empties the two names, sets the captions of the mode and selects "YES".
    Q_INVOKABLE void ClearSubLedger();
    void cmdH2Ledger_Click(int index);
    void BtnHDatefrom_Click();
    void BtnHDateto_Click();
    void cmdLedger_Click();
    void CancelLedger_Click();

    QFrame *frmLedger = nullptr;
    QLabel *lblCaption = nullptr;
    QLabel *lblLHead = nullptr;
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtToLedger = nullptr;
    QPushButton *cmdH2Ledger[2] = {nullptr, nullptr};
    QLineEdit *txtDateFrom = nullptr;
    QLineEdit *txtDateTo = nullptr;
    QPushButton *BtnHDatefrom = nullptr;
    QPushButton *BtnHDateto = nullptr;
    QComboBox *cmbBalance = nullptr;
    QPushButton *cmdLedger = nullptr;
    QPushButton *CancelLedger = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void unload();
};

} // namespace tarvik::reports::books::forms
