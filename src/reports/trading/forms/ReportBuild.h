#pragma once

#include "core/session/ProgramTitle.h"
#include "platform/Messages.h"
#include "reports/engine/ReportGridWindow.h"

#include <QApplication>
#include <functional>

namespace tarvik::reports::trading::forms {

// The progress panel gets one mark per hundred rows read: a mark per row of a large year would
// cost more in redrawing the status bar than the report itself.
inline std::function<void()> progressMarks() {
    return [n = 0]() mutable {
        if (n++ % 100 == 0)
            engine::ReportGridWindow::progressStep();
    };
}

// Runs `build` under the wait cursor, the progress panel emptied before and after, and shows the
// grid it returns. A database error is said over `window` and the grid keeps what it showed, so
// the window stays usable; false then.
template <typename Build>
bool showBuiltGrid(QWidget *window, engine::ReportGridModel *model, Build &&build) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    engine::ReportGridWindow::progressClear();
    try {
        model->setGrid(build());
    } catch (const platform::UserError &e) {
        QApplication::restoreOverrideCursor();
        engine::ReportGridWindow::progressClear();
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, window);
        return false;
    }
    QApplication::restoreOverrideCursor();
    engine::ReportGridWindow::progressClear();
    return true;
}

} // namespace tarvik::reports::trading::forms
