#pragma once

#include "core/ui/ReferenceDialog.h"
#include "platform/StoredCopy.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvik::travel::reference::forms {

// "Insurance": the insurance product of a supplier and type. Whenever the hidden supplier code
// changes while a type is present, the product is loaded (or its boxes emptied for a new one);
// Save replaces the supplier's product of that type.
class FInsurance : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FInsurance(QWidget *parent = nullptr);

    // Loads the product of a type and supplier code.
    Q_INVOKABLE void SelectDetails(const QString &type, const QString &supplierCode);
    // Empties every box; no product shown.
    Q_INVOKABLE void ClearText();

    void BtnHSupp_Click();
    void BtnSave_Click();
    void BtnCancel_Click();

    bool recordShown() const { return shown_; }

    QLineEdit *txtType = nullptr;
    QLineEdit *txtSupUcode = nullptr;
    QLineEdit *txtSup = nullptr;
    QLineEdit *txtSuppId = nullptr; // hidden: the supplier's party code
    QPushButton *BtnHSupp = nullptr;
    QLineEdit *txtDesc = nullptr;
    QLineEdit *txtVAT = nullptr;
    QLineEdit *txtComm = nullptr;
    QPlainTextEdit *txtCond = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void startOver() override;
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;

private:
    void txtSuppId_Change();
    void txtSupUcode_Change();
    // Empties the four boxes of the product.
    void clearProduct();

    bool shown_ = false;
    platform::StoredCopy copy_; // the loaded rows: a change saves only over them unchanged
    bool filling_ = false;      // the window writes the supplier code itself
};

void registerInsuranceForm();

} // namespace tarvik::travel::reference::forms
