#pragma once

#include <QString>
#include <cstdint>

// Decimal text and rounding shared by the fixed-point types (Money, Quantity); the types check
// their own range and raise their own errors.
namespace tarvik::platform::fixedpoint {

int64_t pow10(int n);

enum class ParseStatus { Ok, Bad, OutOfRange };
// Parses "1234.5", "-0.25", "1,234.50", " 12 " into units of 10^-decimals, rounding the first
// digit beyond them half away from zero; empty text is zero. OutOfRange when |units| > maxUnits.
ParseStatus parseUnits(const QString &text, int decimals, int64_t maxUnits, int64_t &out);

// Rounds units to a multiple of `step`, halves away from zero; false when the result overflows.
bool roundToStep(int64_t units, int64_t step, int64_t &out);

// Text of units that count 10^-scaleDecimals, already rounded to `decimals` places; no grouping.
QString formatUnits(int64_t units, int scaleDecimals, int decimals);

} // namespace tarvik::platform::fixedpoint
