#pragma once

#include "platform/Errors.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace tarvik::platform {

// An amount outside the range Money holds; the amount is refused, never cut to 64 bits.
class MoneyRangeError : public UserError {
public:
    // `amount`: the amount as given, when there is one to name.
    explicit MoneyRangeError(const QString &amount = {});
};

// Fixed-point amount in ten-thousandths; totals never go through a double. Every conversion and
// every sum, difference and product is checked: a result beyond +/-922,337,203,685,477.5807
// throws MoneyRangeError.
class Money {
public:
    static constexpr int64_t Scale = 10000;
    // Symmetric, so that negating or taking the absolute value of an amount never overflows.
    static constexpr int64_t MaxUnits = INT64_MAX;
    static constexpr int64_t MinUnits = -INT64_MAX;
    // The range as the messages show it.
    static QString rangeText();

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t tenThousandths) {
        return Money(checked(tenThousandths == INT64_MIN, tenThousandths));
    }
    static constexpr Money fromWhole(int64_t whole) {
        int64_t units = 0;
        const bool overflowed = __builtin_mul_overflow(whole, Scale, &units);
        return Money(checked(overflowed, units));
    }
    // Parses "1234.5", "-0.25", "1,234.50", " 12 "; empty text is zero. Sets ok=false on bad text
    // and on an amount outside the range.
    static Money parse(const QString &text, bool *ok = nullptr);
    // No value for text that is not a number; MoneyRangeError for a number outside the range.
    static std::optional<Money> parseNumber(const QString &text);
    // Reads a database value (number, numeric text or null) exactly to four places; a number
    // outside the range throws MoneyRangeError.
    static Money fromVariant(const QVariant &value);
    // A database value that already counts ten-thousandths (a SUM of units), checked likewise.
    static Money fromUnitsVariant(const QVariant &value);
    static Money fromDouble(double value);

    constexpr int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    // Half-away-from-zero rounding to the given number of decimals (0..4).
    Money rounded(int decimals = 2) const;
    // "0.00" style text with the given decimals, rounded half away from zero; no grouping.
    QString toString(int decimals = 2) const;
    // The exact amount without trailing zeros: "1500", "1500.5", "-0.25".
    QString toPlainText() const;
    // Bound value for SQL: exact decimal text that both back ends convert to NUMERIC.
    QVariant toVariant() const { return QVariant(toString(4)); }

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Money abs() const { return Money(units_ < 0 ? -units_ : units_); }
    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money operator+(Money o) const {
        int64_t units = 0;
        const bool overflowed = __builtin_add_overflow(units_, o.units_, &units);
        return Money(checked(overflowed, units));
    }
    constexpr Money operator-(Money o) const {
        int64_t units = 0;
        const bool overflowed = __builtin_sub_overflow(units_, o.units_, &units);
        return Money(checked(overflowed, units));
    }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    constexpr Money operator*(int64_t k) const {
        int64_t units = 0;
        const bool overflowed = __builtin_mul_overflow(units_, k, &units);
        return Money(checked(overflowed, units));
    }
    // Multiplies by a decimal factor (rate, quantity) given as text or double, rounding to 4
    // places.
    Money times(double factor) const;
    Money percent(double rate) const { return times(rate / 100.0); }
    // Divides by a whole number, rounding half away from zero to four places.
    Money dividedBy(int64_t divisor) const;
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(int64_t units) : units_(units) {}
    // The units when the operation neither overflowed nor reached the one value outside the range.
    static constexpr int64_t checked(bool overflowed, int64_t units) {
        if (overflowed || units == INT64_MIN)
            throwOutOfRange();
        return units;
    }
    [[noreturn]] static void throwOutOfRange();
    int64_t units_ = 0;
};

} // namespace tarvik::platform

Q_DECLARE_METATYPE(tarvik::platform::Money)
