#pragma once

#include "core/ui/ExploringWindow.h"
#include "trading/stock/ExplorerViews.h"

#include <functional>

class QWidget;

namespace tarvik::trading::stock::forms {

// How the two stock explorers reach other subsystems' forms: by name through the registry, the
// steps written with the control helpers. A form nobody registered opens nothing.

// Runs an opening; the form it reached, nullptr when none.
QWidget *runOpening(const FormOpening &opening);
// Asks each right in turn; false at the first refusal.
bool rightsAllowed(const QStringList &rights);

// An explorer view of logic columns, filled by `read` (which appends the rows' cells and gives
// their number). Given `count`, the view is read in blocks: `read` honours the request's skip and
// limit and `count` gives the number of rows.
using ViewReader =
    std::function<int(const platform::Db &, const ListRequest &, std::vector<QString> &)>;
using ViewCounter = std::function<int(const platform::Db &, const ListRequest &)>;
core::ExplorerView explorerView(const QString &name, int image,
                                const std::vector<ViewColumn> &columns, const QString &criteriaList,
                                ViewReader read, ViewCounter count = {});

} // namespace tarvik::trading::stock::forms
