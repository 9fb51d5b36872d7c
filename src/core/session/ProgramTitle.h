#pragma once

#include <QString>

namespace tarvik::core::inline session {

// The titles that head the program's message boxes, in one place.

// The program title: the boxes of the program's own checks.
inline QString programTitle() {
    return QStringLiteral("Tarvik");
}

// The product family's title, which some message boxes carry instead of the program's.
inline QString familyTitle() {
    return QStringLiteral("Morvane");
}

// The set-up companion's window and boxes.
inline QString setupTitle() {
    return QStringLiteral("Tarvik Set-up");
}

} // namespace tarvik::core::session
