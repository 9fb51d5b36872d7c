/*
 * Does the rounding arithmetic for document lines, VAT and totals. Intermediate products are kept
 * exact in 128 bits or in a PercentSum, and rounding comes last so that errors don't add up.
 */
#include "trading/common/DocumentMoney.h"

#include "platform/Rounding.h"

#include <map>

namespace tarvik::trading::common {

using platform::Money;
using platform::Round;

namespace {

// n / d rounded half to even; d > 0.
int64_t evenDivision(int64_t n, int64_t d) {
    int64_t q = n / d;
    const int64_t r = n % d;
    const int64_t twice = (r < 0 ? -r : r) * 2;
    // Division truncates toward zero, so the step goes away from zero: 25/10 stays 2, 35/10
    // becomes 4 and -35/10 becomes -4.
    if (twice > d || (twice == d && q % 2 != 0))
        q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

Money lineAmount(Money qty, Money rate, Money discount, bool discountByRate) {
    // Qty x Rate counts units squared: Scale^2 per whole.
    const __int128 gross = __int128(qty.units()) * rate.units();
    // A plain discount is scaled up to match gross: 3 x 2.50 less 0.50 gives 7.00. By rate, a
    // discount of 10 keeps 90%, giving 6.75.
    if (!discountByRate)
        return platform::roundedAmount(gross - __int128(discount.units()) * Money::Scale,
                                       Money::Scale, Round::Cent);
    const __int128 kept = __int128(100) * Money::Scale - discount.units();
    __int128 product = 0;
    if (__builtin_mul_overflow(gross, kept, &product))
        throw platform::MoneyRangeError();
    return platform::roundedAmount(product, __int128(100) * Money::Scale * Money::Scale,
                                   Round::Cent);
}

std::vector<Money> registerTaxes(const std::vector<RegisterLine> &lines) {
    std::vector<Money> taxes(lines.size());
    std::map<qint64, platform::PercentSum> exact;
    std::map<qint64, Money> registered;
    std::map<qint64, size_t> last;
    for (size_t i = 0; i < lines.size(); ++i) {
        const RegisterLine &l = lines[i];
        taxes[i] = platform::percentOf(l.amount, l.percent, Round::FourPlaces);
        exact[l.taxNo].add(l.amount, l.percent);
        registered[l.taxNo] += taxes[i];
        last[l.taxNo] = i;
    }
    // The last line of each code absorbs the rounding difference. Two lines of 0.16 at 10% have
    // 0.016 each; the code's total is 0.03, so the last becomes 0.014.
    for (const auto &[taxNo, i] : last)
        taxes[i] += exact[taxNo].rounded(Round::Cent) - registered[taxNo];
    return taxes;
}

Money withVat(Money amount, Money vatPercent) {
    return platform::percentOf(amount, Money::fromWhole(100) + vatPercent, Round::Cent);
}

RoundOff roundOffToWhole(Money grandTotal) {
    // 12.37 gives {true, 0.37}; 12.60 rounds up to 13 and gives {false, 0.40}. Halves go to the
    // even whole, and a zero difference returns false.
    const int64_t whole = evenDivision(grandTotal.units(), Money::Scale);
    const int64_t rest = grandTotal.units() - whole * Money::Scale;
    const Money r = Money::fromUnits(evenDivision(rest, Money::Scale / 100) * 100);
    if (r > Money())
        return {true, r};
    return {false, r.abs()};
}

} // namespace tarvik::trading::common
