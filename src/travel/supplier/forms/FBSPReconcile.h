#pragma once

#include "travel/supplier/BspBill.h"
#include "travel/supplier/forms/ReconcileForm.h"

namespace tarvik::travel::supplier::forms {

// "BSP Reconcile": the BSP bill keyed in against the ticket register. A period selection (Enter
// in txtDateTo) lists the open lines; a bill number with Enter (or the explorer) loads a stored
// bill; Hold, Save and Delete gather the window into a BspBillInput for BspBill.
class FBSPReconcile : public ReconcileForm {
    Q_OBJECT
public:
    explicit FBSPReconcile(QWidget *parent = nullptr);

    Q_INVOKABLE void SelectCardReconciliation();
    Q_INVOKABLE void txtInvNo_KeyDown(int KeyCode, int Shift);
    void BtnHold_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void btnINVNO_Click();
    // The window as the bill's logic takes it.
    BspBillInput gathered();

    QLineEdit *TxtINVNO = nullptr, *txtIDATE = nullptr, *txtIATANO = nullptr,
              *txtDateFrom = nullptr, *txtDateTo = nullptr;
    QPushButton *btnINVNO = nullptr, *BtnHIDATE = nullptr, *BtnHDateF = nullptr,
                *BtnHDateT = nullptr;
    QPushButton *BtnSave = nullptr, *BtnHold = nullptr, *BtnDelete = nullptr, *BtnCancel = nullptr;

protected:
    bool headerEnter(QWidget *box) override;
    void pickGridDate() override;
    void pickAccount() override;

private:
    void load();
    void showLines(const std::vector<BspLine> &lines, bool stored);
    void periodSelection();
    void afterStore();
    void showOutcome(const BspOutcome &outcome);
    void pickDate(QLineEdit *target);

    // The stamp of the stored bill the window shows (BspBillInput::stamp): as loaded, or as its
    // own last Hold left it; none for a period selection or a number not stored.
    std::optional<qint64> billStamp_;
};

void registerBspReconcileForm();

} // namespace tarvik::travel::supplier::forms
