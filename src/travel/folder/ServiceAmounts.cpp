#include "travel/folder/ServiceAmounts.h"

namespace tarvik::travel::folder {

using platform::Money;

namespace {

__extension__ typedef __int128 Wide;

// Rounds n / d half away from zero; d is positive.
Wide roundedQuotient(Wide n, Wide d) {
    const Wide q = n / d, r = n % d;
    if (r * 2 >= d)
        return q + 1;
    if (r * 2 <= -d)
        return q - 1;
    return q;
}

Money fromWide(Wide units) {
    if (units > Wide(Money::MaxUnits) || units < Wide(Money::MinUnits))
        return Money::fromUnits(INT64_MIN); // throws the range error
    return Money::fromUnits(int64_t(units));
}

} // namespace

Money scaledQuotient(Money a, Money b, Money c) {
    if (c.isZero())
        return Money();
    Wide n = Wide(a.units()) * Wide(b.units());
    Wide d = Wide(c.units());
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return fromWide(roundedQuotient(n, d));
}

Money roundedProduct(Money a, Money b) {
    return fromWide(roundedQuotient(Wide(a.units()) * Wide(b.units()), Wide(Money::Scale)));
}

QString exactProductText(const QStringList &factors) {
    Wide value = 1;
    int scale = 0;
    for (const QString &factor : factors) {
        QString digits = factor.trimmed();
        const bool negative = digits.startsWith(QLatin1Char('-'));
        if (negative)
            digits.remove(0, 1);
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        if (point >= 0) {
            scale += int(digits.size() - point - 1);
            digits.remove(point, 1);
        }
        Wide mantissa = 0;
        for (QChar ch : std::as_const(digits)) {
            if (!ch.isDigit())
                return QStringLiteral("0");
            if (__builtin_mul_overflow(mantissa, Wide(10), &mantissa) ||
                __builtin_add_overflow(mantissa, Wide(ch.digitValue()), &mantissa))
                return QString();
        }
        if (__builtin_mul_overflow(value, negative ? -mantissa : mantissa, &value))
            return QString();
    }
    const bool negative = value < 0;
    QString text;
    for (Wide v = negative ? -value : value; v > 0 || int(text.size()) <= scale; v /= 10)
        text.prepend(QChar(u'0' + int(v % 10)));
    if (scale > 0) {
        text.insert(text.size() - scale, QLatin1Char('.'));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return negative && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

} // namespace tarvik::travel::folder
