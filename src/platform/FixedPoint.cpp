#include "platform/FixedPoint.h"

#include <iterator>

namespace tarvik::platform::fixedpoint {

int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

ParseStatus parseUnits(const QString &text, int decimals, int64_t maxUnits, int64_t &out) {
    out = 0;
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return ParseStatus::Ok;
    bool negative = false;
    int pos = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        pos = 1;
    }
    // The whole part stops growing once it is past the range; the digits are still checked.
    const __int128 tooLarge = __int128(maxUnits) + 1;
    __int128 whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    int extraDigit = -1; // the first digit beyond the scale, for rounding
    for (; pos < t.size(); ++pos) {
        const QChar c = t[pos];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!c.isDigit())
            return ParseStatus::Bad;
        seenDigit = true;
        const int d = c.digitValue();
        if (!seenPoint) {
            if (whole < tooLarge)
                whole = whole * 10 + d;
        } else if (fracDigits < decimals) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (extraDigit < 0) {
            extraDigit = d;
        }
    }
    if (!seenDigit)
        return ParseStatus::Bad;
    __int128 units = whole * pow10(decimals) + frac * pow10(decimals - fracDigits);
    if (extraDigit >= 5)
        ++units;
    if (units > maxUnits)
        return ParseStatus::OutOfRange;
    out = int64_t(negative ? -units : units);
    return ParseStatus::Ok;
}

bool roundToStep(int64_t units, int64_t step, int64_t &out) {
    if (step <= 1) {
        out = units;
        return true;
    }
    int64_t q = units / step;
    int64_t r = units % step;
    if (r < 0)
        r = -r;
    if (r >= step - r)
        q += units < 0 ? -1 : 1;
    return !__builtin_mul_overflow(q, step, &out) && out != INT64_MIN;
}

QString formatUnits(int64_t units, int scaleDecimals, int decimals) {
    const bool negative = units < 0;
    const uint64_t a = negative ? uint64_t(-(units + 1)) + 1 : uint64_t(units);
    const uint64_t scale = uint64_t(pow10(scaleDecimals));
    uint64_t whole = a / scale;
    uint64_t frac = (a % scale) / uint64_t(pow10(scaleDecimals - decimals));
    // Written backwards into one buffer: books and grids format an amount on every line.
    char16_t text[48];
    char16_t *p = std::end(text);
    for (int i = 0; i < decimals; ++i, frac /= 10)
        *--p = char16_t(u'0' + frac % 10);
    if (decimals > 0)
        *--p = u'.';
    do {
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative && units != 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), std::end(text) - p);
}

} // namespace tarvik::platform::fixedpoint
