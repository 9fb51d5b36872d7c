#pragma once

#include <QString>

namespace tarvik::reports::trading {

// The representative reports' choice, written by the inventory report centre and read by the
// representative report window; reached as core::rt().registers<Registers>().
struct Registers {
    QString vsRepReportKind;  // "Summary", "Area Wise" or "Area Wise Summary"
    qint64 vnRepAreaCode = 0; // 0 = all areas
};

} // namespace tarvik::reports::trading
