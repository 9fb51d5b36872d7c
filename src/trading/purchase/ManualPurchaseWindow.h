#pragma once

#include "trading/purchase/ManualPurchaseStore.h"
#include "trading/purchase/PurchaseWindow.h"

#include <QString>

namespace tarvik::trading::purchase {

// Line grid columns of the manual window; the account's NACCODE is the hidden last column.
namespace mcol {
inline constexpr int Code = 0, AccountName = 1, Reference = 2, Amount = 3, VatCode = 4, Total = 5,
                     Vat = 6, Narration = 7, ProfitCentre = 8, Account = 9;
inline constexpr int Count = 10;
} // namespace mcol

// The purchase window with the manual options: FPurch2 in modes 56 and 57, the project a plain
// box in mode 56, and its own line grid cleared and totalled by the hooks below.
PurchaseWindowOptions manualPurchaseOptions();

// The manual purchase window without widgets: the purchase window base for the header, supplier,
// modes and Cancel, and on top of it the nominal lines (account, reference, net amount, VAT code,
// narration, profit centre), their totals and VAT rows, the save, the load, the return's invoice
// choice and the delete of manual documents. The widget shows base() after every call.
class ManualPurchaseWindow {
public:
    ManualPurchaseWindow(PurchaseContext context, PurchaseWindowPorts ports);

    PurchaseWindow &base() { return base_; }
    const PurchaseWindow &base() const { return base_; }
    QString text(const QString &control) const { return base_.text(control); }
    // A box changed by the user or a caller; TranID loads the manual document it names.
    void setText(const QString &control, const QString &value);
    QString takeFocus();
    int vrType() const { return base_.vrType(); }

    // Tab 1, "Other Details", is made invisible at every activation.
    bool otherDetailsVisible = false;

    // ---- The form's members ----
    void Form_Activate();
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // To "General Details" and "Footer Details", not one tab back or on.
    void CmdBack_Click();
    void CmdNext_Click();
    void CmdCancel_Click();
    // The question Cancel asks on a blank window, asked of the title bar's X too: Yes to close.
    bool exitConfirmed() const;
    // Every line's rate from its VAT code, Total Amount, the VAT rows and the window totals.
    void fnCalculate();
    void CalculatePurchaseVAT();
    bool CmdSave_Click();
    ManualPurchaseRecord gatherRecord() const;
    void TranID_Change();
    void ShowLastModified(qint64 tranId);
    // TxtINVNO left: warns of a number already saved, opens nothing.
    void TxtINVNO_LostFocus();
    // txtRetBillNo validated: false (the focus kept) when no manual invoice carries the number.
    bool txtRetBillNo_Validate();
    void GrdRet_Take();
    bool CmdDelete_Click();
    void ShowLastPurchases();
    void lineRowClicked(int row);

private:
    void configureLineGrid();
    void focus(const QString &control) { focus_ = control; }
    bool refuse(const PurchaseRefusal &refusal);

    PurchaseWindowPorts ports_;
    PurchaseWindow base_;
    QString focus_;
};

} // namespace tarvik::trading::purchase
