#pragma once

#include <QString>
#include <Qt>
#include <vector>

namespace tarvik::core::inline session {

// One column of a grid's heading format string ("<Name   |>Amount|^No"): its heading text and
// alignment, "<" left, ">" right, "^" centred (no mark: left).
struct FormatHeading {
    QString text; // as the string gives it, trailing blanks included
    Qt::Alignment alignment = Qt::AlignLeft;
};

// One heading per "|"-separated segment; a closing "|" names no further column, and an empty
// string names none.
std::vector<FormatHeading> parseFormatString(const QString &format);

} // namespace tarvik::core::inline session
