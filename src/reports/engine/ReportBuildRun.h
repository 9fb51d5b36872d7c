#pragma once

#include "core/session/ProgramTitle.h"
#include "platform/Messages.h"
#include "reports/engine/ReportGridWindow.h"

#include <QApplication>

namespace tarvik::reports::engine {

// Runs `work` under the wait cursor, the progress panel emptied before and after. A database
// error is said over `window` and what `work` left so far stays, so the window stays usable;
// false then.
template <typename Work> bool runReportBuild(QWidget *window, Work &&work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportGridWindow::progressClear();
    try {
        work();
    } catch (const platform::UserError &e) {
        QApplication::restoreOverrideCursor();
        ReportGridWindow::progressClear();
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, window);
        return false;
    }
    QApplication::restoreOverrideCursor();
    ReportGridWindow::progressClear();
    return true;
}

} // namespace tarvik::reports::engine
