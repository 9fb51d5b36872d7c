#pragma once

#include "reports/engine/ReportGridWindow.h"

class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::trading::forms {

// The monthly report window: a grid with a column per month of the financial year and a chart
// area below it. Its heading follows vsStatementCaption; under "Representative Performance
// [Monthly.]" each activation with vbRefreshOnActivate writes the column titles afresh. It shows
// no figures and its chart stays empty; only the form-by-name table reaches it.
class FMonthLyRpt : public engine::ReportGridWindow {
    Q_OBJECT
public:
    explicit FMonthLyRpt(QWidget *parent = nullptr);

    void Form_Activate();
    QString heading() const;
    const engine::ReportGrid &grid() const { return model_->grid(); }

    QTableView *GridTrial = nullptr;
    QFrame *pctGrph = nullptr;
    QFrame *MSChart = nullptr; // the chart's empty placeholder
    QLabel *lblRptMainHead = nullptr;
    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void activated() override { Form_Activate(); }
    void layoutControls() override;

private:
    // The representative and the product are handed on as the window always has; no figures
    // are read for them.
    void ShowMonthlyHeadings(qint64 representative, qint64 product);

    engine::ReportGridModel *model_ = nullptr;
};

} // namespace tarvik::reports::trading::forms
