/*
 * Lists the account groups of the report period and leads from a group to its schedule.
 * Construction and buildFromRequest both run ScdeduleRegister, which reads the period from the
 * run-time state and hands the finished grid to the model. A double-click passes the chosen group
 * and a start date to FSchedule through the shared Registers object, not through arguments, so
 * those values must be stored before that window is opened.
 */
#include "reports/books/forms/FScheduleRegister.h"

#include "reports/books/forms/BookWindowParts.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "reports/books/BookGrids.h"
#include "reports/books/Registers.h"
#include "reports/books/VoucherDrillDown.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::rt;
using core::twipsToPixels;

FScheduleRegister::FScheduleRegister(QWidget *parent) : engine::ReportGridWindow(parent) {
    nameWindow(this, QStringLiteral("FScheduleRegister"), QStringLiteral("Schedule Register"));
    shp = frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead =
        headingLabel(this, QStringLiteral("lblRptMainHead"), QStringLiteral("Schedule Register"));
    lblAsOn = core::namedChild<QLabel>(this, QStringLiteral("lblAsOn"), QStringLiteral("As On"));
    model_ = new engine::ReportGridModel(this);
    GrdSchedule = addGrid(QStringLiteral("GrdSchedule"), model_);
    lblClosingBalance = core::namedChild<QLabel>(this, QStringLiteral("lblClosingBalance"));
    cmbCodeIndex = core::namedChild<QComboBox>(this, QStringLiteral("cmbCodeIndex"));
    cmbName = core::namedChild<QComboBox>(this, QStringLiteral("cmbName"));
    cmbCodeIndex->hide();
    cmbName->hide();
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    // The signal's index is dropped; the handler reads the grid's current index instead, so it can
    // also be called directly.
    connect(GrdSchedule, &QTableView::doubleClicked, this, [this] { GrdSchedule_DblClick(); });
    previewKeys();
    ScdeduleRegister();
}

void FScheduleRegister::buildFromRequest() {
    ScdeduleRegister();
}

void FScheduleRegister::ScdeduleRegister() {
    const auto &s = rt();
    try {
        // Both dates are read afresh on each call, so a rebuild follows a period changed since the
        // window opened.
        BookGrid built = registerReport(s.voConData, core::YearContext::fromRunTime(),
                                        {s.vdReportFrom, s.vdReportTo});
        // An empty period leaves the label's present text, at first "As On", instead of blanking
        // it.
        if (!built.period.isEmpty())
            lblAsOn->setText(built.period);
        model_->setGrid(std::move(built.grid));
    } catch (const platform::UserError &e) {
        // A register that cannot be read says why and stays empty.
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
    // Reached after a failure too, since the handler above does not return.
    layoutControls();
}

void FScheduleRegister::GrdSchedule_DblClick() {
    const int row = GrdSchedule->currentIndex().row();
    // With no current cell the row is -1, so this test stops that case along with row 0. A blank
    // first cell marks a row that opens nothing.
    if (row < 1 || model_->grid().text(row, 0).trimmed().isEmpty())
        return;
    Registers &r = rt().registers<Registers>();
    // Column 5 of the row holds the group's code, which FSchedule puts into its request.
    r.viScheduleGroup = cellValue(model_->grid().text(row, 5));
    // Set before the window is shown because FSchedule builds in its constructor and consumes this
    // date there. The report period itself is not changed.
    r.vdScheduleFrom = rt().vdSDATE;
    if (QWidget *schedule = core::showRegisteredForm(QStringLiteral("FSchedule")))
        core::focusControl(schedule, QStringLiteral("Grid1"));
}

void FScheduleRegister::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    shp->setGeometry(px(25), px(50), w - px(180), h - px(500));
    lblRptMainHead->setGeometry(px(700), px(120), px(4000), px(420));
    // Placed from the heading's right edge, so the heading's geometry has to be set first; the
    // closing balance label below depends on the grid in the same way.
    lblAsOn->setGeometry(lblRptMainHead->geometry().right() + px(1000), px(200), px(5000), px(300));
    GrdSchedule->setGeometry(px(100), px(700), w - px(300), h - px(1350));
    lblClosingBalance->move(GrdSchedule->x(), GrdSchedule->geometry().bottom() + px(50));
}

} // namespace tarvik::reports::books::forms
