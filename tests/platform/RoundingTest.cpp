/*
 * Checks percentages, multiples and shares of amounts, which are worked out exactly and then
 * rounded in the way the call names: to a whole, a cent, four places, or four places and then a
 * cent. Tables of inputs are run through the functions and compared with amounts parsed from text.
 * Further cases sit at the limit, where the product in between is far larger than the result. The
 * last test feeds the same database sums to Money and Quantity, which accept and refuse alike but
 * differ in scale and error type.
 */
#include "platform/Rounding.h"

#include "support/PercentCases.h"

#include <gtest/gtest.h>

#include <functional>

using tarvik::platform::Money;
using tarvik::platform::MoneyRangeError;
using tarvik::platform::Quantity;
using tarvik::platform::QuantityRangeError;
using tarvik::platform::Round;
namespace platform = tarvik::platform;

namespace {

// Checks the flag so that a mistyped literal in a table shows up as a failure naming the text.
Money amount(const char *text) {
    bool ok = false;
    const Money value = Money::parse(QString::fromLatin1(text), &ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

Quantity quantity(const char *text) {
    return Quantity::parse(QString::fromLatin1(text));
}

// Has static storage, so the lambdas further down can use it without capturing it.
const Money largest = Money::fromUnits(Money::MaxUnits);

} // namespace

TEST(Rounding, PercentOfAnAmountRoundsAsTheCallNames) {
    for (const auto &c : tarvik::test::percentCases) {
        const Money given = amount(c.amount), rate = amount(c.rate);
        const std::string row = std::string(c.amount) + " at " + c.rate + " %";
        EXPECT_EQ(platform::percentOf(given, rate, Round::Cent), amount(c.cent)) << row;
        EXPECT_EQ(platform::percentOf(given, rate, Round::FourPlaces), amount(c.fourPlaces)) << row;
        // Rounding twice can differ from rounding once: 1.5 % of 0.33 is 0.00495, which gives 0.00
        // straight to the cent, but 0.0050 at four places and then 0.01.
        EXPECT_EQ(platform::percentOf(given, rate, Round::FourPlacesThenCent),
                  amount(c.fourPlacesThenCent))
            << row;
    }
    // 17.5 % of 150 is 26.25 and rounds to 26; half of -3 is -1.5 and goes away from zero to -2.
    EXPECT_EQ(platform::percentOf(amount("150"), amount("17.5"), Round::Whole), amount("26"));
    EXPECT_EQ(platform::percentOf(amount("-3"), amount("50"), Round::Whole), amount("-2"));
}

TEST(Rounding, ProductsAndSharesAreExact) {
    // The results are calculated while the table is built, so an exception from one row ends the
    // test before any comparison. A share is the amount times the part over the whole: 100 x 100 /
    // 117.5 is 85.106, rounded to 85.11. A whole of zero gives zero instead of a division error.
    const struct {
        const char *what;
        Money result;
        const char *expected;
    } cases[] = {
        {"2.5 x 0.33", platform::timesQuantity(amount("0.33"), quantity("2.5"), Round::Cent),
         "0.83"},
        {"2.5 x 0.33", platform::timesQuantity(amount("0.33"), quantity("2.5"), Round::FourPlaces),
         "0.825"},
        {"-1 x 0.005", platform::timesQuantity(amount("0.005"), quantity("-1"), Round::Cent),
         "-0.01"},
        {"0.000001 x 0.5",
         platform::timesQuantity(amount("0.5"), quantity("0.000001"), Round::FourPlaces), "0"},
        {"12.345 x 1.5", platform::timesFactor(amount("12.345"), amount("1.5"), Round::Cent),
         "18.52"},
        {"12.345 x 1.5", platform::timesFactor(amount("12.345"), amount("1.5"), Round::FourPlaces),
         "18.5175"},
        {"117.50 less its VAT",
         platform::shareOf(amount("117.50"), amount("100"), amount("117.5"), Round::Cent), "100"},
        {"100 less 17.5 % VAT",
         platform::shareOf(amount("100"), amount("100"), amount("117.5"), Round::Cent), "85.11"},
        {"10 spread 1 of 3", platform::shareOf(amount("10"), amount("1"), amount("3"), Round::Cent),
         "3.33"},
        {"-10 spread 2 of 3",
         platform::shareOf(amount("-10"), amount("2"), amount("3"), Round::Cent), "-6.67"},
        {"over nothing", platform::shareOf(amount("10"), amount("1"), Money(), Round::Cent), "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result, amount(c.expected)) << c.what;
}

TEST(Rounding, HoldsTheLimitAndRefusesOneStepBeyond) {
    // A whole number of cents, so each of the three roundings has to return it unchanged.
    const Money largestCent = amount("922337203685477.57");
    for (const Round how : {Round::Cent, Round::FourPlaces, Round::FourPlacesThenCent})
        EXPECT_EQ(platform::percentOf(largestCent, amount("100"), how), largestCent);
    EXPECT_EQ(platform::percentOf(largest, amount("100"), Round::FourPlaces), largest);
    EXPECT_EQ(platform::percentOf(-largest, amount("100"), Round::FourPlaces), -largest);
    // The .5807 rounds toward zero to .58, so the result stays inside the range.
    EXPECT_EQ(platform::percentOf(-largest, amount("100"), Round::Cent),
              amount("-922337203685477.58"));
    EXPECT_EQ(platform::timesQuantity(largest, quantity("1"), Round::FourPlaces), largest);
    // Largest times largest needs about 126 bits before the division brings it back into range.
    EXPECT_EQ(platform::shareOf(largest, largest, largest, Round::FourPlaces), largest);
    // Wrapped in functions so that the exception arises inside EXPECT_THROW. One step of the rate
    // is a millionth of the amount, which here adds some 922 million to the largest amount.
    const std::pair<const char *, std::function<Money()>> beyond[] = {
        {"a rate one step above 100 %",
         [] { return platform::percentOf(largest, amount("100.0001"), Round::FourPlaces); }},
        {"a quantity one step above 1",
         [] { return platform::timesQuantity(largest, quantity("1.000001"), Round::FourPlaces); }},
        {"a factor of the largest amount",
         [] { return platform::timesFactor(largest, largest, Round::Cent); }},
        {"a share over one unit",
         [] { return platform::shareOf(largest, amount("1"), Money::fromUnits(1), Round::Cent); }},
    };
    for (const auto &[what, compute] : beyond)
        EXPECT_THROW(compute(), MoneyRangeError) << what;
}

// Both types come from one template; each keeps its own scale, range and error.
TEST(FixedPoint, ReadsSumsOfUnitsExactlyAndRefusesWhatItCannotHold) {
    // The values are counts of units, so 3.0 means three units, not three whole. Text may carry
    // decimals if they are all zero, but a fraction or an exponent is refused, and a double must
    // be whole. 9223372036854775807 is the last count that fits.
    const struct {
        QVariant value;
        const char *units; // nullptr: refused
    } cases[] = {
        {QVariant(), "0"},
        {QVariant(QString()), "0"},
        {QVariant(qlonglong(-15000)), "-15000"},
        {QVariant(QStringLiteral("12000000000000000")), "12000000000000000"},
        {QVariant(QStringLiteral(" -12000000000000000.0000 ")), "-12000000000000000"},
        {QVariant(QStringLiteral("9223372036854775807")), "9223372036854775807"},
        {QVariant(QStringLiteral("9223372036854775808")), nullptr},
        {QVariant(QStringLiteral("-9223372036854775808")), nullptr},
        {QVariant(QStringLiteral("12.5")), nullptr},
        {QVariant(QStringLiteral("1e5")), nullptr},
        {QVariant(QStringLiteral("abc")), nullptr},
        {QVariant(3.0), "3"},
        {QVariant(2.5), nullptr},
        {QVariant(1e19), nullptr},
        {QVariant(qulonglong(1) << 63), nullptr},
    };
    for (const auto &c : cases) {
        const std::string shown = c.value.toString().toStdString();
        if (c.units) {
            // Both types give the same count, as the scale matters just for display: 15000 units
            // are 1.5 as Money and 0.015 as Quantity.
            EXPECT_EQ(Money::fromUnitsVariant(c.value).units(), QString(c.units).toLongLong())
                << shown;
            EXPECT_EQ(Quantity::fromUnitsVariant(c.value).units(), QString(c.units).toLongLong())
                << shown;
        } else {
            // The refused rows mix bad text with values out of range, so the check uses the base
            // class that covers both errors.
            EXPECT_THROW(Money::fromUnitsVariant(c.value), tarvik::platform::UserError) << shown;
            EXPECT_THROW(Quantity::fromUnitsVariant(c.value), tarvik::platform::UserError) << shown;
        }
    }
    // Out of range, each type throws its own error, which callers can catch separately.
    EXPECT_THROW(Money::fromUnitsVariant(QVariant(QStringLiteral("9223372036854775808"))),
                 MoneyRangeError);
    EXPECT_THROW(Quantity::fromUnitsVariant(QVariant(QStringLiteral("9223372036854775808"))),
                 QuantityRangeError);
    // The same 64-bit limit, shown with four decimals here and with six for Quantity.
    EXPECT_EQ(Money::rangeText(),
              QStringLiteral("-922,337,203,685,477.5807 to 922,337,203,685,477.5807"));
    EXPECT_EQ(Quantity::rangeText(),
              QStringLiteral("-9,223,372,036,854.775807 to 9,223,372,036,854.775807"));
    // The plain form drops trailing zeros, and the decimal point too when no decimals remain.
    EXPECT_EQ(Quantity::fromWhole(3).toPlainText(), QStringLiteral("3"));
    EXPECT_EQ(quantity("-0.000500").toPlainText(), QStringLiteral("-0.0005"));
}
