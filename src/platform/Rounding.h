#pragma once

#include <cstdint>

namespace tarvik::platform {

// value / divisor rounded half away from zero, for either sign of both (divisor not 0): one
// rounding for an amount worked out from a product of amounts.
constexpr int64_t roundedQuotient(__int128 value, __int128 divisor) {
    if (divisor < 0) {
        value = -value;
        divisor = -divisor;
    }
    const __int128 half = divisor / 2;
    return int64_t(value >= 0 ? (value + half) / divisor : (value - half) / divisor);
}

} // namespace tarvik::platform
