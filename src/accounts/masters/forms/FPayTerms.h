#pragma once

#include "accounts/masters/CodeTables.h"
#include "core/ui/ReferenceDialog.h"
#include "platform/StoredCopy.h"

class QLineEdit;
class QPushButton;

namespace tarvik::accounts::masters::forms {

// "Payment Terms": one term at a time, loaded by its terms code (Enter). A save asks for the
// right "01.15.01.01", replaces the loaded term under its PAYMENTID (so its code can change) or
// adds the next, in one transaction, and clears the window without a message.
class FPayTerms : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FPayTerms(QWidget *parent = nullptr);

    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void SelectDetails(const QString &terms);

    void BtnSave_Click();
    void BtnCancel_Click();

    qint64 loadedPaymentId() const { return paymentId_; }

    QLineEdit *txtTerms = nullptr;
    QLineEdit *txtDescription = nullptr;
    QLineEdit *txtPayPeriod = nullptr;
    QLineEdit *txtDays = nullptr;
    QLineEdit *txtDiscount1 = nullptr;
    QLineEdit *txtDiscount2 = nullptr;
    QLineEdit *txtDiscount3 = nullptr;
    QLineEdit *txtDisPeriod1 = nullptr;
    QLineEdit *txtDisPeriod2 = nullptr;
    QLineEdit *txtDisPeriod3 = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void startOver() override { ClearText(); }
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;

private:
    qint64 paymentId_ = 0;
    platform::StoredCopy copy_; // the loaded term: a change saves only over it unchanged
    bool shown_ = false;
};

} // namespace tarvik::accounts::masters::forms
