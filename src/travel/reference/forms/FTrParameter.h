#pragma once

#include "core/forms/GridBinding.h"
#include "core/grid/STDGRID.h"
#include "core/ui/ReferenceDialog.h"
#include "travel/reference/TravelParameters.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::travel::reference::forms {

// "Travel Parameter": the reservation-system user map (GrdTrans), the travel keys of the
// settings row and the invoice print conditions (grdInvoice) on the tabs of SSTabUser (tab 0
// is hidden). The window opens in view state; Edit opens the inputs, Save writes the three in
// one transaction and returns to view state.
class FTrParameter : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FTrParameter(QWidget *parent = nullptr);
    ~FTrParameter() override;

    Q_INVOKABLE void GrdTrans_EnterCell() { transBinding->EnterCell(); }
    Q_INVOKABLE void GrdTrans_LeaveCell() { transBinding->LeaveCell(); }
    Q_INVOKABLE void grdInvoice_EnterCell() { invoiceBinding->EnterCell(); }
    Q_INVOKABLE void grdInvoice_LeaveCell() { invoiceBinding->LeaveCell(); }
    // The editors follow the grids' current cells (the controllers place them).
    Q_INVOKABLE void cmbPosition() { transBinding->gridChanged(); }
    Q_INVOKABLE void txtPositionAccountName() { placeEditors(); }
    Q_INVOKABLE void txtPositionOthers() { placeEditors(); }
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void SelectGDSUser();

    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnCancel_Click();
    void cmdUser_Click();
    void cmdInvoice_Click();
    void cmdAGTCOMNACODE_Click();

    // In edit state (the grid editor enabled).
    bool isEditing() const;
    // The window's values as the store takes them.
    TravelParameters gathered() const;

    // The directory picker (root, caption, top, left); tests put their own in. The default
    // shows FDirList, which writes its choice into txtInvoice and the grid itself.
    std::function<void(const QString &, const QString &, qint64, qint64)> chooseDirectory;

    core::STDGRID Gx; // GrdTrans
    core::STDGRID Gi; // grdInvoice
    core::forms::GridBinding *transBinding = nullptr;
    core::forms::GridBinding *invoiceBinding = nullptr;
    QTabWidget *SSTabUser = nullptr;
    QLineEdit *txtHID = nullptr;
    QPushButton *BtnHID = nullptr;
    QTableView *GrdTrans = nullptr;
    QComboBox *CmbGDS = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *cmdUser = nullptr;
    QLineEdit *txtIATANo = nullptr;
    QCheckBox *chkShowBAREA = nullptr;
    QCheckBox *chkShowAgentCommissiononInvoice = nullptr;
    QCheckBox *chkShowPASSONINV = nullptr;
    QLineEdit *txtAGTCOMNACODE = nullptr;
    QPushButton *cmdAGTCOMNACODE = nullptr;
    QCheckBox *chkEnableTOVU = nullptr;
    QTableView *grdInvoice = nullptr;
    QLineEdit *txtInvoice = nullptr;
    QPushButton *cmdInvoice = nullptr;
    QComboBox *cmbInvoice = nullptr;
    QPushButton *BtnNew = nullptr, *BtnEdit = nullptr, *BtnSave = nullptr, *BtnCancel = nullptr;

protected:
    void cancelRequested() override { BtnCancel_Click(); }
    void startOver() override { opening(); }
    // Enter in a grid or its editors belongs to the grid.
    bool enterPressed(QWidget *focused) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configureTransGrid();
    void configureInvoiceGrid();
    void opening();
    void loadKeys(const TravelKeys &keys);
    void tabChanged(int index);
    void placeEditors();
    // After a pick the editor takes Enter, which writes the cell and moves on.
    void enterAfterPick(QLineEdit *editor);

    platform::StoredCopy copy_; // the parameters as loaded
};

// Registers FTrParameter and FDirList with the form registry.
void registerTravelParameterForms();

} // namespace tarvik::travel::reference::forms
