#pragma once

#include "platform/Money.h"

#include <QString>
#include <cstdint>

namespace tarvik::platform {

// The largest amount both back ends keep exactly in a NUMERIC(19,4) column:
//
//     if (!isExactAmount(total)) refuse with exactAmountLimitText(2) in the message;
//
// PostgreSQL keeps any such value exactly, but SQLite stores a NUMERIC value that is not a whole
// number as a double, and reads it back (and the books sum it) as round(value x 10^4). A double
// keeps 15 significant decimal digits; with the column's 4 decimals that leaves 11 whole digits:
// below 10^11 (< 2^37) half a double's step times 10^4 is under 0.08 of a unit, and the product
// (< 2^50) rounds by at most 0.125 more, so every ten-thousandth comes back as it went in.
// From about 2.7 x 10^11 on (2^38) some come back one ten-thousandth off.
inline constexpr int64_t kMaxExactAmountUnits = 999'999'999'999'999; // 99,999,999,999.9999

// True when |amount| is at most the largest exact amount.
constexpr bool isExactAmount(Money amount) {
    return amount.units() <= kMaxExactAmountUnits && amount.units() >= -kMaxExactAmountUnits;
}

// The largest exact amount with the given decimals (0 to 4), grouped: "99,999,999,999.99".
QString exactAmountLimitText(int decimals);

} // namespace tarvik::platform
