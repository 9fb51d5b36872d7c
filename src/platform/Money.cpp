#include "platform/Money.h"

#include "platform/FixedPoint.h"

#include <cmath>

namespace tarvik::platform {

namespace {

using fixedpoint::ParseStatus;

ParseStatus parseMoneyUnits(const QString &text, int64_t &out) {
    return fixedpoint::parseUnits(text, 4, Money::MaxUnits, out);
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
    const bool good = parseMoneyUnits(text, units) == ParseStatus::Ok;
    if (ok)
        *ok = good;
    return good ? Money(units) : Money();
}

std::optional<Money> Money::parseNumber(const QString &text) {
    int64_t units = 0;
    switch (parseMoneyUnits(text, units)) {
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
    const double units = value * Scale;
    // The amount's text is made only for the message: reports read one or two amounts a row.
    if (!std::isfinite(units) || std::fabs(units) >= 9223372036854775808.0)
        throw MoneyRangeError(std::fabs(value) < 1e21 ? QString::number(value, 'f', 0)
                                                      : QString::number(value, 'g', 6));
    return Money(unitsFromDouble(units, {}));
}

Money Money::rounded(int decimals) const {
    if (decimals >= 4)
        return *this;
    int64_t units = 0;
    if (!fixedpoint::roundToStep(units_, fixedpoint::pow10(4 - std::max(decimals, 0)), units))
        throwOutOfRange();
    return Money(units);
}

QString Money::toPlainText() const {
    QString text = toString(4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString Money::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    return fixedpoint::formatUnits(rounded(decimals).units_, 4, decimals);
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
