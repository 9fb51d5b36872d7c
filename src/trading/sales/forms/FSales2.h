#pragma once

#include "trading/sales/ManualSalesWindow.h"
#include "trading/sales/forms/SalesForm.h"

#include <memory>

class QFrame;
class QTabWidget;

namespace tarvik::trading::sales::forms {

// "Manual Sales Details": the widgets over ManualSalesWindow. Controls carry their given names;
// the pop-ups' return rows write into them and the window model takes every change.
class FSales2 : public SalesBillForm<ManualSalesWindow> {
    Q_OBJECT
public:
    explicit FSales2(QWidget *parent = nullptr);
    ~FSales2() override;

    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void fnCalculate();
    Q_INVOKABLE void CalculateVAT();
    Q_INVOKABLE bool fnSaveSales();
    Q_INVOKABLE bool fnSaveSalesReturn();
    Q_INVOKABLE void DisplaySalesDetails(const QString &InvNo, int VrType);
    Q_INVOKABLE void DisplaySalesReturnsDetails(const QString &InvNo, int VrType);
    Q_INVOKABLE void txtSalesBillNo_KeyDown(int KeyCode, int Shift);
    Q_INVOKABLE void PrintSales(const QString &InvNo);
    // The editor placements: each shows the grid's editor over the current cell.
    Q_INVOKABLE void txtPositionAccountName() { binding_->EnterCell(); }
    Q_INVOKABLE void txtPositionOthers() { binding_->EnterCell(); }
    Q_INVOKABLE void txtPositionOthersScroll() { binding_->EnterCell(); }
    // The lookup returns' last steps on the line grid.
    Q_INVOKABLE void accountPicked();
    Q_INVOKABLE void taxPicked();
    Q_INVOKABLE void profitCentrePicked();
    Q_INVOKABLE void BtnPrint_Click();

    QLineEdit *txtCustUCode = nullptr;
    QLineEdit *TxtProject = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    void showModel() override;

private:
    void build();
    void connectControls();
    void openLookup(const QString &key);
    bool keyPressed(QObject *watched, QKeyEvent *key);
};

} // namespace tarvik::trading::sales::forms
