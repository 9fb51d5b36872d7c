#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace tarvik::platform {

// Fixed-point amount in ten-thousandths; totals never go through a double.
class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromWhole(int64_t whole) { return Money(whole * Scale); }
    // Parses "1234.5", "-0.25", "1,234.50", " 12 "; empty text is zero. Sets ok=false on bad text.
    static Money parse(const QString &text, bool *ok = nullptr);
    // Reads a database value (number, numeric text or null) exactly to four places.
    static Money fromVariant(const QVariant &value);
    static Money fromDouble(double value);

    constexpr int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    // Half-away-from-zero rounding to the given number of decimals (0..4).
    Money rounded(int decimals = 2) const;
    // "0.00" style text with the given decimals, rounded half away from zero; no grouping.
    QString toString(int decimals = 2) const;
    // Bound value for SQL: exact decimal text that both back ends convert to NUMERIC.
    QVariant toVariant() const { return QVariant(toString(4)); }

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Money abs() const { return Money(units_ < 0 ? -units_ : units_); }
    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    Money &operator+=(Money o) { units_ += o.units_; return *this; }
    Money &operator-=(Money o) { units_ -= o.units_; return *this; }
    constexpr Money operator*(int64_t k) const { return Money(units_ * k); }
    // Multiplies by a decimal factor (rate, quantity) given as text or double, rounding to 4 places.
    Money times(double factor) const;
    Money percent(double rate) const { return times(rate / 100.0); }
    // Divides by a whole number, rounding half away from zero to four places.
    Money dividedBy(int64_t divisor) const;
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(int64_t units) : units_(units) {}
    int64_t units_ = 0;
};

} // namespace tarvik::platform

Q_DECLARE_METATYPE(tarvik::platform::Money)
