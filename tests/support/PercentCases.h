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

namespace tarvik::test {

// Amounts whose third decimal is 5 at the VAT rates in use, hand-worked: the amount rounded once
// to the cent, the VAT of the exact amount rounded once to the cent, and the VAT of the amount's
// cent figure rounded once (a document line's Amount is its cent figure; a folder's typed selling
// price is taken exactly). The last row is 0.5 % of 0.99, which is 0.00 and never 0.01.
struct HalfCentCase {
    const char *amount;
    const char *rate;
    const char *cent;
    const char *vatOfAmount;
    const char *vatOfCent;
};

inline constexpr HalfCentCase halfCentCases[] = {
    {"100.005", "0.5", "100.01", "0.50", "0.50"},    {"100.005", "10", "100.01", "10.00", "10.00"},
    {"100.005", "17.5", "100.01", "17.50", "17.50"}, {"100.005", "20", "100.01", "20.00", "20.00"},
    {"0.995", "0.5", "1.00", "0.00", "0.01"},        {"0.995", "10", "1.00", "0.10", "0.10"},
    {"0.995", "17.5", "1.00", "0.17", "0.18"},       {"0.995", "20", "1.00", "0.20", "0.20"},
    {"2.675", "0.5", "2.68", "0.01", "0.01"},        {"2.675", "10", "2.68", "0.27", "0.27"},
    {"2.675", "17.5", "2.68", "0.47", "0.47"},       {"2.675", "20", "2.68", "0.54", "0.54"},
    {"0.99", "0.5", "0.99", "0.00", "0.00"},
};

} // namespace tarvik::test

namespace tarvik::test {

// Line amounts and VAT rates at which a line's VAT to four places and its code's VAT to the cent
// part most often: each amount is Qty x Rate of a line (its Amount the cent figure), the rates
// those of the company's codes past and present.
inline constexpr const char *vatPartingAmounts[] = {"0.99", "100.005", "0.995", "2.675"};
inline constexpr const char *vatPartingRates[] = {"0.5", "2.5", "8.5", "17.5", "20"};

} // namespace tarvik::test
