#include "platform/Quantity.h"

#include "platform/FixedPoint.h"

#include <cmath>

namespace tarvik::platform {

using fixedpoint::ParseStatus;

namespace {

ParseStatus parseQuantityUnits(const QString &text, int64_t &out) {
    return fixedpoint::parseUnits(text, Quantity::Decimals, Quantity::MaxUnits, out);
}

} // namespace

QuantityRangeError::QuantityRangeError(const QString &quantity)
    : UserError((quantity.isEmpty() ? QStringLiteral("A quantity")
                                    : QStringLiteral("The quantity %1").arg(quantity)) +
                QStringLiteral(" is outside the range of quantities, "
                               "-9,223,372,036,854.775807 to 9,223,372,036,854.775807.")) {}

void Quantity::throwOutOfRange() {
    throw QuantityRangeError();
}

Quantity Quantity::parse(const QString &text, bool *ok) {
    int64_t units = 0;
    const bool good = parseQuantityUnits(text, units) == ParseStatus::Ok;
    if (ok)
        *ok = good;
    return good ? Quantity(units) : Quantity();
}

std::optional<Quantity> Quantity::parseNumber(const QString &text) {
    int64_t units = 0;
    switch (parseQuantityUnits(text, units)) {
    case ParseStatus::Ok:
        return Quantity(units);
    case ParseStatus::OutOfRange:
        throw QuantityRangeError(text.trimmed());
    case ParseStatus::Bad:
        break;
    }
    return std::nullopt;
}

Quantity Quantity::fromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return Quantity();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong whole = value.toLongLong();
        if (whole > MaxUnits / Scale || whole < MinUnits / Scale)
            throw QuantityRangeError(value.toString());
        return fromWhole(whole);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (value.toULongLong() > uint64_t(MaxUnits / Scale))
            throw QuantityRangeError(value.toString());
        return fromWhole(int64_t(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: {
        // SQLite keeps NUMERIC as a double: the nearest millionth is the stored quantity.
        const double units = value.toDouble() * double(Scale);
        if (!std::isfinite(units) || std::fabs(units) >= 9223372036854775808.0)
            throw QuantityRangeError(value.toString());
        return fromUnits(static_cast<int64_t>(std::llround(units)));
    }
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<Quantity>())
        return value.value<Quantity>();
    return parseNumber(value.toString()).value_or(Quantity());
}

Quantity Quantity::fromUnitsVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return Quantity();
    bool ok = false;
    const qlonglong units = value.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        // A server's NUMERIC sum arrives as text and may lie beyond 64 bits.
        if (value.toString().trimmed().isEmpty())
            return Quantity();
        throw QuantityRangeError();
    }
    return fromUnits(units);
}

Quantity Quantity::rounded(int decimals) const {
    if (decimals >= Decimals)
        return *this;
    int64_t units = 0;
    if (!fixedpoint::roundToStep(units_, fixedpoint::pow10(Decimals - std::max(decimals, 0)),
                                 units))
        throwOutOfRange();
    return Quantity(units);
}

QString Quantity::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, Decimals);
    return fixedpoint::formatUnits(rounded(decimals).units_, Decimals, decimals);
}

Quantity Quantity::operator*(Quantity factor) const {
    const __int128 product = __int128(units_) * factor.units_;
    __int128 q = product / Scale;
    __int128 r = product % Scale;
    if (r < 0)
        r = -r;
    if (r * 2 >= Scale)
        q += product < 0 ? -1 : 1;
    if (q > MaxUnits || q < MinUnits)
        throwOutOfRange();
    return Quantity(int64_t(q));
}

} // namespace tarvik::platform
