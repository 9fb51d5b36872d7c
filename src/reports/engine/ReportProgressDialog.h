#pragma once

#include "reports/engine/ReportProgress.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace tarvik::reports::engine {

// ReportProgress shown in a window-modal progress dialog with a Cancel button. The dialog
// appears only when the work has run for about a second, so short reports show nothing; it is
// brought up to date (and the Cancel button seen) a few times a second, not at every row.
class ReportProgressDialog : public ReportProgress {
public:
    // `showAfterMs`: how long the work runs before the dialog appears.
    explicit ReportProgressDialog(QWidget *parent, const QString &title = {},
                                  int showAfterMs = 1000);
    ~ReportProgressDialog() override;
    ReportProgressDialog(const ReportProgressDialog &) = delete;
    ReportProgressDialog &operator=(const ReportProgressDialog &) = delete;

    bool advance(ProgressUnit unit, qint64 done, qint64 total) override;
    bool cancelled() const { return cancelled_; }

private:
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer started_;
    int showAfterMs_;
    QElapsedTimer lastShown_;
    bool cancelled_ = false;
};

} // namespace tarvik::reports::engine
