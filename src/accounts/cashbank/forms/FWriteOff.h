#pragma once

#include "accounts/cashbank/forms/WriteOffWindow.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tarvik::accounts::cashbank::forms {

// The two write-off windows over WriteOffWindow: FWriteOff for customers and FWriteOffSupp for
// suppliers. The supplier window has the same inputs; its Simulate and Update stay disabled and
// its pick buttons open nothing.
class WriteOffForm : public QWidget {
    Q_OBJECT
public:
    WriteOffWindow &window() { return model_; }

    void cmdSimulate_Click();
    void cmdUpdate_Click();
    void cmdExit_Click();
    void BtnCust_Click(bool from);
    void CmdH3Account_Click();
    void BtnHCStmtAged_Click();

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtUcodeFrom = nullptr; // txtUCodeFrom in the supplier window
    QLineEdit *txtNameFrom = nullptr;
    QLineEdit *txtUCodeTo = nullptr;
    QLineEdit *txtNameTo = nullptr;
    QLabel *lblSuppNameFrom = nullptr; // supplier window only
    QLabel *lblSuppNameTo = nullptr;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtAmountTo = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *txtGLCode = nullptr;
    QProgressBar *prbStatus = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *BtnCust1 = nullptr;
    QPushButton *BtnCust2 = nullptr;
    QPushButton *BtnHCStmtAged = nullptr;
    QPushButton *CmdH3Account = nullptr;
    QPushButton *cmdSimulate = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    WriteOffForm(WriteOffWindow::Kind kind, const QString &name, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pull();
    void push();
    void apply(const QString &focus);
    void pick(const WriteOffWindow::PickList &list, qint64 top, qint64 left);

    WriteOffWindow model_;
    int pushing_ = 0;
};

class FWriteOff : public WriteOffForm {
    Q_OBJECT
public:
    explicit FWriteOff(QWidget *parent = nullptr);
};

class FWriteOffSupp : public WriteOffForm {
    Q_OBJECT
public:
    explicit FWriteOffSupp(QWidget *parent = nullptr);
};

} // namespace tarvik::accounts::cashbank::forms
