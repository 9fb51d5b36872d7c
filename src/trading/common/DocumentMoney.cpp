#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::common {

using platform::Money;

namespace {

using Wide = __int128;

// n / d rounded half away from zero; d > 0.
Wide roundedDivision(Wide n, Wide d) {
    const Wide q = n / d;
    const Wide r = n % d;
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

// n / d rounded half to even; d > 0.
Wide evenDivision(Wide n, Wide d) {
    Wide q = n / d;
    const Wide r = n % d;
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && q % 2 != 0))
        q += n < 0 ? -1 : 1;
    return q;
}

// Cents counted at ten-thousandths.
Money fromCents(Wide cents) {
    return Money::fromUnits(int64_t(cents * 100));
}

constexpr Wide kUnit = 10000; // Money's units per whole

} // namespace

Money cellNumber(const QString &text) {
    bool ok = false;
    const Money value = Money::parse(text, &ok);
    return ok ? value : Money();
}

Money lineAmount(Money qty, Money rate, Money discount, bool discountByRate) {
    // Qty x Rate counts units squared: kUnit^2 per whole.
    const Wide gross = Wide(qty.units()) * rate.units();
    if (discountByRate) {
        const Wide hundredPercent = 100 * kUnit;
        return fromCents(roundedDivision(gross * (hundredPercent - discount.units()),
                                         hundredPercent * kUnit * kUnit / 100));
    }
    return fromCents(roundedDivision(gross - Wide(discount.units()) * kUnit, kUnit * kUnit / 100));
}

Money registerTax(Money amount, Money percent) {
    const Wide rate = roundedDivision(percent.units(), 100);
    return Money::fromUnits(int64_t(roundedDivision(Wide(amount.units()) * rate, kUnit)));
}

Money percentOf(Money amount, Money percent) {
    return fromCents(
        roundedDivision(Wide(amount.units()) * percent.units(), 100 * kUnit * kUnit / 100));
}

Money withVat(Money amount, Money vatPercent) {
    const Wide exact =
        Wide(amount.units()) * (100 * kUnit) + Wide(amount.units()) * vatPercent.units();
    return fromCents(roundedDivision(exact, 100 * kUnit * kUnit / 100));
}

RoundOff roundOffToWhole(Money grandTotal) {
    const Wide whole = evenDivision(grandTotal.units(), kUnit);
    const Wide rest = Wide(grandTotal.units()) - whole * kUnit;
    const Money r = fromCents(evenDivision(rest, kUnit / 100));
    if (r > Money())
        return {true, r};
    return {false, r.abs()};
}

} // namespace tarvik::trading::common
