/*
 * Converts amounts between text, database values, doubles and a 64-bit count of their smallest
 * unit. The `fixedpoint` functions do the integer work for any scale, and the `FixedPoint` members
 * call them with the decimals and limits of their type. Halves round away from zero throughout. A
 * value beyond the range throws, except in `parse`, which reports it through its flag.
 */
#include "platform/FixedPoint.h"

#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvik::platform {

namespace fixedpoint {

// `out` stays 0 unless the result is Ok, and blank text is Ok with 0. With two decimals
// "-1,234.567" gives whole 1234, fraction 56 and extra digit 7, hence 123457 and finally -123457.
ParseStatus parseUnits(const QString &text, int decimals, int64_t maxUnits, int64_t &out) {
    out = 0;
    QString t = text.trimmed();
    // Commas go wherever they stand; their grouping is not checked.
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
        // A second point ends up here and is refused. Decimal digits of other scripts pass, and
        // `digitValue` turns them into numbers.
        if (!c.isDigit())
            return ParseStatus::Bad;
        seenDigit = true;
        const int d = c.digitValue();
        if (!seenPoint) {
            // The stop keeps `whole` below about ten times the range, so the scaling further down
            // fits in 128 bits however long the text is.
            if (whole < tooLarge)
                whole = whole * 10 + d;
        } else if (fracDigits < decimals) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (extraDigit < 0) {
            // One digit decides the rounding: 0.12499 at two decimals keeps the 4 and stays 0.12.
            extraDigit = d;
        }
    }
    // Refuses a lone sign or point, while "5." and ".5" are numbers.
    if (!seenDigit)
        return ParseStatus::Bad;
    // A short fraction is filled up to the scale: "1.5" with four decimals is 1 x 10000 + 5 x 1000
    // = 15000.
    __int128 units = whole * pow10(decimals) + frac * pow10(decimals - fracDigits);
    if (extraDigit >= 5)
        ++units;
    // Tested after rounding, which can itself push the value over the limit.
    if (units > maxUnits)
        return ParseStatus::OutOfRange;
    out = int64_t(negative ? -units : units);
    return ParseStatus::Ok;
}

// On false `out` holds no usable value.
bool roundToStep(int64_t units, int64_t step, int64_t &out) {
    if (step <= 1) {
        out = units;
        return true;
    }
    int64_t q = units / step;
    int64_t r = units % step;
    if (r < 0)
        r = -r;
    // Means 2r >= step without the doubling that could overflow. For -1250 and step 100, q is -12
    // and r is 50, so q becomes -13 and the result -1300.
    if (r >= step - r)
        q += units < 0 ? -1 : 1;
    // INT64_MIN is refused along with overflow, which keeps the range the same size on both sides
    // of zero.
    return !__builtin_mul_overflow(q, step, &out) && out != INT64_MIN;
}

// Digits beyond `decimals` are cut, so the caller rounds first; `decimals` must lie between 0 and
// `scaleDecimals`. Units -12345 at scale 4 with two decimals print as "-1.23".
QString formatUnits(int64_t units, int scaleDecimals, int decimals) {
    const bool negative = units < 0;
    // Adding 1 before negating gives the size of INT64_MIN too, which has no positive counterpart
    // in 64 bits.
    const uint64_t a = negative ? uint64_t(-(units + 1)) + 1 : uint64_t(units);
    const uint64_t scale = uint64_t(pow10(scaleDecimals));
    uint64_t whole = a / scale;
    uint64_t frac = (a % scale) / uint64_t(pow10(scaleDecimals - decimals));
    // Written backwards into one buffer: books and grids format an amount on every line.
    char16_t text[48];
    char16_t *p = std::end(text);
    // Runs a fixed number of times so that leading zeros are kept: a fraction of 5 prints as "05".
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
    // This constructor copies the characters, so the local buffer may go.
    return QString(reinterpret_cast<const QChar *>(p), std::end(text) - p);
}

QString rangeText(int scaleDecimals) {
    QString max = formatUnits(INT64_MAX, scaleDecimals, scaleDecimals);
    const qsizetype point = max.indexOf(QLatin1Char('.'));
    // Works from the right, so an inserted comma does not shift the places still to come.
    for (qsizetype i = (point < 0 ? max.size() : point) - 3; i > 0; i -= 3)
        max.insert(i, QLatin1Char(','));
    return QStringLiteral("-%1 to %1").arg(max);
}

} // namespace fixedpoint

using fixedpoint::ParseStatus;

template <class T> void FixedPoint<T>::throwOutOfRange(const QString &shown) {
    throw RangeError(shown);
}

template <class T> FixedPoint<T> FixedPoint<T>::parse(const QString &text, bool *ok) {
    int64_t units = 0;
    const bool good = fixedpoint::parseUnits(text, Decimals, MaxUnits, units) == ParseStatus::Ok;
    if (ok)
        *ok = good;
    return good ? FixedPoint(units) : FixedPoint();
}

// Text that is no number gives an empty result, whereas a number too large throws; blank text is
// zero.
template <class T> std::optional<FixedPoint<T>> FixedPoint<T>::parseNumber(const QString &text) {
    int64_t units = 0;
    switch (fixedpoint::parseUnits(text, Decimals, MaxUnits, units)) {
    case ParseStatus::Ok:
        return FixedPoint(units);
    case ParseStatus::OutOfRange:
        throwOutOfRange(text.trimmed());
    case ParseStatus::Bad:
        break;
    }
    return std::nullopt;
}

