#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/ReportGridWindow.h"

class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::books::forms {

// The schedule of one account group (viScheduleGroup): its nominal accounts, or the parties of
// the debtors or creditors control account (Schedules.h), built once when the window loads. It
// starts at the date the schedule register handed over, else at the report period's start.
// F10 opens the selection dialog afresh; the current row is highlighted.
class FSchedule : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FSchedule(QWidget *parent = nullptr);

    // Builds again from the period, range and choices its opener set.
    void buildFromRequest() override;

    void Generate_Schedule();
    void Generate_Schedule_CtrlAc() { Generate_Schedule(); }

    const engine::ReportGrid &grid() const { return model_->grid(); }

    QTableView *Grid1 = nullptr;
    QLabel *lblHeading = nullptr;
    QLabel *LbLDATE = nullptr;
    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void layoutControls() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;

private:
    void highlight(int row, bool on);

    engine::ReportGridModel *model_;
};

} // namespace tarvik::reports::books::forms
