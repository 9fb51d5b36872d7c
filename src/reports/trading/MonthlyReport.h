#pragma once

#include "reports/engine/ReportGrid.h"

#include <QString>

namespace tarvik::reports::trading {

// The heading under which the monthly window lays out its month columns.
inline const QString monthlyRepresentativeHeading =
    QStringLiteral("Representative Performance [Monthly.]");

// The monthly window's empty table: 20 columns, 50 rows, the titles of row 0 in bold white,
// one column per month of the financial year from April to March (columns 4 to 15), with the
// widths that go with them. It holds no figures: the window lays out its columns only.
engine::ReportGrid monthlyHeadings();

} // namespace tarvik::reports::trading
