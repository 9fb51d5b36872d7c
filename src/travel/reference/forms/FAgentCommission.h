#pragma once

#include "core/forms/GridBinding.h"
#include "core/grid/STDGRID.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/ReferenceDialog.h"
#include "travel/reference/CommissionSchemes.h"

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::travel::reference::forms {

// "Staff Commission Setup": one staff user's commission scheme (default percent, payment
// frequency) and its rules in GrdTrans (product, customer, date range, percent; the customer's
// and the product's codes in the two hidden last columns). Picking an agent loads the scheme,
// read-only until Edit; Save rewrites it under its number in one transaction.
class FAgentCommission : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FAgentCommission(QWidget *parent = nullptr);
    ~FAgentCommission() override;

    Q_INVOKABLE void GrdTrans_EnterCell() { binding->EnterCell(); }
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding->LeaveCell(); }
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void ClearText();
    // The editor and its button follow the grid's current cell (the controller places them).
    Q_INVOKABLE void txtPositionAccountName() { binding->gridChanged(); }
    Q_INVOKABLE void txtPositionOthers() { binding->gridChanged(); }
    // Loads the scheme of the agent named in txtUser.
    Q_INVOKABLE void SelectDetails();

    void BtnNew_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    void cmdRep_Click();
    void cmdProduct_Click();
    void cmdCutomer_Click();
    void BtnHDDATE_Click();

    // The scheme shown is stored (loaded or saved): Delete works, Save rewrites it.
    bool isSchemeSaved() const { return cycle_->loaded(); }
    bool resetsOnCancel() const { return resetOnCancel_; }
    std::optional<qint64> acid() const { return acid_; }
    // The window's values as the store takes them.
    CommissionSchemeEntry gathered() const;

    core::STDGRID Gx;
    core::forms::GridBinding *binding = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtUser = nullptr;
    QPushButton *cmdRep = nullptr;
    QLineEdit *txtCommission = nullptr;
    QComboBox *cmbPayment = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *cmdProduct = nullptr, *cmdCutomer = nullptr, *BtnHDDATE = nullptr;
    QPushButton *BtnNew = nullptr, *BtnEdit = nullptr, *BtnSave = nullptr, *BtnDelete = nullptr,
                *BtnCancel = nullptr;

protected:
    void cancelRequested() override { BtnCancel_Click(); }
    void startOver() override { opening(); }
    bool enterPressed(QWidget *focused) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configureGrid();
    void opening();
    void openInputs();
    void showScheme(const CommissionScheme &scheme);

    std::unique_ptr<core::RecordCycle> cycle_;
    std::optional<qint64> acid_;
    bool resetOnCancel_ = false;
    bool formKeys_ = true;
};

// Registers FAgentCommission with the form registry.
void registerAgentCommissionForm();

} // namespace tarvik::travel::reference::forms
