#pragma once

#include "core/forms/GridBinding.h"
#include "core/ui/FormContracts.h"
#include "trading/sales/SalesWindow.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::trading::stock::forms {
class ItemListPanel;
}

namespace tarvik::trading::sales::forms {

// "Sales Details": the widgets over SalesWindow. Controls carry their given names; the pop-ups'
// return rows write into them and the window model takes every change.
class FSales : public QWidget, public core::SalesDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::SalesDocumentWindow)
public:
    explicit FSales(QWidget *parent = nullptr);
    ~FSales() override;

    SalesWindow &window() { return *model_; }

    Q_INVOKABLE void DisplaySalesDetails(const QString &number, int vrType) override;
    Q_INVOKABLE void DisplaySalesReturnDetails(const QString &number, int vrType) override;
    Q_INVOKABLE void DisplayOrderDetails(const QString &number, int vrType) override;
    Q_INVOKABLE void txtSalesBillNo_KeyDown(int KeyCode, int Shift);
    Q_INVOKABLE void SetSalesPosting();
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void CalculateSales();
    Q_INVOKABLE void CalculateTotalAmount();
    Q_INVOKABLE bool ProfitCentreUndo();
    Q_INVOKABLE void ShowLastModified(qint64 tranId);
    Q_INVOKABLE void GrdTrans_EnterCell() { binding_->EnterCell(); }
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding_->LeaveCell(); }
    // The lookup returns' last steps on the item grid and the account entry.
    Q_INVOKABLE void taxPicked();
    Q_INVOKABLE void profitCentrePicked();
    Q_INVOKABLE void accountPicked();
    Q_INVOKABLE void customerPicked();
    // The Print button: the number box's document through the report engine.
    Q_INVOKABLE void BtnPrint_Click();
    // The open saved invoice as the sales receipt preview.
    Q_INVOKABLE void fnPreviewSalesBill();

    QLineEdit *txtVrType = nullptr;
    QLineEdit *txtInvNo = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QPushButton *BtnHDate = nullptr;
    QComboBox *cmMode = nullptr;
    QLineEdit *txtCustUcode = nullptr;
    QLineEdit *txtCust = nullptr;
    QLineEdit *txtCust1 = nullptr;
    QLineEdit *txtCustId = nullptr;
    QPushButton *BtnHCust = nullptr;
    QLineEdit *txtRef = nullptr;
    QComboBox *txtSalesBillNo = nullptr;
    QLabel *lblSalesBill = nullptr;
    QFrame *Picture3 = nullptr;
    QLineEdit *txtRepId = nullptr;
    QLineEdit *txtRepCodeM = nullptr;
    QLineEdit *txtRepNameM = nullptr;
    QPushButton *btnHRep = nullptr;
    QTabWidget *StabGen = nullptr;
    QFrame *fmeGeneral = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QComboBox *cmbUnit = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QTableView *GrdAdd = nullptr;
    QTableView *GrdAdditional = nullptr;
    QLineEdit *txtAccCode = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QPushButton *BtnH2Acc = nullptr;
    QLineEdit *txtNarration = nullptr;
    QLineEdit *txtDebit = nullptr;
    QLineEdit *txtCredit = nullptr;
    QPushButton *cmdAdd = nullptr;
    QFrame *FrameCatagory = nullptr;
    QTableView *GrdCatagory = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *CmdCatagory = nullptr;
    stock::forms::ItemListPanel *fmeItemList = nullptr;
    QFrame *fmeLastPurchase = nullptr;
    QTableView *GrdSal = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnBack = nullptr;
    QPushButton *BtnPrint = nullptr;
    QCheckBox *chkSavePrint = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void push();
    void applyFocus();
    void boxChanged(const QString &name, const QString &text);
    void openLookup(const QString &key);

    std::unique_ptr<SalesWindow> model_;
    core::forms::GridBinding *binding_ = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::trading::sales::forms
