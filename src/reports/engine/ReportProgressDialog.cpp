#include "reports/engine/ReportProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

namespace tarvik::reports::engine {

namespace {
constexpr qint64 RefreshMs = 100;
} // namespace

ReportProgressDialog::ReportProgressDialog(QWidget *parent, const QString &title, int showAfterMs)
    : showAfterMs_(showAfterMs) {
    started_.start();
    dialog_ = new QProgressDialog(parent);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Shown by advance() once the work has run long enough, never by the dialog's own timer.
    dialog_->setMinimumDuration(std::numeric_limits<int>::max());
    dialog_->reset();
    if (!title.isEmpty())
        dialog_->setWindowTitle(title);
}

ReportProgressDialog::~ReportProgressDialog() {
    delete dialog_.data();
}

bool ReportProgressDialog::advance(ProgressUnit unit, qint64 done, qint64 total) {
    if (cancelled_)
        return false;
    if (started_.elapsed() < showAfterMs_ || !dialog_)
        return true;
    if (lastShown_.isValid() && lastShown_.elapsed() < RefreshMs)
        return true;
    lastShown_.restart();
    // A range beyond int is shown in steps of a thousand; no total shows a busy bar.
    const int scale = total > std::numeric_limits<int>::max() ? 1000 : 1;
    dialog_->setRange(0, total > 0 ? int(total / scale) : 0);
    dialog_->setValue(total > 0 ? int(std::min(done, total) / scale) : 0);
    dialog_->setLabelText(progressText(unit, done, total));
    if (!dialog_->isVisible())
        dialog_->show();
    QCoreApplication::processEvents();
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
}

} // namespace tarvik::reports::engine
