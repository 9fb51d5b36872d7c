#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tarvik::reports::books::forms {

class LaterFigures;

// The receipts and payments, nominal journal or journal report of the report period, as
// viDayBookKind says (ReceiptsAndPayments.h), built once when the window loads; showing it again
// changes nothing. The record count, empty until then, comes once the first rows are on screen.
// F5 writes this session's RecPay rows and previews ReceiptsAndPayments.rpt; a
// double-click opens the row's receipt, payment or journal. Esc closes.
class FRecPay : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FRecPay(QWidget *parent = nullptr);

    // Builds again from the period, range and choices its opener set.
    void buildFromRequest() override;

    void ReceiptsAndPayments();
    void GrdRecPay_DblClick();
    void cmdRefresh_Click() { ReceiptsAndPayments(); }
    void cmdCancel_Click() { close(); }
    // F5.
    void PrintReport();

    // The rows the grid shows: the blocks read so far, or the headings alone after a refusal.
    const engine::ReportTable &grid() const;

    QTableView *GrdRecPay = nullptr;
    QLabel *LblHeading = nullptr;
    QCheckBox *chkReceipt = nullptr;
    QCheckBox *chkPayments = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QLabel *lblRecord = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdPrint = nullptr;
    QLabel *LblTitle = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void layoutControls() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;

private:
    engine::ReportGridModel *model_;
    engine::PagedReportModel *paged_;
    LaterFigures *later_;
};

} // namespace tarvik::reports::books::forms
