/*
 * Works out amounts by multiplying the raw units of two fixed-point values in 128 bits and passing
 * the product to roundedAmount, with the divisor that takes out the extra scale. The result's
 * range is checked after rounding, in Money::fromWideUnits.
 */
#include "platform/Rounding.h"

namespace tarvik::platform {

namespace {

// Money units per step of each rounding.
constexpr __int128 stepOf(Round how) {
    switch (how) {
    case Round::Cent:
        return Money::Scale / 100;
    case Round::Whole:
        return Money::Scale;
    case Round::FourPlaces:
    case Round::FourPlacesThenCent:
        break;
    }
    return 1;
}

} // namespace

Money roundedAmount(__int128 numerator, __int128 divisor, Round how) {
    if (divisor == 0)
        return Money();
    // Two roundings can differ from one: 1.00496 becomes 1.0050 and then 1.01, where Cent alone
    // gives 1.00.
    if (how == Round::FourPlacesThenCent)
        return Money::fromWideUnits(roundedQuotient(numerator, divisor)).rounded(2);
    // Dividing by the step as well and multiplying it back rounds once, at the wanted place:
    // 1.2345 is 12,345 units, which at a step of 100 gives 123 steps, so 12,300 units or 1.23.
    const __int128 step = stepOf(how);
    // The product of two 64-bit numbers times a step of at most 10^4 stays inside 128 bits.
    return Money::fromWideUnits(roundedQuotient(numerator, divisor * step) * step);
}

Money percentOf(Money amount, Money percent, Round how) {
    return roundedAmount(__int128(amount.units()) * percent.units(), __int128(100) * Money::Scale,
                         how);
}

void PercentSum::add(Money amount, Money percent) {
    if (__builtin_add_overflow(units_, __int128(amount.units()) * percent.units(), &units_))
        throw MoneyRangeError();
}

Money PercentSum::rounded(Round how) const {
    return roundedAmount(units_, __int128(100) * Money::Scale, how);
}

Money timesQuantity(Money amount, Quantity quantity, Round how) {
    return roundedAmount(__int128(amount.units()) * quantity.units(), Quantity::Scale, how);
}

Money shareOf(Money amount, Money numerator, Money denominator, Round how) {
    return roundedAmount(__int128(amount.units()) * numerator.units(), denominator.units(), how);
}

Money timesFactor(Money amount, Money factor, Round how) {
    return roundedAmount(__int128(amount.units()) * factor.units(), Money::Scale, how);
}

} // namespace tarvik::platform
