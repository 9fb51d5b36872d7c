/*
 * Checks quantities held as a signed 64-bit count of millionths: parsing and display, exact
 * arithmetic, reading of database values and refusal of what does not fit. Expected values are
 * built from text through a small helper, so the later tests rest on the parsing checked in the
 * first.
 */
#include "platform/Quantity.h"

#include <gtest/gtest.h>

using tarvik::platform::Quantity;
using tarvik::platform::QuantityRangeError;

namespace {
// Passes no ok flag, so the helper does not itself report a mistyped literal.
Quantity q(const char *text) {
    return Quantity::parse(QString::fromLatin1(text));
}
} // namespace

TEST(Quantity, ParsesAndFormats) {
    struct Case {
        const char *text;
        int decimals;
        const char *shown;
    } cases[] = {
        {"0", 2, "0.00"},
        {"34", 2, "34.00"},
        {"-0.5", 6, "-0.500000"},
        {"1,234.125", 2, "1234.13"},
        {"-1234.125", 2, "-1234.13"},
        {"0.0000005", 6, "0.000001"}, // a seventh decimal rounds half away from zero
        {"0.0000004", 6, "0.000000"},
        {"", 3, "0.000"},
        {"9223372036854.775807", 6, "9223372036854.775807"},
    };
    for (const auto &c : cases) {
        bool ok = false;
        const Quantity v = Quantity::parse(QString::fromLatin1(c.text), &ok);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(v.toString(c.decimals), QString::fromLatin1(c.shown)) << c.text;
    }
    // The last text is a proper number but above the limit of 9223372036854.775807. Here it just
    // clears the flag; parseNumber below tells the cases apart, throwing for the range and giving
    // no value for bad text.
    for (const char *bad : {"abc", "1.2.3", "-", "9223372036855"}) {
        bool ok = true;
        Quantity::parse(QString::fromLatin1(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }
    EXPECT_THROW(Quantity::parseNumber(QStringLiteral("9223372036855")), QuantityRangeError);
    EXPECT_FALSE(Quantity::parseNumber(QStringLiteral("x")).has_value());
}

TEST(Quantity, SumsAndProductsStayExact) {
    Quantity total;
    for (int i = 0; i < 3; ++i)
        total += q("0.1");
    EXPECT_EQ(total, q("0.3"));
    EXPECT_EQ(q("0.1") + q("0.2"), q("0.3"));
    EXPECT_EQ(q("2.5") * q("12"), q("30"));
    // The product is exact for the six places held: the part of a third lost beyond them does not
    // come back as 1.
    EXPECT_EQ(q("0.333333") * q("3"), q("0.999999"));
    // A factor's product rounds half away from zero to six places.
    EXPECT_EQ(q("0.000001") * q("0.5"), q("0.000001"));
    EXPECT_EQ(q("-0.000001") * q("0.5"), q("-0.000001"));
    EXPECT_EQ(q("0.000001") * q("0.4"), Quantity());
    EXPECT_EQ(q("-3") * q("1.5"), q("-4.5"));
    EXPECT_EQ((q("1.25") * int64_t(4)).toString(2), QStringLiteral("5.00"));
    EXPECT_EQ(q("1.25").toVariant().toString(), QStringLiteral("1.250000"));
}

TEST(Quantity, ReadsDatabaseValues) {
    EXPECT_EQ(Quantity::fromVariant(QVariant(0.3)), q("0.3")); // SQLite's double
    // The double sum is slightly more than 0.3; rounding to six places removes the excess.
    EXPECT_EQ(Quantity::fromVariant(QVariant(0.1 + 0.2)), q("0.3"));
    EXPECT_EQ(Quantity::fromVariant(QVariant(QStringLiteral("34.000000"))), q("34"));
    EXPECT_EQ(Quantity::fromVariant(QVariant(qlonglong(12))), q("12"));
    EXPECT_EQ(Quantity::fromVariant(QVariant()), Quantity());
    EXPECT_EQ(Quantity::fromUnitsVariant(QVariant(QStringLiteral("300000"))), q("0.3"));
    // Counts of units are divided by a million: -1500000 is -1.5.
    EXPECT_EQ(Quantity::fromUnitsVariant(QVariant(qlonglong(-1500000))), q("-1.5"));
    EXPECT_THROW(Quantity::fromUnitsVariant(QVariant(QStringLiteral("99999999999999999999"))),
                 QuantityRangeError);
}

TEST(Quantity, RefusesWhatItCannotHold) {
    const Quantity max = Quantity::fromUnits(Quantity::MaxUnits);
    EXPECT_THROW(max + Quantity::fromUnits(1), QuantityRangeError);
    EXPECT_THROW(-max - Quantity::fromUnits(1), QuantityRangeError);
    EXPECT_THROW(max * q("2"), QuantityRangeError);
    // About 9.2e15 whole fits the integer but not the range once multiplied by a million.
    EXPECT_THROW(Quantity::fromWhole(INT64_MAX / 1000), QuantityRangeError);
    EXPECT_THROW(Quantity::fromVariant(QVariant(1e20)), QuantityRangeError);
    // The units multiplied together are a million times the result, far beyond 64 bits, yet the
    // result fits and must not be refused.
    EXPECT_EQ(max * q("1"), max);
}
