#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// The checked fixed-point number behind Money (four decimals) and Quantity (six): a 64-bit count
// of units, exact in every conversion, sum, difference and product. A result beyond
// +/-INT64_MAX units throws the type's own range error; nothing is ever cut to 64 bits or carried
// through a double.
//
//     struct MoneyScale { static constexpr int Decimals = 4; using RangeError = MoneyRangeError; };
//     using Money = FixedPoint<MoneyScale>;
//
// Products with a rate or a quantity and their rounding live in platform/Rounding.h.
namespace tarvik::platform {

namespace fixedpoint {

constexpr int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

enum class ParseStatus { Ok, Bad, OutOfRange };
// Parses "1234.5", "-0.25", "1,234.50", " 12 " into units of 10^-decimals, rounding the first
// digit beyond them half away from zero; empty text is zero. OutOfRange when |units| > maxUnits.
ParseStatus parseUnits(const QString &text, int decimals, int64_t maxUnits, int64_t &out);

// Rounds units to a multiple of `step`, halves away from zero; false when the result overflows.
bool roundToStep(int64_t units, int64_t step, int64_t &out);

// Text of units that count 10^-scaleDecimals, already rounded to `decimals` places; no grouping.
QString formatUnits(int64_t units, int scaleDecimals, int decimals);

// "-922,337,203,685,477.5807 to 922,337,203,685,477.5807": the range of a type with that scale.
QString rangeText(int scaleDecimals);

} // namespace fixedpoint

template <class Traits> class FixedPoint {
public:
    using RangeError = typename Traits::RangeError;
    static constexpr int Decimals = Traits::Decimals;
    static constexpr int64_t Scale = fixedpoint::pow10(Decimals);
    // Symmetric, so that negating or taking the absolute value never overflows.
    static constexpr int64_t MaxUnits = INT64_MAX;
    static constexpr int64_t MinUnits = -INT64_MAX;
    // The range as the messages show it.
    static QString rangeText() { return fixedpoint::rangeText(Decimals); }

    constexpr FixedPoint() = default;
    static constexpr FixedPoint fromUnits(int64_t units) {
        return FixedPoint(checked(units == INT64_MIN, units));
    }
    static constexpr FixedPoint fromWhole(int64_t whole) {
        int64_t units = 0;
        const bool overflowed = __builtin_mul_overflow(whole, Scale, &units);
        return FixedPoint(checked(overflowed, units));
    }
    // Units given as a wider integer (a product worked out in 128 bits), refused beyond the range.
    static constexpr FixedPoint fromWideUnits(__int128 units) {
        return FixedPoint(checked(units > MaxUnits || units < MinUnits, int64_t(units)));
    }
    // Parses "1234.5", "-0.25", "1,234.50", " 12 "; empty text is zero; a digit beyond the scale
    // rounds half away from zero. Sets ok=false on bad text and on a number outside the range.
    static FixedPoint parse(const QString &text, bool *ok = nullptr);
    // No value for text that is not a number; RangeError for a number outside the range.
    static std::optional<FixedPoint> parseNumber(const QString &text);
    // Reads a database value (number, numeric text or null) exactly to the scale; a number
    // outside the range throws RangeError naming it.
    static FixedPoint fromVariant(const QVariant &value);
    // A database value that already counts units (a SUM of units): a whole number, or a server's
    // numeric text read exactly. Null and "" are zero; a fraction of a unit, text that is no
    // number and a number beyond the range throw RangeError.
    static FixedPoint fromUnitsVariant(const QVariant &value);
    // The nearest unit to a double (SQLite keeps NUMERIC as one); RangeError when it lies beyond.
    static FixedPoint fromDouble(double value);

    constexpr int64_t units() const { return units_; }
    // For charts and for ratios that are only shown; never in a sum or a stored amount.
    double toDouble() const { return double(units_) / double(Scale); }
    // Half-away-from-zero rounding to the given number of decimals (0..Decimals).
    FixedPoint rounded(int decimals = 2) const;
    // "0.00" style text with the given decimals, rounded half away from zero; no grouping.
    QString toString(int decimals = 2) const;
    // The exact number without trailing zeros: "1500", "1500.5", "-0.25".
    QString toPlainText() const;
    // Bound value for SQL: exact decimal text that both back ends convert to NUMERIC.
    QVariant toVariant() const { return QVariant(toString(Decimals)); }
    // Bound value for a column that keeps whole units (BIGINT).
    QVariant toUnitsVariant() const { return QVariant(qlonglong(units_)); }

    constexpr bool isZero() const { return units_ == 0; }
    constexpr FixedPoint abs() const { return FixedPoint(units_ < 0 ? -units_ : units_); }
    constexpr FixedPoint operator-() const { return FixedPoint(-units_); }
    constexpr FixedPoint operator+(FixedPoint o) const {
        int64_t units = 0;
        const bool overflowed = __builtin_add_overflow(units_, o.units_, &units);
        return FixedPoint(checked(overflowed, units));
    }
    constexpr FixedPoint operator-(FixedPoint o) const {
        int64_t units = 0;
        const bool overflowed = __builtin_sub_overflow(units_, o.units_, &units);
        return FixedPoint(checked(overflowed, units));
    }
    FixedPoint &operator+=(FixedPoint o) { return *this = *this + o; }
    FixedPoint &operator-=(FixedPoint o) { return *this = *this - o; }
    constexpr FixedPoint operator*(int64_t k) const {
        int64_t units = 0;
        const bool overflowed = __builtin_mul_overflow(units_, k, &units);
        return FixedPoint(checked(overflowed, units));
    }
    // Divides by a whole number, rounding half away from zero to the scale; 0 for a divisor of 0.
    FixedPoint dividedBy(int64_t divisor) const;
    constexpr auto operator<=>(const FixedPoint &) const = default;

private:
    constexpr explicit FixedPoint(int64_t units) : units_(units) {}
    // The units when the operation neither overflowed nor reached the one value outside the range.
    static constexpr int64_t checked(bool overflowed, int64_t units) {
        if (overflowed || units == INT64_MIN)
            throwOutOfRange();
        return units;
    }
    [[noreturn]] static void throwOutOfRange(const QString &shown = {});
    int64_t units_ = 0;
};

} // namespace tarvik::platform
