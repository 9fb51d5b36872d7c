#pragma once

#include "platform/Errors.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace tarvik::platform {

// A quantity outside the range Quantity holds; refused, never cut to 64 bits.
class QuantityRangeError : public UserError {
public:
    explicit QuantityRangeError(const QString &quantity = {});
};

// Fixed-point quantity in millionths, for the NUMERIC(19,6) quantity columns: stock, document
// lines, unit factors. Sums and products never go through a double; every result beyond
// +/-9,223,372,036,854.775807 throws QuantityRangeError.
class Quantity {
public:
    static constexpr int64_t Scale = 1000000;
    static constexpr int Decimals = 6;
    // Symmetric, so that negating never overflows.
    static constexpr int64_t MaxUnits = INT64_MAX;
    static constexpr int64_t MinUnits = -INT64_MAX;

    constexpr Quantity() = default;
    static constexpr Quantity fromUnits(int64_t millionths) {
        return Quantity(checked(millionths == INT64_MIN, millionths));
    }
    static constexpr Quantity fromWhole(int64_t whole) {
        int64_t units = 0;
        const bool overflowed = __builtin_mul_overflow(whole, Scale, &units);
        return Quantity(checked(overflowed, units));
    }
    // Parses "12", "-0.5", "1,234.125"; empty text is zero; a seventh decimal rounds half away
    // from zero. Sets ok=false on bad text and on a quantity outside the range.
    static Quantity parse(const QString &text, bool *ok = nullptr);
    // No value for text that is not a number; QuantityRangeError for one outside the range.
    static std::optional<Quantity> parseNumber(const QString &text);
    // Reads a database value (number, numeric text or null) exactly to six places.
    static Quantity fromVariant(const QVariant &value);
    // A database value that already counts millionths (a SUM of units).
    static Quantity fromUnitsVariant(const QVariant &value);

    constexpr int64_t units() const { return units_; }
    // For drawing only (a chart's bar); never in a sum.
    double toDouble() const { return double(units_) / Scale; }
    // Half-away-from-zero rounding to the given number of decimals (0..6).
    Quantity rounded(int decimals) const;
    // "0.00" style text with the given decimals, rounded half away from zero; no grouping.
    QString toString(int decimals = 2) const;
    // Bound value for SQL: exact decimal text that both back ends convert to NUMERIC.
    QVariant toVariant() const { return QVariant(toString(Decimals)); }

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Quantity abs() const { return Quantity(units_ < 0 ? -units_ : units_); }
    constexpr Quantity operator-() const { return Quantity(-units_); }
    constexpr Quantity operator+(Quantity o) const {
        int64_t units = 0;
        const bool overflowed = __builtin_add_overflow(units_, o.units_, &units);
        return Quantity(checked(overflowed, units));
    }
    constexpr Quantity operator-(Quantity o) const {
        int64_t units = 0;
        const bool overflowed = __builtin_sub_overflow(units_, o.units_, &units);
        return Quantity(checked(overflowed, units));
    }
    Quantity &operator+=(Quantity o) { return *this = *this + o; }
    Quantity &operator-=(Quantity o) { return *this = *this - o; }
    constexpr Quantity operator*(int64_t k) const {
        int64_t units = 0;
        const bool overflowed = __builtin_mul_overflow(units_, k, &units);
        return Quantity(checked(overflowed, units));
    }
    // The product with a factor (a unit's PMUNITVALUE), rounded half away from zero to six places.
    Quantity operator*(Quantity factor) const;
    constexpr auto operator<=>(const Quantity &) const = default;

private:
    constexpr explicit Quantity(int64_t units) : units_(units) {}
    static constexpr int64_t checked(bool overflowed, int64_t units) {
        if (overflowed || units == INT64_MIN)
            throwOutOfRange();
        return units;
    }
    [[noreturn]] static void throwOutOfRange();
    int64_t units_ = 0;
};

} // namespace tarvik::platform

Q_DECLARE_METATYPE(tarvik::platform::Quantity)
