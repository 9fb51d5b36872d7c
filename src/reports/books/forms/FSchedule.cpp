/*
 * Shows the lines of one account group as a grid under a heading and a period label. The
 * constructor creates the widgets and then builds at once; buildFromRequest repeats that same
 * build on the open window. Both go through Generate_Schedule, which takes its input from the
 * shared run-time state and the book registers, so an opener has to fill those before the window
 * is created or rebuilt. Key and selection handling sit on top and leave the report data alone.
 */
#include "reports/books/forms/FSchedule.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "reports/books/BookGrids.h"
#include "reports/books/Registers.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::rt;
using core::twipsToPixels;

FSchedule::FSchedule(QWidget *parent) : engine::ReportGridWindow(parent) {
    setObjectName(QStringLiteral("FSchedule"));
    setWindowTitle(QStringLiteral("Schedule"));
    if (rt().mainWindow && rt().mainWindow->widget()) {
        QWidget *main = rt().mainWindow->widget();
        setWindowIcon(main->windowIcon());
        move(main->pos() + QPoint(twipsToPixels(150), twipsToPixels(150)));
    }
    shp = core::namedChild<QFrame>(this, QStringLiteral("shp"));
    shp->setFrameShape(QFrame::Box);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblHeading = core::namedChild<QLabel>(this, QStringLiteral("lblHeading"),
                                          QStringLiteral("Schedule Register"));
    QFont head = lblHeading->font();
    head.setBold(true);
    head.setPointSize(head.pointSize() + 4);
    lblHeading->setFont(head);
    LbLDATE = core::namedChild<QLabel>(this, QStringLiteral("LbLDATE"));
    model_ = new engine::ReportGridModel(this);
    Grid1 = addGrid(QStringLiteral("Grid1"), model_);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The connection has to follow addGrid: a view gets its selection model together with its
    // model, and giving Grid1 another model later would leave this handler tied to the old one.
    // The row being left is whitened before the new one is tinted, so one row at a time carries
    // the colour.
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid())
                    highlight(previous.row(), false);
                if (current.isValid())
                    highlight(current.row(), true);
            });
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    previewKeys();
    // Comes last because the build writes to LbLDATE and model_, which must exist by then.
    Generate_Schedule();
}

void FSchedule::buildFromRequest() {
    Generate_Schedule();
}

void FSchedule::Generate_Schedule() {
    auto &s = rt();
    Registers &r = s.registers<Registers>();
    // The register hands its start over for this one build; any other opening reads the period.
    ScheduleRequest request;
    request.group = r.viScheduleGroup;
    // A valid handed-over date wins over the report period. If the register left 1 April and the
    // period starts on 1 June, this build starts on 1 April and the next one, with nothing handed
    // over, on 1 June.
    request.from = r.vdScheduleFrom.isValid() ? r.vdScheduleFrom : s.vdReportFrom;
    request.to = s.vdReportTo;
    request.withOpening = s.vbWithOpening;
    request.extCustomer = s.vbExtCustomer;
    // Cleared before the build, so a build that fails uses the date up as well. The group is kept,
    // which lets a rebuild show the same group again.
    r.vdScheduleFrom = QDate();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progressClear();
    try {
        // Label and grid are set only after scheduleReport has returned; when it throws a
        // UserError both keep their earlier content.
        BookGrid built = scheduleReport(s.voConData, core::YearContext::fromRunTime(), request);
        LbLDATE->setText(built.period);
        model_->setGrid(std::move(built.grid));
    } catch (const platform::UserError &e) {
        // Restored ahead of the message, so the user does not answer it under a wait cursor.
        QApplication::restoreOverrideCursor();
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
        progressClear();
        return;
    }
    QApplication::restoreOverrideCursor();
    progressClear();
}

void FSchedule::highlight(int row, bool on) {
    // Row 0 and the -1 of an invalid index are left uncoloured.
    if (row < 1)
        return;
    model_->setRowBack(row, 0, model_->grid().cols() - 1,
                       on ? engine::colour::LightRow : engine::colour::White);
}

bool FSchedule::previewKey(QObject *watched, QKeyEvent *event) {
    if (event->key() == Qt::Key_F10) {
        // The selection dialog afresh, in the mode it had.
        auto &forms = core::FormRegistry::instance();
        // Unloading first means the dialog's constructor runs again and empties the names;
        // vsLedgerMode is untouched here, so its captions come back for the same mode.
        forms.unloadForm(QStringLiteral("FSubLedger"));
        if (auto *shell = dynamic_cast<core::CommandShell *>(rt().mainWindow))
            shell->showForm(QStringLiteral("FSubLedger"));
        else if (QWidget *dialog = forms.form(QStringLiteral("FSubLedger")))
            dialog->show();
        return true;
    }
    return engine::ReportGridWindow::previewKey(watched, event);
}

void FSchedule::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    // In twips, the grid ends 650 above the window's bottom edge (700 - 1350) and the frame 450
    // above it (50 - 500), which keeps the grid inside the frame. The date label is placed from
    // the heading's right edge, so the heading must be set first.
    shp->setGeometry(px(25), px(50), w - px(180), h - px(500));
    lblHeading->setGeometry(px(700), px(120), px(4000), px(420));
    LbLDATE->setGeometry(lblHeading->geometry().right() + px(500), px(200), px(5000), px(300));
    Grid1->setGeometry(px(100), px(700), w - px(300), h - px(1350));
}

} // namespace tarvik::reports::books::forms
