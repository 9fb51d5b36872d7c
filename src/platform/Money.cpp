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
    if (r >= step - r)
        q += units < 0 ? -1 : 1;
    return (Money::fromUnits(q) * step).units();
}

enum class ParseStatus { Ok, Bad, OutOfRange };

ParseStatus parseUnits(const QString &text, int64_t &out) {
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
    constexpr __int128 tooLarge = __int128(Money::MaxUnits) + 1;
    __int128 whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    int extraDigit = -1; // fifth decimal, for rounding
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
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (extraDigit < 0) {
            extraDigit = d;
        }
    }
    if (!seenDigit)
        return ParseStatus::Bad;
    __int128 units = whole * Money::Scale + frac * pow10(4 - fracDigits);
    if (extraDigit >= 5)
        ++units;
    if (units > Money::MaxUnits)
        return ParseStatus::OutOfRange;
    out = int64_t(negative ? -units : units);
    return ParseStatus::Ok;
}

// Units from a double count of them, refused when it does not fit in 64 bits.
int64_t unitsFromDouble(double units, const QString &shown) {
    if (!std::isfinite(units) || std::fabs(units) >= 9223372036854775808.0)
        throw MoneyRangeError(shown);
    return Money::fromUnits(static_cast<int64_t>(std::llround(units))).units();
}
} // namespace

MoneyRangeError::MoneyRangeError(const QString &amount)
    : UserError((amount.isEmpty() ? QStringLiteral("An amount")
                                  : QStringLiteral("The amount %1").arg(amount)) +
                QStringLiteral(" is outside the range of amounts, %1.").arg(Money::rangeText())) {}

QString Money::rangeText() {
    return QStringLiteral("-922,337,203,685,477.5807 to 922,337,203,685,477.5807");
}

void Money::throwOutOfRange() {
    throw MoneyRangeError();
}

Money Money::parse(const QString &text, bool *ok) {
    int64_t units = 0;
    const bool good = parseUnits(text, units) == ParseStatus::Ok;
    if (ok)
        *ok = good;
    return good ? Money(units) : Money();
}

std::optional<Money> Money::parseNumber(const QString &text) {
    int64_t units = 0;
    switch (parseUnits(text, units)) {
    case ParseStatus::Ok:
        return Money(units);
    case ParseStatus::OutOfRange:
        throw MoneyRangeError(text.trimmed());
    case ParseStatus::Bad:
        break;
    }
    return std::nullopt;
}

Money Money::fromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong whole = value.toLongLong();
        if (whole > MaxUnits / Scale || whole < MinUnits / Scale)
            throw MoneyRangeError(value.toString());
        return fromWhole(whole);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (value.toULongLong() > uint64_t(MaxUnits / Scale))
            throw MoneyRangeError(value.toString());
        return fromWhole(int64_t(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<Money>())
        return value.value<Money>();
    return parseNumber(value.toString()).value_or(Money());
}

Money Money::fromUnitsVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        if (value.toLongLong() == INT64_MIN)
            throw MoneyRangeError();
        return Money(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (value.toULongLong() > uint64_t(MaxUnits))
            throw MoneyRangeError();
        return Money(int64_t(value.toULongLong()));
    default:
        break;
    }
    // A server's NUMERIC sum arrives as text and may lie beyond 64 bits.
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qlonglong units = text.toLongLong(&ok);
    if (ok)
        return fromUnits(units);
    const double d = text.toDouble(&ok);
    return ok ? Money(unitsFromDouble(d, {})) : Money();
}

Money Money::fromDouble(double value) {
    const QString shown =
        std::fabs(value) < 1e21 ? QString::number(value, 'f', 0) : QString::number(value, 'g', 6);
    return Money(unitsFromDouble(value * Scale, shown));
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
    const long double units = static_cast<long double>(units_) * static_cast<long double>(factor);
    return Money(unitsFromDouble(static_cast<double>(units), {}));
}

Money Money::dividedBy(int64_t divisor) const {
    if (divisor == 0)
        return Money();
    int64_t q = units_ / divisor;
    int64_t r = units_ % divisor;
    if (r < 0)
        r = -r;
    // |divisor| may be INT64_MIN's size; r is smaller, so d - r never overflows.
    const uint64_t d = divisor < 0 ? uint64_t(0) - uint64_t(divisor) : uint64_t(divisor);
    if (uint64_t(r) >= d - uint64_t(r))
        q += ((units_ < 0) != (divisor < 0)) ? -1 : 1;
    return Money(q);
}

} // namespace tarvik::platform
