/*
 * Gives a report window its key handling, column sizing and clipboard copy, and leaves the content
 * to overridable hooks. Key presses arrive by two routes, the event filter on child widgets and
 * the window's own keyPressEvent(), and both end in previewKey(). Views added by addGrid() are
 * kept in grids_ as guarded pointers; their column widths are set again when a model is shown or
 * reset and when the window is resized. The controls have to exist before previewKeys() is called,
 * because the filter reaches just the children present at that moment.
 */
#include "reports/engine/ReportGridWindow.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QStyle>
#include <QTableView>

Q_LOGGING_CATEGORY(lcReportWindow, "tarvik.reports")

namespace tarvik::reports::engine {

namespace {
constexpr int ProgressPanel = 2;
} // namespace

ReportGridWindow::ReportGridWindow(QWidget *parent) : QWidget(parent) {}

void ReportGridWindow::setCondensed(bool condensed) {
    condensed_ = condensed;
    updateHint();
}

// The flag changes before rebuild(), so an override can read condensed() for the new view. An
// exception from layoutControls() is logged and dropped, while one from rebuild() reaches the
// caller.
void ReportGridWindow::switchView() {
    setCondensed(!condensed_);
    rebuild();
    try {
        layoutControls();
    } catch (const std::exception &e) {
        qCDebug(lcReportWindow) << "layout:" << e.what();
    }
}

QTableView *ReportGridWindow::addGrid(const QString &name, ReportTable *model) {
    auto *view = core::namedChild<QTableView>(this, name);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setWordWrap(false);
    // Registered before showModel(), whose call to applyColumnWidths() walks grids_ and would
    // otherwise miss the new view.
    grids_.emplace_back(view);
    showModel(view, model);
    return view;
}

void ReportGridWindow::showModel(QTableView *view, ReportTable *model) {
    // Showing the same model again must not add a second reset connection.
    if (view->model() == model)
        return;
    if (view->model())
        disconnect(view->model(), &QAbstractItemModel::modelReset, this, nullptr);
    view->setModel(model);
    // Connected after setModel(), so the view handles a reset first and the widths are then set
    // for the new columns.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });
    applyColumnWidths();
}

// The panel's text is itself the counter: from an empty panel, three steps give "|||".
void ReportGridWindow::progressStep() {
    if (auto *main = core::rt().mainWindow)
        main->setPanelText(ProgressPanel, main->panelText(ProgressPanel) + QLatin1Char('|'));
}

void ReportGridWindow::progressClear() {
    if (auto *main = core::rt().mainWindow)
        main->setPanelText(ProgressPanel, QString());
}

QString ReportGridWindow::progressText() {
    auto *main = core::rt().mainWindow;
    return main ? main->panelText(ProgressPanel) : QString();
}

void ReportGridWindow::setMinimumTwips(int width, int height) {
    setMinimumSize(core::twipsToPixels(width), core::twipsToPixels(height));
}

void ReportGridWindow::setHintLabel(QLabel *hint) {
    hint_ = hint;
    // The label needs the filter even without previewKeys(), because paintHint() runs from its
    // Paint event. Installing the same filter twice doesn't double it.
    hint->installEventFilter(this);
    updateHint();
}

void ReportGridWindow::paintHint() {
    // The hint keeps its access-key mark, drawn as an underline rather than a literal "&".
    QPainter painter(hint_);
    hint_->style()->drawItemText(&painter, hint_->contentsRect(),
                                 int(hint_->alignment()) | Qt::TextShowMnemonic, hint_->palette(),
                                 hint_->isEnabled(), hint_->text(), hint_->foregroundRole());
}

void ReportGridWindow::previewKeys() {
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void ReportGridWindow::updateHint() {
    if (hint_)
        hint_->setText(condensed_ ? QStringLiteral("Detailed -> &F1")
                                  : QStringLiteral("Condensed -> &F1"));
}

bool ReportGridWindow::previewKey(QObject *watched, QKeyEvent *event) {
    // Drops flags such as the keypad one, so the comparisons below are exact: Alt+F1 matches,
    // Alt+Shift+F1 doesn't.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        escape();
        return true;
    }
    if (event->key() == Qt::Key_F1 && mods == Qt::AltModifier) {
        switchView();
        return true;
    }
    if (event->key() == Qt::Key_C && mods == Qt::ControlModifier) {
        // The grid itself must be the watched object, so Ctrl+C in another control keeps its usual
        // meaning. From keyPressEvent() the watched object is the window, and no grid matches.
        for (const auto &view : grids_)
            if (view && watched == view.data()) {
                copySelection(view);
                return true;
            }
    }
    return false;
}

bool ReportGridWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && hint_ && watched == hint_.data()) {
        paintHint();
        // Stops the label's own painting, which would draw the text a second time.
        return true;
    }
    // An unused key goes on to the control. If the control ignores it, Qt passes it up to the
    // window and previewKey() sees it again, so an override must cope with both calls.
    if (event->type() == QEvent::KeyPress && previewKey(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ReportGridWindow::event(QEvent *event) {
    const bool activating = event->type() == QEvent::WindowActivate;
    // The panel is emptied before activated() runs, so steps reported from there aren't wiped.
    if (activating)
        progressClear();
    const bool handled = QWidget::event(event);
    if (activating)
        activated();
    return handled;
}

void ReportGridWindow::keyPressEvent(QKeyEvent *event) {
    if (!previewKey(this, event))
        QWidget::keyPressEvent(event);
}

void ReportGridWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // While minimised, the controls and columns keep their last placement.
    if (isMinimized())
        return;
    // Layout faults are ignored: a half-placed window is still usable.
    try {
        layoutControls();
    } catch (const std::exception &e) {
        qCDebug(lcReportWindow) << "layout:" << e.what();
    }
    applyColumnWidths();
}

// The widths come from the window's width, not the view's. A destroyed view reads as null, and a
// model that isn't a ReportTable is skipped.
void ReportGridWindow::applyColumnWidths() {
    for (const auto &view : grids_) {
        const auto *g = view ? qobject_cast<const ReportTable *>(view->model()) : nullptr;
        if (!g)
            continue;
        const QList<int> widths = g->columnWidths(width());
        for (int c = 0; c < g->cols(); ++c) {
            // Set both ways, since a column hidden under the previous model may be visible in this
            // one.
            view->setColumnHidden(c, g->isHidden(c));
            if (!g->isHidden(c))
                view->setColumnWidth(c, widths.at(c));
        }
    }
}

// Copies the bounding rectangle of the selection, in whatever order the indexes come: cells (4,1)
// and (2,3) give rows 2 to 4 and columns 1 to 3. The clipboard is cleared first, so copying with
// nothing selected leaves it empty.
void ReportGridWindow::copySelection(QTableView *view) {
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    if (selected.isEmpty())
        return;
    int top = selected.first().row(), bottom = top;
    int left = selected.first().column(), right = left;
    for (const QModelIndex &i : selected) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    if (const auto *model = qobject_cast<const ReportTable *>(view->model()))
        clipboard->setText(model->tabText(top, left, bottom, right));
}

} // namespace tarvik::reports::engine
