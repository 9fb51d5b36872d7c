#include "travel/reference/RecordRefusal.h"

namespace tarvik::travel::reference {

std::optional<RecordRefusal> firstBlank(const std::vector<RequiredValue> &required) {
    for (const RequiredValue &r : required)
        if (r.value.trimmed().isEmpty())
            return RecordRefusal{r.message, r.control};
    return std::nullopt;
}

} // namespace tarvik::travel::reference
