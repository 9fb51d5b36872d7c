/*
 * Provides the common frame of the two-grid statement windows: it creates and places the controls,
 * decides when to build and runs the build safely around a wait cursor. A derived window supplies
 * load(), which buildAgain() calls on the first showing or on request, and can pass its filling
 * step to build(). That step writes into copies of the account grid and the totals strip, which
 * then replace the shown ones together.
 */
#include "reports/final/forms/StatementWindow.h"

#include "core/session/ProgramTitle.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/NominalRecord.h"
#include "core/ui/WindowUtilities.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/final/StatementSource.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

namespace tarvik::reports::final::forms {

using core::twipsToPixels;

// Creates the controls with empty grids and builds nothing, since load() is pure virtual and
// cannot be reached from this constructor; the first build waits for the showing or a request.
StatementWindow::StatementWindow(const QString &name, const QString &title,
                                 const QList<double> &percents, QWidget *parent)
    : engine::ReportGridWindow(parent), percents_(percents) {
    setObjectName(name);
    setWindowTitle(title);
    grid_ = new engine::ReportGridModel(this);
    grid_->setGrid(emptyStatementGrid(5000, percents));
    totals_ = new engine::ReportGridModel(this);
    // Takes the same percentages as the account grid, so the strip's columns can line up with
    // those above.
    totals_->setGrid(emptyStatementTotals(percents));
    lblRptMainHead = core::namedChild<QLabel>(this, "lblRptMainHead");
    QFont head = lblRptMainHead->font();
    head.setBold(true);
    head.setPointSize(head.pointSize() + 4);
    lblRptMainHead->setFont(head);
    lblAsOn = core::namedChild<QLabel>(this, "lblAsOn", "As On ");
    GridTrial = addGrid(QStringLiteral("GridTrial"), grid_);
    GrdTotal = addGrid(QStringLiteral("GrdTotal"), totals_);
    GrdTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GrdTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblHelp = core::namedChild<QLabel>(this, "lblHelp", "Detailed -> &F1");
    LblDrtot = core::namedChild<QLabel>(this, "LblDrtot", "0");
    LblCrtot = core::namedChild<QLabel>(this, "LblCrtot", "0");
    LblDrtot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblCrtot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdPrint = core::namedChild<QPushButton>(this, "cmdPrint", "Print");
    setHintLabel(lblHelp);
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(10725), twipsToPixels(6500));
    connect(GridTrial, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { GridTrial_DblClick(i.row(), i.column()); });
}

// Placing and building have separate flags because a request may build the window before it is
// first shown; it then still needs placing, but no second build.
void StatementWindow::showEvent(QShowEvent *event) {
    engine::ReportGridWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        core::PlaceUnderToolbar(this);
    }
    if (!loaded_)
        buildAgain();
}

void StatementWindow::buildAgain() {
    // Set before load(), so a window built on request is not built again when it appears.
    loaded_ = true;
    // A window left in the detailed view returns to the condensed one, and the double-click test
    // then agrees with what load() shows.
    setCondensed(true);
    load();
}

bool StatementWindow::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        GridTrial->setFocus();
    else if (event->type() == QEvent::WindowDeactivate)
        progressClear();
    return engine::ReportGridWindow::event(event);
}

void StatementWindow::escape() {
    // Unloaded: showing the window again builds it afresh.
    close();
    // Deletion waits for the event loop, because this can be running inside one of the window's
    // own events.
    deleteLater();
}

// The strip sits directly under the grid. At a height of 6500 twips the grid gets 6500 - 350 -
// 1350 = 4800 and the strip starts at 600 + 4800 = 5400; a very low window still leaves the grid
// 600.
void StatementWindow::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    lblRptMainHead->setGeometry(px(120), px(60), std::max(w - px(6000), px(1500)), px(420));
    lblAsOn->setGeometry(std::max(w - px(5500), px(1800)), px(120), px(5000), px(300));
    const int stripHeight = px(350);
    const int gridTop = px(600);
    const int gridHeight = std::max(h - stripHeight - px(1350), px(600));
    GridTrial->setGeometry(1, gridTop, w - px(140), gridHeight);
    GrdTotal->setGeometry(1, gridTop + gridHeight, w - px(140), stripHeight);
    // Two pixels less than the strip, so that one row fits within its height.
    GrdTotal->verticalHeader()->setDefaultSectionSize(stripHeight - 2);
    // Uses the heading's height, so the heading must have been placed before this.
    const int line = lblRptMainHead->height() + gridHeight + px(500);
    lblHelp->setGeometry(GridTrial->x() + px(20), line, px(1800), px(250));
    LblDrtot->setGeometry(w - px(8700), line, px(1500), px(250));
    LblCrtot->setGeometry(w - px(1200) - px(300), line, px(1400), px(250));
    cmdPrint->setGeometry(GridTrial->x() + px(2000), line, px(1000), px(330));
}

// The column matters because one row can hold an account on each side. A code of 0 means no
// account there, and nothing opens.
void StatementWindow::GridTrial_DblClick(int row, int col) {
    if (condensed())
        return;
    if (const qint64 code = accountCodeAt(grid(), row, col))
        core::openNominalRecord(code);
}

void StatementWindow::showFault(const QString &text) {
    platform::Messages::show(text, core::programTitle(), platform::Buttons::Ok,
                             platform::Icon::None, this);
}

bool StatementWindow::build(
    const std::function<void(engine::ReportGrid &, engine::ReportGrid &)> &step) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progressClear();
    // The step fills copies, so the views keep the old rows while it runs and change once at the
    // end.
    engine::ReportGrid g = grid_->grid();
    engine::ReportGrid t = totals_->grid();
    try {
        step(g, t);
    } catch (const platform::UserError &e) {
        // Both copies are shown as far as the step got, so grid and strip come from the same
        // attempt.
        grid_->setGrid(std::move(g));
        totals_->setGrid(std::move(t));
        progressClear();
        // The cursor is restored before the message, which waits for the user.
        QApplication::restoreOverrideCursor();
        showFault(e.message());
        return false;
    }
    grid_->setGrid(std::move(g));
    totals_->setGrid(std::move(t));
    progressClear();
    // Must follow setGrid(), as the row count is that of the new grid.
    GridTrial->setCurrentIndex(grid_->index(grid_->rowCount() - 1, 0));
    // The current row is the last one, but the grid shows its headings and first rows.
    GridTrial->scrollToTop();
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace tarvik::reports::final::forms
