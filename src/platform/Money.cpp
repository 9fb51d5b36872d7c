#include "platform/Money.h"

#include <cmath>

namespace tarvik::platform {

namespace {
int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Rounds units to a multiple of `step`, halves away from zero.
int64_t roundToStep(int64_t units, int64_t step) {
    if (step <= 1)
        return units;
    int64_t q = units / step;
    int64_t r = units % step;
    if (r < 0)
        r = -r;
    if (r * 2 >= step)
        q += units < 0 ? -1 : 1;
    return q * step;
}
} // namespace

Money Money::parse(const QString &text, bool *ok) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (ok)
        *ok = true;
    if (t.isEmpty())
        return Money();
    bool negative = false;
    int pos = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        pos = 1;
    }
    int64_t whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    int extraDigit = -1; // fifth decimal, for rounding
    for (; pos < t.size(); ++pos) {
        QChar c = t[pos];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!c.isDigit()) {
            if (ok)
                *ok = false;
            return Money();
        }
        seenDigit = true;
        int d = c.digitValue();
        if (!seenPoint) {
            if (whole > (INT64_MAX / Scale - 9) / 10) {
                if (ok)
                    *ok = false;
                return Money();
            }
            whole = whole * 10 + d;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (extraDigit < 0) {
            extraDigit = d;
        }
    }
    if (!seenDigit) {
        if (ok)
            *ok = false;
        return Money();
    }
    int64_t units = whole * Scale + frac * pow10(4 - fracDigits);
    if (extraDigit >= 5)
        ++units;
    return Money(negative ? -units : units);
}

Money Money::fromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money(value.toLongLong() * Scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    if (value.canConvert<Money>() && value.userType() == qMetaTypeId<Money>())
        return value.value<Money>();
    return parse(value.toString());
}

Money Money::fromDouble(double value) {
    return Money(static_cast<int64_t>(std::llround(value * Scale)));
}

Money Money::rounded(int decimals) const {
    if (decimals >= 4)
        return *this;
    return Money(roundToStep(units_, pow10(4 - std::max(decimals, 0))));
}

QString Money::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    int64_t r = rounded(decimals).units_;
    bool negative = r < 0;
    uint64_t a = negative ? uint64_t(-(r + 1)) + 1 : uint64_t(r);
    uint64_t whole = a / Scale;
    uint64_t frac = (a % Scale) / uint64_t(pow10(4 - decimals));
    QString s = QString::number(whole);
    if (decimals > 0)
        s += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    if (negative && r != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

Money Money::times(double factor) const {
    long double v = static_cast<long double>(units_) * static_cast<long double>(factor);
    return Money(static_cast<int64_t>(std::llround(static_cast<double>(v))));
}

Money Money::dividedBy(int64_t divisor) const {
    if (divisor == 0)
        return Money();
    int64_t q = units_ / divisor;
    int64_t r = units_ % divisor;
    if (r < 0)
        r = -r;
    int64_t d = divisor < 0 ? -divisor : divisor;
    if (r * 2 >= d)
        q += ((units_ < 0) != (divisor < 0)) ? -1 : 1;
    return Money(q);
}

} // namespace tarvik::platform
