#pragma once

#include "core/grid/STDGRID.h"
#include "travel/supplier/CardSettlement.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::travel::supplier::forms {

// "Credit Card Reconciliation": the open card payments of a terminal and period (Enter in
// txtDateTo), ticked in the Confirm column, banked by Save as one bank receipt.
class FCreditRecon : public QWidget {
    Q_OBJECT
public:
    explicit FCreditRecon(QWidget *parent = nullptr);
    ~FCreditRecon() override;

    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void SelectCardReconciliation();
    void BtnSave_Click();
    void BtnH2CardId_Click();
    void BtnH2Bank_Click();
    // The Confirm box over a line's cell (a click on column 4).
    void confirmClicked(int row);
    // The shown payments with their Confirm marks, as the settlement takes them.
    std::vector<CardPayment> confirmedLines() const;

    core::STDGRID Grid;
    QLineEdit *txtPDQ = nullptr, *txtCardNo = nullptr, *txtDateFrom = nullptr, *txtDateTo = nullptr,
              *txtBankName = nullptr, *txtBankCode = nullptr, *txtDate = nullptr,
              *txtAmount = nullptr;
    QPushButton *BtnH2CardId = nullptr, *BtnHDateF = nullptr, *BtnHDateT = nullptr,
                *BtnH2Bank = nullptr, *BtnHDate = nullptr, *BtnSave = nullptr, *BtnCancel = nullptr;
    QTableView *GrdCard = nullptr;
    QCheckBox *chkGrid = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pickDate(QLineEdit *target);
    std::vector<CardPayment> shown_; // the listed payments, by grid row from 1
    core::forms::GridBinding *binding_ = nullptr;
};

void registerCreditReconForm();

} // namespace tarvik::travel::supplier::forms
