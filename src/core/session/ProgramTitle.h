#pragma once

#include <QString>

namespace tarvik::core::inline session {

// The program title that heads the message boxes of the program's own checks.
inline QString programTitle() {
    return QStringLiteral("Tarvik");
}

} // namespace tarvik::core::inline session
