/*
 * Finds the first blank among a record's required values, so the order of the list decides which
 * message appears.
 */
#include "core/session/RecordRefusal.h"

namespace tarvik::core::inline session {

std::optional<RecordRefusal> firstBlank(const std::vector<RequiredValue> &required) {
    for (const RequiredValue &r : required)
        if (r.value.trimmed().isEmpty())
            return RecordRefusal{r.message, r.control};
    return std::nullopt;
}

} // namespace tarvik::core::inline session
