#pragma once

#include "travel/supplier/SupplierBillModel.h"
#include "travel/supplier/SupplierBillStore.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::travel::supplier::forms {

// "Purchase Details": the supplier bill or return over the folder purchase orders. The window
// gathers what the user types into the bill (SupplierBillModel) and shows what the model holds;
// the order search, the totals and the account grid are the model's. Hidden state boxes do the
// work when written: TranFind, txtmVrType (the kind's captions), txtSuppId (the supplier's
// address and order list), txtPOrderTranId (one order of YearIDPO appended).
class FPurchFolder : public QWidget {
    Q_OBJECT
public:
    explicit FPurchFolder(QWidget *parent = nullptr);
    ~FPurchFolder() override;

    SupplierBillModel &model() { return bill; }

    bool ShowProject = false;
    QString YearIDPO;
    void setShowProject(bool show);

    Q_INVOKABLE void CalCulateTotalPurchase();
    Q_INVOKABLE void ClearPurchaseForm();
    Q_INVOKABLE void GrdTrans_LeaveCell();
    Q_INVOKABLE void GrdTrans_EnterCell();
    // The kind's captions and next number (txtmVrType's change).
    Q_INVOKABLE void SetDocumentCaptions();
    // F12 in the item grid: the row's product's last purchases from the supplier.
    Q_INVOKABLE void ShowLastPurchases();
    // The product list's pick (double-click, Enter, BtnFinish).
    Q_INVOKABLE void pickProduct();
    void CmdCancel_Click();
    void cmdAdd_Click();

    QTabWidget *StabGen = nullptr;
    QWidget *fmeGeneral = nullptr;
    QComboBox *cmbType = nullptr, *cmbSearchBy = nullptr, *txtPOrderId = nullptr, *cmMode = nullptr,
              *CmUnit = nullptr;
    QLineEdit *txtSlNo, *txtPID, *txtRef, *DtpDate, *txtSuppUCode, *txtSupp, *DtpBDate, *TxtINVNO,
        *txtInvAmtA, *txtTaxAmt, *txtBalAmt, *txtDISCH, *txtFright, *txtInvAmt, *txtRetBillNo;
    QLineEdit *TranID, *TranFind, *txtmVrType, *txtSuppId, *txtPOrderTranId, *txtPurchId,
        *txtPurchGrpId, *txtPBillNo_Return, *txtFolderNo;
    QLabel *lblName, *lblProject, *lblInvNo, *lblYEARIDPO, *lblRetBillNo;
    QPushButton *btnPID, *BtnHSupp;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QLabel *lblTotal, *lblGQty, *lblGVAT, *lblGGrandTotal, *lblGtCrr, *labConvert;
    // Product list.
    QFrame *fmeItemList = nullptr;
    QLineEdit *TxtSS = nullptr;
    QLabel *lblChr = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *Command3, *BtnFinish, *BtnCancel, *PctRefresh;
    // Last purchases, the same-number picker and the batch frame.
    QFrame *fmeLastPurchase = nullptr, *fmePurBillNoRet = nullptr, *FrameBatch = nullptr;
    QTableWidget *GrdPur = nullptr, *GrdRet = nullptr;
    // Other details.
    QTableView *GrdAdditional = nullptr, *GrdAdd = nullptr;
    QFrame *FmeAccounts = nullptr;
    QLineEdit *txtAccCode, *txtAccountName, *txtAcgrpCode, *txtNarration, *txtDebit, *txtCredit,
        *txtPurchase;
    QPushButton *BtnH2Acc, *cmdAdd, *BtnHAcc;
    QLabel *lblNetVat = nullptr;
    // Footer details.
    QLineEdit *Text1, *txtSuppAd1, *txtSuppAd2, *txtSuppAd3, *txtDesc1, *txtDesc2, *txtDesc3;
    QLabel *lblGtQty, *lblGtFreeQty, *lblGtVAT, *lblGtTotal, *lblNetVatHEad, *labLastM, *labLUName;
    QPushButton *CmdCancel, *CmdSearch, *CmdBack, *CmdNext, *CmdDelete, *CmdSave;

    // Save, Delete and the stored document's load (FPurchFolderSave.cpp).
    Q_INVOKABLE void CmdSave_Click();
    Q_INVOKABLE void CmdDelete_Click();
    // TranID's change: the stored document of that id and the kind in txtmVrType.
    Q_INVOKABLE void TranID_Change();
    // The supplier bill number check, when TxtINVNO loses the focus.
    Q_INVOKABLE void TxtINVNO_LostFocus();
    // A pick in the same-number picker GrdRet.
    Q_INVOKABLE void GrdRet_Pick(int row);
    // The window's boxes and grids as a record.
    SupplierBillRecord gatherBill() const;

    int mEnterAsTab = 1;
    QString mDateTarget;
    int mPriceAnswer = 7;
    qint64 mPickedProduct = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildGeneral();
    void buildOtherDetails(QWidget *page);
    void buildFooter(QWidget *page);
    void configureItemGrid();
    void supplierCodeChanged();
    void supplierChanged();
    void rebuildOrderList();
    void kindChanged();
    void pickEntry();
    void orderTranIdChanged();
    void showHeader();
    void showTotals();
    void refreshProductList();
    void lookupButton();
    void openPickList(const QString &sql, const QString &heading, const QString &key, bool modal);
    void deleteAccountRow();
    void unitChosen();
    BillKind kind() const;
    OrderSearch search() const;
    core::YearContext year() const;

    void connectSaveControls();
    void showStoredBill(const StoredSupplierBill &stored);
    void showRefusal(const SupplierBillRefusal &refusal);

    SupplierBillModel bill;
    core::forms::GridBinding *binding_ = nullptr;
    std::vector<PickEntry> entries_;
    bool loading_ = false;
};

} // namespace tarvik::travel::supplier::forms
