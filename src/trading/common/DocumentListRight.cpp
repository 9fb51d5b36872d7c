/*
 * Maps 14 to "09", 15 to "10" and any other type to "08", without a lookup.
 */
#include "trading/common/DocumentListRight.h"

namespace tarvik::trading::common {

QString documentListRight(int vrType) {
    switch (vrType) {
    case 14:
        return QStringLiteral("09");
    case 15:
        return QStringLiteral("10");
    default:
        return QStringLiteral("08");
    }
}

} // namespace tarvik::trading::common
