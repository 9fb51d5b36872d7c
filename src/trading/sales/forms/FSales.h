#pragma once

#include "core/ui/FormContracts.h"
#include "trading/sales/SalesWindow.h"
#include "trading/sales/forms/SalesForm.h"

#include <memory>

class QFrame;
class QTabWidget;

namespace tarvik::trading::stock::forms {
class ItemListPanel;
}

namespace tarvik::trading::sales::forms {

// "Sales Details": the widgets over SalesWindow. Controls carry their given names; the pop-ups'
// return rows write into them and the window model takes every change.
class FSales : public SalesBillForm<SalesWindow>, public core::SalesDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::SalesDocumentWindow)
public:
    explicit FSales(QWidget *parent = nullptr);
    ~FSales() override;

    Q_INVOKABLE void DisplaySalesDetails(const QString &number, int vrType) override;
    Q_INVOKABLE void DisplaySalesReturnDetails(const QString &number, int vrType) override;
    Q_INVOKABLE void DisplayOrderDetails(const QString &number, int vrType) override;
    Q_INVOKABLE void txtSalesBillNo_KeyDown(int KeyCode, int Shift) override;
    Q_INVOKABLE void SetSalesPosting();
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void CalculateSales();
    Q_INVOKABLE void CalculateTotalAmount();
    Q_INVOKABLE bool ProfitCentreUndo();
    Q_INVOKABLE void ShowLastModified(qint64 tranId);
    // The lookup returns' last steps on the item grid and the account entry.
    Q_INVOKABLE void taxPicked();
    Q_INVOKABLE void profitCentrePicked();
    Q_INVOKABLE void accountPicked();
    Q_INVOKABLE void customerPicked();
    // The Print button: the number box's document through the report engine.
    Q_INVOKABLE void BtnPrint_Click();
    // The open saved invoice as the sales receipt preview.
    Q_INVOKABLE void fnPreviewSalesBill();

    QLineEdit *txtCustUcode = nullptr;
    QLineEdit *txtRepCodeM = nullptr;
    QLineEdit *txtRepNameM = nullptr;
    QPushButton *btnHRep = nullptr;
    QComboBox *cmbUnit = nullptr;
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    void showModel() override;

private:
    void build();
    void connectControls();
};

} // namespace tarvik::trading::sales::forms
