#pragma once

#include "platform/Money.h"
#include "platform/Quantity.h"

#include <cstdint>

// Exact products of amounts, with the rounding named at the call: the one percentage of an
// amount, the one amount x quantity and the one share of an amount. Every product is worked out
// in 128 bits and rounded once (or, where named, twice) half away from zero; a rate is a decimal
// (a Money read from text or a column), never a double. A result beyond the range of amounts
// throws MoneyRangeError.
//
//     const Money vat = percentOf(net, code.rate, Round::Cent);          // 17.5 % of net
//     const Money line = timesQuantity(rate, qty, Round::FourPlaces);    // qty x rate
//     const Money net = shareOf(buy, hundred, hundred + rate, Round::Cent); // buy less its VAT
namespace tarvik::platform {

// How a worked-out amount is rounded; a half always goes away from zero.
enum class Round {
    Cent,               // straight to two places
    FourPlaces,         // straight to the currency's four places
    FourPlacesThenCent, // to four places first (a currency value), then that to two
    Whole,              // straight to a whole unit
};

// amount x percent / 100.
Money percentOf(Money amount, Money percent, Round how);

// A sum of percentages of amounts kept exact and rounded once when it is read: the VAT of a tax
// code over lines that each carry their own rate.
//
//     PercentSum vat;
//     for (const Line &l : lines) vat.add(l.amount, l.rate);
//     const Money posted = vat.rounded(Round::Cent);
class PercentSum {
public:
    void add(Money amount, Money percent);
    bool isZero() const { return units_ == 0; }
    bool isPositive() const { return units_ > 0; }
    Money rounded(Round how) const;

private:
    __int128 units_ = 0; // sum of amount units x percent units
};

// amount x quantity (a line's rate times its quantity).
Money timesQuantity(Money amount, Quantity quantity, Round how);
// amount x numerator / denominator (a charge spread over lines, an amount less the VAT it holds,
// a commission grossed up); zero when the denominator is zero.
Money shareOf(Money amount, Money numerator, Money denominator, Round how);
// amount x factor, the factor a decimal multiplier (an exchange rate, a unit factor).
Money timesFactor(Money amount, Money factor, Round how);

// value / divisor rounded half away from zero, for either sign of both (divisor not 0). Wide, so
// that the caller's type checks the range (FixedPoint::fromWideUnits).
constexpr __int128 roundedQuotient(__int128 value, __int128 divisor) {
    if (divisor < 0) {
        value = -value;
        divisor = -divisor;
    }
    const __int128 q = value / divisor;
    const __int128 r = value % divisor;
    if ((r < 0 ? -r : r) * 2 >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

// units x numerator / divisor of Money's units, rounded as named.
Money roundedAmount(__int128 numerator, __int128 divisor, Round how);

} // namespace tarvik::platform
