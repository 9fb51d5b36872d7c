/*
 * Judges a document's date by two checks, both called before && could skip the second's message.
 */
#include "trading/common/DocumentSave.h"

#include "core/session/DataChecks.h"

namespace tarvik::trading::common {

bool documentDateAccepted(const QString &text) {
    const bool valid = core::IsValidDate(text);
    const bool inYear = core::IsDateInFinancialYear(text);
    return valid && inYear;
}

} // namespace tarvik::trading::common