// Here a number counts whole amounts, so an integer 5 means 5, not five units. Null gives zero,
// and so does text that is no number.
template <class T> FixedPoint<T> FixedPoint<T>::fromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return FixedPoint();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong whole = value.toLongLong();
        // Compared before scaling, because the scaled product might not fit in 64 bits.
        if (whole > MaxUnits / Scale || whole < MinUnits / Scale)
            throwOutOfRange(value.toString());
        return fromWhole(whole);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (value.toULongLong() > uint64_t(MaxUnits / Scale))
            throwOutOfRange(value.toString());
        return fromWhole(int64_t(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<FixedPoint>())
        return value.value<FixedPoint>();
    return parseNumber(value.toString()).value_or(FixedPoint());
}

// The counterpart of `fromVariant` for values that already count units, such as sums over a units
// column: no scale is applied.
template <class T> FixedPoint<T> FixedPoint<T>::fromUnitsVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return FixedPoint();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return fromUnits(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (value.toULongLong() > uint64_t(MaxUnits))
            throwOutOfRange();
        return FixedPoint(int64_t(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole double is exact as it stands; a fraction of a unit is not something we hold.
        const double units = value.toDouble();
        // The bound is 2^63, which a double holds exactly, unlike INT64_MAX. Casting anything from
        // there on to int64 would be undefined.
        if (!std::isfinite(units) || std::fabs(units) >= 9223372036854775808.0)
            throwOutOfRange();
        if (units != std::trunc(units))
            throw UserError(
                QStringLiteral("A sum of units came back as %1, which is not a whole number.")
                    .arg(QString::number(units, 'g', 17)));
        return fromUnits(int64_t(units));
    }
    default:
        break;
    }
    // A server's NUMERIC sum arrives as text and may lie beyond 64 bits: read it exactly.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return FixedPoint();
    // Parsing with no decimals would quietly round "12.5" to 13, so only a zero fraction such as
    // "12.000" is let through.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+(\\.0*)?$"));
    if (!whole.match(text).hasMatch())
        throw UserError(
            QStringLiteral("A sum of units came back as %1, which is not a whole number.")
                .arg(text));
    int64_t units = 0;
    if (fixedpoint::parseUnits(text, 0, MaxUnits, units) != ParseStatus::Ok)
        throwOutOfRange();
    return FixedPoint(units);
}

template <class T> FixedPoint<T> FixedPoint<T>::fromDouble(double value) {
    const double units = value * double(Scale);
    // The number's text is made only for the message: reports read one or two a row.
    if (!std::isfinite(units) || std::fabs(units) >= 9223372036854775808.0)
        throwOutOfRange(std::fabs(value) < 1e21 ? QString::number(value, 'f', 0)
                                                : QString::number(value, 'g', 6));
    return fromUnits(static_cast<int64_t>(std::llround(units)));
}

template <class T> FixedPoint<T> FixedPoint<T>::rounded(int decimals) const {
    if (decimals >= Decimals)
        return *this;
    int64_t units = 0;
    // Two decimals on a scale of four give step 100, turning 12350 units into 12400. Negative
    // `decimals` count as 0.
    if (!fixedpoint::roundToStep(units_, fixedpoint::pow10(Decimals - std::max(decimals, 0)),
                                 units))
        throwOutOfRange();
    return FixedPoint(units);
}

template <class T> QString FixedPoint<T>::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, Decimals);
    // Rounding comes first because `formatUnits` only cuts; it also turns a tiny negative into
    // plain zero, so no "-0.00" appears. Close to the limit the rounding can throw.
    return fixedpoint::formatUnits(rounded(decimals).units_, Decimals, decimals);
}

template <class T> QString FixedPoint<T>::toPlainText() const {
    QString text = toString(Decimals);
    // Stops at the point, so "100.0000" becomes "100." and then "100". This relies on the type
    // having at least one decimal.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

template <class T> FixedPoint<T> FixedPoint<T>::dividedBy(int64_t divisor) const {
    // Dividing by zero gives zero instead of failing.
    if (divisor == 0)
        return FixedPoint();
    int64_t q = units_ / divisor;
    int64_t r = units_ % divisor;
    if (r < 0)
        r = -r;
    // |divisor| may be INT64_MIN's size; r is smaller, so d - r never overflows.
    const uint64_t d = divisor < 0 ? uint64_t(0) - uint64_t(divisor) : uint64_t(divisor);
    // For -7 / 2, q is -3 and r is 1, so q becomes -4. The direction comes from the two signs,
    // since q may be 0, as in 1 / -2, which gives -1.
    if (uint64_t(r) >= d - uint64_t(r))
        q += ((units_ < 0) != (divisor < 0)) ? -1 : 1;
    return FixedPoint(q);
}

// The member bodies are visible only in this file, so another scale needs its own line here or it
// will not link.
template class FixedPoint<MoneyScale>;
template class FixedPoint<QuantityScale>;

} // namespace tarvik::platform
