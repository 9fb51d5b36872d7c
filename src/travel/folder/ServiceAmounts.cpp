/*
 * Multiplies decimal texts without rounding: the digits of the factors are multiplied as whole
 * numbers in 128 bits while the places behind their points are added up in scale, and the point is
 * put back into the result at the end.
 */
#include "travel/folder/ServiceAmounts.h"

namespace tarvik::travel::folder {

namespace {

__extension__ typedef __int128 Wide;

} // namespace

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
        // A factor without digits, such as an empty text, keeps mantissa 0 and makes the product
        // 0.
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
    // Runs on until a digit stands before the point: "-0.25" alone gives 25 with scale 2, written
    // "025", then "0.25". A zero product still gets its "0".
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
