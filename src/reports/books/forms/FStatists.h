#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/ReportGridWindow.h"

class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::books::forms {

// Voucher statistics: every voucher type with the number of its vouchers in the year
// (VoucherStatistics.h), counted once when the window loads. Esc closes.
class FStatists : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FStatists(QWidget *parent = nullptr);

    // Builds again from the period, range and choices its opener set.
    void buildFromRequest() override;

    void SelectVoucherType();

    const engine::ReportGrid &grid() const { return model_->grid(); }

    QLabel *lblRptMainHead = nullptr;
    QTableView *GridStati = nullptr;
    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void layoutControls() override;

private:
    engine::ReportGridModel *model_;
};

} // namespace tarvik::reports::books::forms
