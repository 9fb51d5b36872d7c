#pragma once

// Hand-worked percentages of amounts, one row per case, each with the result of every rounding a
// caller may name: exact amount x rate / 100, then straight to the cent, straight to four places,
// or to four places and then the cent. The platform test checks the one helper against it; each
// subsystem that took a percentage its own way checks its callers against the same rows.
namespace tarvik::test {

struct PercentCase {
    const char *amount;
    const char *rate;
    const char *exact; // for the reader; every digit of amount x rate / 100
    const char *cent;
    const char *fourPlaces;
    const char *fourPlacesThenCent;
};

inline constexpr PercentCase percentCases[] = {
    {"0.99", "0.5", "0.00495", "0.00", "0.005", "0.01"},
    {"100.005", "10", "10.0005", "10.00", "10.0005", "10.00"},
    {"-0.99", "0.5", "-0.00495", "0.00", "-0.005", "-0.01"},
    {"-100.005", "10", "-10.0005", "-10.00", "-10.0005", "-10.00"},
    {"1.99", "0.249", "0.0049551", "0.00", "0.005", "0.01"},
    {"1000", "17.125", "171.25", "171.25", "171.25", "171.25"},
    {"0.03", "17.5", "0.00525", "0.01", "0.0053", "0.01"},
    {"-0.03", "17.5", "-0.00525", "-0.01", "-0.0053", "-0.01"},
    {"123.4567", "20", "24.69134", "24.69", "24.6913", "24.69"},
    {"150", "17.5", "26.25", "26.25", "26.25", "26.25"},
    {"17.50", "0", "0", "0", "0", "0"},
};

} // namespace tarvik::test
