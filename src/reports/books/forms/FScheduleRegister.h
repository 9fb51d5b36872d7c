#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/ReportGridWindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::books::forms {

// "Schedule Register": every account group with lines in the report period (Schedules.h), built
// once when the window loads. A double-click on a group opens its schedule from the year start;
// the report period itself stays as it was.
class FScheduleRegister : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FScheduleRegister(QWidget *parent = nullptr);

    // Builds again from the period, range and choices its opener set.
    void buildFromRequest() override;

    void ScdeduleRegister();
    void GrdSchedule_DblClick();

    const engine::ReportGrid &grid() const { return model_->grid(); }

    QTableView *GrdSchedule = nullptr;
    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QLabel *lblClosingBalance = nullptr;
    QFrame *shp = nullptr;
    QComboBox *cmbCodeIndex = nullptr;
    QComboBox *cmbName = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void layoutControls() override;

private:
    engine::ReportGridModel *model_;
};

} // namespace tarvik::reports::books::forms
