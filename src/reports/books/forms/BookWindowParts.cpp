/*
 * Builds the common pieces of the book windows and defers their slow figures. LaterFigures holds
 * one pending function and decides through zero-delay timers and an event filter when to run it:
 * schedule() posts a first attempt, which gives way to the grid's paint if the grid is on screen,
 * and the paint posts a second. The counter run_ ties each posted attempt to the schedule() that
 * caused it, so attempts left from an earlier one do nothing.
 */
#include "reports/books/forms/BookWindowParts.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Messages.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportProgressDialog.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace tarvik::reports::books::forms {

void nameWindow(QWidget *window, const QString &name, const QString &caption) {
    window->setObjectName(name);
    window->setWindowTitle(caption);
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        window->setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
}

QFrame *frameShape(QWidget *window) {
    auto *shp = core::namedChild<QFrame>(window, QStringLiteral("shp"));
    shp->setFrameShape(QFrame::Box);
    return shp;
}

QLabel *headingLabel(QWidget *window, const QString &name, const QString &text) {
    auto *label = core::namedChild<QLabel>(window, name, text);
    QFont head = label->font();
    head.setBold(true);
    head.setPointSize(head.pointSize() + 4);
    label->setFont(head);
    return label;
}

engine::PagedReportModel *pagedModel(QWidget *window) {
    // The window is the model's parent and also the connection's context, so both end with it and
    // the message never gets a dead window.
    auto *model = new engine::PagedReportModel(window);
    QObject::connect(
        model, &engine::PagedReportModel::readFailed, window, [window](const QString &message) {
            platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                     platform::Icon::Critical, window);
        });
    return model;
}

bool writeAllRows(QWidget *window, const engine::PagedReportModel &model, const platform::Db &db,
                  const QVariant &session, const engine::WorkTable &table,
                  const PrintRow &printRow) {
    engine::ReportProgressDialog progress(window, core::programTitle());
    return writeBookPrint(
        db, session, table, model.cols(),
        [&](const engine::RowReader &onRow) {
            // The callback's result goes back to readAll, which is how a cancel in the progress
            // dialog reaches the reading loop.
            return model.readAll(onRow, [&](qint64 done) { return progress.rowsRead(done); });
        },
        printRow);
}

LaterFigures::LaterFigures(QWidget *window, QAbstractScrollArea *grid)
    : QObject(window), window_(window), viewport_(grid->viewport()) {
    // Both filters are needed: the window reports its closing, while a scroll area's painting
    // arrives at its viewport and not at the grid itself.
    window_->installEventFilter(this);
    viewport_->installEventFilter(this);
}

void LaterFigures::schedule(std::function<void()> figures) {
    // Raising the number first makes a timer already posted for the previous figures fail the
    // check in run(), even though figures_ is filled again.
    ++run_;
    figures_ = std::move(figures);
    painted_ = false;
    runSoon();
}

void LaterFigures::drop() {
    ++run_;
    figures_ = nullptr;
}

void LaterFigures::runSoon() {
    // The timer goes with this object, so a window deleted first gets no call.
    const quint64 run = run_;
    QTimer::singleShot(0, this, [this, run] { this->run(run); });
}

void LaterFigures::run(quint64 run) {
    // If the paint comes before the first timer fires, two attempts carry the same number. The
    // first runs the figures and empties figures_, so the second stops here.
    if (run != run_ || !figures_)
        return;
    const QWindow *handle = viewport_->window()->windowHandle();
    const bool onScreen = viewport_->isVisible() && handle && handle->isExposed();
    if (onScreen && !painted_)
        return; // the grid's paint calls again
    // Moved to a local before the call, so figures_ is already empty while the function runs and a
    // schedule() made from inside it is not wiped afterwards.
    const std::function<void()> figures = std::move(figures_);
    figures_ = nullptr;
    try {
        figures();
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, window_);
    }
}

bool LaterFigures::eventFilter(QObject *watched, QEvent *event) {
    if (watched == viewport_ && event->type() == QEvent::Paint && figures_ && !painted_) {
        painted_ = true;
        // The filter sees the paint before the viewport handles it, so the figures are posted and
        // not run here; otherwise the rows would wait for them.
        runSoon();
    } else if (watched == window_ && event->type() == QEvent::Close) {
        drop();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvik::reports::books::forms
