#pragma once

#include "reports/engine/ReportBuildRun.h"
#include "reports/engine/ReportGridWindow.h"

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

// Runs `build` as runReportBuild does and shows the grid it returns; after a database error the
// grid keeps what it showed; false then.
template <typename Build>
bool showBuiltGrid(QWidget *window, engine::ReportGridModel *model, Build &&build) {
    return engine::runReportBuild(window, [&] { model->setGrid(build()); });
}

} // namespace tarvik::reports::trading::forms
