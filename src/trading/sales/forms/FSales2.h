#pragma once

#include "core/forms/GridBinding.h"
#include "trading/sales/ManualSalesWindow.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::trading::sales::forms {

// "Manual Sales Details": the widgets over ManualSalesWindow. Controls carry their given names;
// the pop-ups' return rows write into them and the window model takes every change.
class FSales2 : public QWidget {
    Q_OBJECT
public:
    explicit FSales2(QWidget *parent = nullptr);
    ~FSales2() override;

    ManualSalesWindow &window() { return *model_; }

    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void fnCalculate();
    Q_INVOKABLE void CalculateVAT();
    Q_INVOKABLE bool fnSaveSales();
    Q_INVOKABLE bool fnSaveSalesReturn();
    Q_INVOKABLE void DisplaySalesDetails(const QString &InvNo, int VrType);
    Q_INVOKABLE void DisplaySalesReturnsDetails(const QString &InvNo, int VrType);
    Q_INVOKABLE void txtSalesBillNo_KeyDown(int KeyCode, int Shift);
    Q_INVOKABLE void PrintSales(const QString &InvNo);
    Q_INVOKABLE void GrdTrans_EnterCell() { binding_->EnterCell(); }
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding_->LeaveCell(); }
    // The editor placements: each shows the grid's editor over the current cell.
    Q_INVOKABLE void txtPositionAccountName() { binding_->EnterCell(); }
    Q_INVOKABLE void txtPositionOthers() { binding_->EnterCell(); }
    Q_INVOKABLE void txtPositionOthersScroll() { binding_->EnterCell(); }
    // The lookup returns' last steps on the line grid.
    Q_INVOKABLE void accountPicked();
    Q_INVOKABLE void taxPicked();
    Q_INVOKABLE void profitCentrePicked();
    Q_INVOKABLE void BtnPrint_Click();

    QLineEdit *txtVrType = nullptr;
    QLineEdit *txtInvNo = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QPushButton *BtnHDate = nullptr;
    QComboBox *cmMode = nullptr;
    QLineEdit *txtCustUCode = nullptr;
    QLineEdit *txtCust = nullptr;
    QLineEdit *txtCust1 = nullptr;
    QLineEdit *txtCustId = nullptr;
    QPushButton *BtnHCust = nullptr;
    QLineEdit *txtRef = nullptr;
    QLineEdit *TxtProject = nullptr;
    QComboBox *txtSalesBillNo = nullptr;
    QLabel *lblSalesBill = nullptr;
    QFrame *Picture3 = nullptr;
    QLineEdit *txtRepId = nullptr;
    QTabWidget *StabGen = nullptr;
    QFrame *fmeGeneral = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QTableView *GrdAdd = nullptr;
    QTableView *GrdAdditional = nullptr;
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
    void connectControls();
    void push();
    void applyFocus();
    void after() {
        push();
        applyFocus();
    }
    void boxChanged(const QString &name, const QString &text);
    void openLookup(const QString &key);
    bool keyPressed(QObject *watched, QKeyEvent *key);

    std::unique_ptr<ManualSalesWindow> model_;
    core::forms::GridBinding *binding_ = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::trading::sales::forms
