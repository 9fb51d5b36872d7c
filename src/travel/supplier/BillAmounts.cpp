#include "travel/supplier/BillAmounts.h"

#include "core/session/TextFormat.h"

namespace tarvik::travel::supplier {

using platform::Money;

namespace {

// numerator / divisor, halves away from zero; the result must fit an amount.
Money roundedQuotient(__int128 numerator, __int128 divisor) {
    __int128 q = numerator / divisor;
    const __int128 r = numerator % divisor;
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += numerator < 0 ? -1 : 1;
    if (q > Money::MaxUnits || q < Money::MinUnits)
        throw platform::MoneyRangeError();
    return Money::fromUnits(int64_t(q));
}

} // namespace

Money timesQuantity(Money rate, platform::Quantity qty) {
    return roundedQuotient(__int128(rate.units()) * qty.units(), platform::Quantity::Scale);
}

Money percentOf(Money amount, Money percent) {
    return roundedQuotient(__int128(amount.units()) * percent.units(),
                           __int128(Money::Scale) * 100);
}

QString twoPlaces(Money amount) {
    return amount.toString(2);
}

} // namespace tarvik::travel::supplier
