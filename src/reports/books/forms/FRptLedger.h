#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace tarvik::reports::books::forms {

// The general, customer or supplier ledger of the range and period the selection dialog set
// (Ledgers.h), built when the window loads and again at every showing by name. A double-click on a
// voucher row opens its voucher; Preview writes this session's Ledger rows, shows CrptLedger.rpt
// and closes the window.
class FRptLedger : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FRptLedger(QWidget *parent = nullptr);

    // Builds again from the period, range and choices its opener set.
    void buildFromRequest() override;

    void LoadLedger();
    void GridTrial_DblClick();
    void cmdReport_Click();

    // The texts of the rows the grid has read so far.
    engine::ReportGrid grid() const;

    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QTableView *GridTrial = nullptr;
    QPushButton *cmdReport = nullptr;
    QComboBox *cmbCodeIndex = nullptr;
    QComboBox *cmbName = nullptr;
    QLabel *lblClosingBalance = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *shp = nullptr;

protected:
    void layoutControls() override;

private:
    engine::PagedReportModel *model_;
};

} // namespace tarvik::reports::books::forms
