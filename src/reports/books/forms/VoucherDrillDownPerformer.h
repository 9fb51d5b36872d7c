#pragma once

#include "reports/books/VoucherDrillDown.h"

class QWidget;

namespace tarvik::reports::books::forms {

// Carries out a drill-down plan on the real forms: the target is reached by name through the
// form registry (a form nobody registered does nothing), the status-bar registers are written,
// the steps run in order (a control or member the form lacks is skipped and logged), and the form
// is shown as the plan says. Returns the target form when it was shown, else nullptr.
QWidget *performDrillDown(const DrillDownPlan &plan);

// planDrillDown over the open company's year, then performDrillDown.
QWidget *drillDown(DrillDownVariant variant, const QStringList &cells);

} // namespace tarvik::reports::books::forms
