/*
 * Sets up a report window with a heading, a grid that receives column titles only, and a bare
 * chart frame under it. The constructor makes the widgets and the model that the other methods
 * reach through members. Layout copies the session's statement caption into the heading label, and
 * activation compares that label's text to decide whether to write the titles.
 */
#include "reports/trading/forms/FMonthLyRpt.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/trading/MonthlyReport.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>

namespace tarvik::reports::trading::forms {

using core::rt;
using core::twipsToPixels;

FMonthLyRpt::FMonthLyRpt(QWidget *parent) : engine::ReportGridWindow(parent) {
    books::forms::nameWindow(this, QStringLiteral("FMonthLyRpt"), QString());
    shp = books::forms::frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead =
        books::forms::headingLabel(this, QStringLiteral("lblRptMainHead"), rt().vsStatementCaption);
    model_ = new engine::ReportGridModel(this);
    GridTrial = addGrid(QStringLiteral("GridTrial"), model_);
    pctGrph = core::namedChild<QFrame>(this, QStringLiteral("pctGrph"));
    pctGrph->setFrameShape(QFrame::Box);
    MSChart = core::namedChild<QFrame>(pctGrph, QStringLiteral("MSChart"));
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(8000));
    previewKeys();
}

QString FMonthLyRpt::heading() const {
    return lblRptMainHead->text();
}

void FMonthLyRpt::Form_Activate() {
    setWindowTitle(heading());
    // The test reads the label, so a changed session caption counts only after layoutControls has
    // copied it. With the flag off or another heading, the grid keeps its content.
    if (rt().vbRefreshOnActivate && heading() == monthlyRepresentativeHeading)
        ShowMonthlyHeadings(rt().vnRepID, rt().vnPMCODE);
}

void FMonthLyRpt::ShowMonthlyHeadings(qint64, qint64) {
    progressClear();
    model_->setGrid(monthlyHeadings());
}

void FMonthLyRpt::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    shp->setGeometry(px(25), px(50), w - px(180), h - px(100));
    // The grid takes about three fifths of the height: 500 pixels give 500 - 200 = 300.
    GridTrial->setGeometry(px(160), px(500), w - px(480), int(h - h / 2.5));
    Image1->setGeometry(px(100), px(100), px(400), px(400));
    lblRptMainHead->setGeometry(GridTrial->x() + px(850), px(120), GridTrial->width(), px(300));
    // Clamped at zero because half of a low grid can be less than the margin. A grid of 300 with a
    // margin of 33 leaves 150 - 33 = 117.
    const int chartHeight = std::max(GridTrial->height() / 2 - px(500), 0);
    pctGrph->setGeometry(GridTrial->x(), GridTrial->y() + GridTrial->height() + px(200),
                         GridTrial->width(), chartHeight);
    // MSChart is a child of pctGrph, so this position counts from the frame's corner, not the
    // window's.
    MSChart->setGeometry(px(10), px(10), std::max(pctGrph->width() - px(20), 0),
                         std::max(chartHeight - px(20), 0));
    // The heading follows the statement caption of the moment.
    lblRptMainHead->setText(rt().vsStatementCaption);
}

} // namespace tarvik::reports::trading::forms
