#pragma once

#include "travel/supplier/CommissionClaim.h"
#include "travel/supplier/forms/ReconcileForm.h"

class QGroupBox;

namespace tarvik::travel::supplier::forms {

// "Travel Commission": a commission claim against the commission register. The selection frame
// (FraSelection) takes the period, product range and a stored claim's number; OK shows the claim
// frame (FraRecon, the reconciliation window) with the listed lines. Hold, Save and Delete gather
// the window into a CommissionClaimInput for CommissionClaim.
class FTravelCommission : public ReconcileForm {
    Q_OBJECT
public:
    explicit FTravelCommission(QWidget *parent = nullptr);

    Q_INVOKABLE void SelectCardReconciliation();
    Q_INVOKABLE void SelectINVNO();
    Q_INVOKABLE void txtNetAmt_Validate();
    void cmdSelOK_Click();
    void BtnSelCancel_Click();
    void BtnCancel_Click() override;
    void BtnHold_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void cmdSelINVNO_Click();
    void btnINVNO_Click();
    void cmdPFrom_Click();
    void cmdPTo_Click();
    void cmdTaxNo_Click();
    void cmdCUSTPRTYUCODE_Click();
    CommissionClaimInput gathered();

    bool mClaimLoaded = false;
    QGroupBox *FraSelection = nullptr;
    QWidget *FraRecon = nullptr;
    QLineEdit *txtSelINVNO = nullptr, *txtPFrom = nullptr, *txtPTo = nullptr,
              *txtDateFrom = nullptr, *txtDateTo = nullptr;
    QPushButton *cmdSelINVNO = nullptr, *cmdPFrom = nullptr, *cmdPTo = nullptr,
                *BtnHDateF = nullptr, *BtnHDateT = nullptr, *cmdSelOK = nullptr,
                *BtnSelCancel = nullptr;
    QLineEdit *TxtINVNO = nullptr, *txtIDATE = nullptr, *txtDocNo = nullptr, *txtNetAmt = nullptr,
              *txtTaxNo = nullptr, *txtTaxPer = nullptr, *txtTaxAmt = nullptr, *txtTotal = nullptr,
              *txtCUSTPRTYUCODE = nullptr, *txtCUSTPRTYCODE = nullptr, *TxtBALANCE = nullptr;
    QPushButton *btnINVNO = nullptr, *BtnHIDATE = nullptr, *cmdTaxNo = nullptr,
                *cmdCUSTPRTYUCODE = nullptr;
    QPushButton *BtnSave = nullptr, *BtnHold = nullptr, *BtnDelete = nullptr, *BtnCancel = nullptr;

protected:
    bool headerEnter(QWidget *box) override;

private:
    void load();
    void showSelection(bool on);
    void showLines(const std::vector<CommissionLine> &lines, bool withMarks);
    void afterStore();
    bool showOutcome(const ClaimOutcome &outcome);
    void pickDate(QLineEdit *target, qint64 top);
    void pickList(const QString &sql, const QString &heading, qint64 top, qint64 left,
                  const QString &key);
    void customerCodeTyped();
    qint64 docNo_ = 0;
    // The stamp of the loaded claim (CommissionClaimInput::stamp): as loaded, or as its own last
    // Hold left it.
    qint64 stamp_ = 0;
};

void registerTravelCommissionForm();

} // namespace tarvik::travel::supplier::forms
