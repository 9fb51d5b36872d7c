#pragma once

#include "reports/engine/ReportGridWindow.h"

class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::books::forms {

// Voucher statistics: every voucher type with the number of its vouchers in the year
// (VoucherStatistics.h), counted once when the window loads. Esc closes.
class FStatists : public engine::ReportGridWindow {
    Q_OBJECT
public:
    explicit FStatists(QWidget *parent = nullptr);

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
