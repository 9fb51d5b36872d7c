#pragma once

#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"
#include "reports/trading/InventorySelection.h"
#include "reports/trading/SalesCategoryReport.h"

class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::trading::forms {

// "Sales Category Wise Details": the sales invoices of the centre's category panel with their
// lines under their category headings (SalesCategoryReport.h). Each hand-over rebuilds the grid;
// activation only rewrites the period line. A double-click on an invoice row opens the invoice
// in the sales window; other rows open nothing.
class FRptCataGory : public engine::ReportGridWindow, public InventoryReportWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::reports::trading::InventoryReportWindow)
public:
    explicit FRptCataGory(QWidget *parent = nullptr);

    // The centre's OK: the report of its customer, bill and period.
    void setInventorySelection(const InventorySelection &selection) override;
    void SalesCatagoryReport(const SalesCategoryCriteria &criteria);

    void Form_Activate();
    void GridTrial_DblClick(int row);
    // Every row of the report, read again from the start (tests).
    const engine::ReportGrid &grid() const;

    QTableView *GridTrial = nullptr;
    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void activated() override { Form_Activate(); }
    void layoutControls() override;

private:
    engine::PagedReportModel *model_ = nullptr;
    std::shared_ptr<engine::ReportRowSource> rows_;
    mutable engine::ReportGrid whole_;
};

} // namespace tarvik::reports::trading::forms
