/*
 * Shows the profit and loss month by month in a condensed or a detailed view and hands the grid on
 * screen to a report preview. Both views go through buildView, which fills the grid and the print
 * row count together. While it runs, ready_ is false and holds back the view switch and the
 * preview. The preview first writes the session's rows, then sets up the shared report control,
 * starts it and leaves the window through escape.
 */
#include "reports/final/forms/FPandLVertical.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Errors.h"
#include "reports/engine/ReportControl.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tarvik::reports::final::forms {

using core::rt;
using core::twipsToPixels;

FPandLVertical::FPandLVertical(QWidget *parent)
    : StatementWindow(QStringLiteral("FPandLVertical"),
                      QStringLiteral("Month Wise P&L Analysis Statement"), ProfitLossPercents,
                      parent) {
    grid_->setGrid(emptyMonthWiseGrid());
    lblRptMainHead->setText(QStringLiteral("Month Wise P&L Analysis Statement"));
    Label1Tot = core::namedChild<QLabel>(this, "Label1Tot", "Total");
    Label2Tot = core::namedChild<QLabel>(this, "Label2Tot", "Total");
    cmdReport = core::namedChild<QPushButton>(this, "cmdReport", "&Preview");
    connect(cmdReport, &QPushButton::clicked, this, [this] { cmdReport_Click(); });
    // The Print button lies outside the window and does nothing.
    cmdPrint->hide();
    resize(twipsToPixels(10725), twipsToPixels(7000));
    previewKeys();
}

// The view is recorded before it is built, so a later rebuild repeats the one last chosen.
void FPandLVertical::PandLVerticalSummary() {
    setCondensed(true);
    buildView(true);
}

void FPandLVertical::PandLVerticalDetails() {
    setCondensed(false);
    buildView(false);
}

void FPandLVertical::rebuild() {
    buildView(condensed());
}

bool FPandLVertical::previewKey(QObject *watched, QKeyEvent *event) {
    // The view switch waits for a running build.
    if (!ready_ && event->key() == Qt::Key_F1)
        return true;
    return StatementWindow::previewKey(watched, event);
}

void FPandLVertical::buildView(bool condensed) {
    ready_ = false;
    const core::YearContext year = core::YearContext::fromRunTime();
    // The second grid, meant for totals, is left alone here.
    build([&](engine::ReportGrid &grid, engine::ReportGrid &) {
        MonthWiseBuild b = condensed ? BuildMonthWiseSummary(rt().voConData, year, progressStep)
                                     : BuildMonthWiseDetails(rt().voConData, year, progressStep);
        // Belongs to the grid of the same build: the print needs both, so they are set side by
        // side.
        printRows_ = b.printRows;
        grid = std::move(b.grid);
    });
    GridTrial->setCurrentIndex(grid_->index(1, 0));
    ready_ = true;
}

void FPandLVertical::cmdReport_Click() {
    if (!ready_)
        return;
    const auto &s = rt();
    // Off while the rows are written, so a second click cannot start another write; both ways out
    // turn it on again.
    cmdReport->setEnabled(false);
    try {
        WriteMonthWisePrint(s.voConData, s.reportSession, grid(), printRows_);
    } catch (const platform::UserError &e) {
        cmdReport->setEnabled(true);
        showFault(e.message());
        return;
    }
    cmdReport->setEnabled(true);
    engine::ReportControl &crpt = engine::reportControl();
    // The control is shared between reports, so settings of an earlier one are cleared first.
    crpt.reset();
    const QStringList params = monthWiseParameters(grid(), s.vdSDATE, s.vdEDATE);
    for (int i = 0; i < params.size(); ++i)
        crpt.setParameterField(i, params[i]);
    crpt.setSelectionFormula(QString());
    for (int i = 0; i < 4; ++i)
        crpt.setDisplaySwitch(i, true);
    crpt.setWindowState(2);
    crpt.setReportFileName(QStringLiteral("CrptPandLMonthwise.rpt"));
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    crpt.setSession(s.reportSession);
    // Starts the report, so the parameters, file, connection and session must be set by now.
    crpt.setAction(1);
    cmdReport->setText(QStringLiteral("&Preview"));
    escape();
}

void FPandLVertical::layoutControls() {
    // Runs first because the labels take their height on the window from lblHelp.
    StatementWindow::layoutControls();
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    // At the opening width of 10725 twips the sum is 10725 - 11500 = -775, so the label is held at
    // the left edge.
    Label1Tot->setGeometry(std::max(w - px(11500), 0), lblHelp->y(), px(700), px(250));
    Label2Tot->setGeometry(w - px(2700), lblHelp->y(), px(700), px(250));
    cmdReport->setGeometry((w - px(1200)) / 2, h - px(380), px(1200), px(380));
}

} // namespace tarvik::reports::final::forms
