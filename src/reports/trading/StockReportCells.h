#pragma once

#include "platform/Quantity.h"
#include "reports/engine/ReportGrid.h"

#include <QString>

namespace tarvik::reports::trading {

// Cell texts and colours the stock window's reports share.
namespace stockColour {
inline constexpr quint32 GroupLine = 0x00FFFF;    // the group lines' cyan
inline constexpr quint32 ProductLine = 0xE0E0E0;  // the group-wise sales' product lines
inline constexpr quint32 ProductTotal = 0xFFEDE6; // the group-wise sales' totals
} // namespace stockColour

// An 11-column grid with its bold heading row from a format string ("<Name|>Qty").
inline engine::ReportGrid stockGrid(const QString &format, int cols = 11) {
    engine::ReportGrid g(cols);
    g.setFormatString(format);
    g.styleHeadingRow();
    return g;
}

// "0.00 ": two decimals and a blank.
inline QString qtyCell(platform::Quantity q) {
    return q.toString(2) + QLatin1Char(' ');
}

// A group's name in column `col`, coloured.
inline void groupLine(engine::ReportGrid &g, int row, int col, const QString &name) {
    g.setText(row, col, name);
    g.setBack(row, col, stockColour::GroupLine);
}

} // namespace tarvik::reports::trading
