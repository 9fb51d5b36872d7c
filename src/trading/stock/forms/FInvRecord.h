#pragma once

#include "core/ui/FormContracts.h"
#include "platform/StoredCopy.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvik::core {
class MonthlyChartView;
}

namespace tarvik::trading::stock::forms {

class ProductActivityPanel;
class ProductEntry;

// The product record: one product entered, shown, changed and saved (ProductStore.h holds the
// rules). Opened on a stored product with vbEditProduct set and vnPMCODE its code; otherwise
// blank for a new one. The activity and graph tabs are filled by the product's activity.
class FInvRecord : public QWidget, public core::ProductRecordWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::ProductRecordWindow)
public:
    explicit FInvRecord(QWidget *parent = nullptr);

    // Loads product vnPMCODE.
    Q_INVOKABLE void fnSelectRecord() override;
    // Checks and writes the product; false when refused or when the save failed.
    Q_INVOKABLE bool AddNewProduct();
    Q_INVOKABLE void CleareText();
    Q_INVOKABLE void ClearGrid();
    // The activity and chart of the product, shown on the third and fourth tab.
    Q_INVOKABLE void FRecordTransactionSummary(double product) override;
    Q_INVOKABLE void SelectChartProduct();

    void BtnFinish_Click();
    void BtnCancel_Click();
    void BtnNext_Click();
    void BtnBack_Click();
    void BtnBatch_Click();

    ProductEntry *entry() const { return entry_; }
    ProductActivityPanel *activity() const { return activity_; }

    QTabWidget *STab = nullptr;
    QLineEdit *txtType, *txtDescription, *txtVatable, *txtCCRateCode, *txtDinersCode, *txtAllowCRS,
        *txtCRSCode, *txtAllowRouting, *txtPayConCom, *txtBsp, *txtCommNom, *txtCommNomCode;
    QPushButton *BtnH2Comm = nullptr;
    QLabel *lblLast = nullptr;
    QLabel *labUserName = nullptr;
    QLabel *lblGtCrr = nullptr;
    QPushButton *BtnFinish, *BtnCancel, *BtnNext, *BtnBack;
    QPushButton *Command5, *Command6, *Command7, *Command8;

    QTableWidget *GrM = nullptr;
    QLabel *labCrr = nullptr, *labPre = nullptr, *lblPre = nullptr;
    core::MonthlyChartView *MSChart1 = nullptr;

    bool mNewEntry = true;
    qint64 mSavedCode = 0;
    platform::StoredCopy copy_; // the product as loaded: a change saves only over it unchanged

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString kind() const;
    QWidget *graphPage();
    // The activity or graph tab, when shown, follows the product loaded.
    void refreshShownTab();
    ProductEntry *entry_ = nullptr;
    ProductActivityPanel *activity_ = nullptr;
};

} // namespace tarvik::trading::stock::forms
