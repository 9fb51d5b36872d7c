#pragma once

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

} // namespace tarvik::reports::trading::forms
