#include "platform/Dates.h"
#include "platform/Money.h"

#include <gtest/gtest.h>

using tarvik::platform::Money;
namespace dates = tarvik::platform::dates;

TEST(Money, ParsesAndFormats) {
    struct Case {
        const char *text;
        int decimals;
        const char *shown;
    } cases[] = {
        {"0", 2, "0.00"},          {"12.5", 2, "12.50"},     {"-0.25", 2, "-0.25"},
        {"1,234.56", 2, "1234.56"}, {"2.345", 2, "2.35"},     {"-2.345", 2, "-2.35"},
        {"2.3449", 2, "2.34"},     {"0.00005", 4, "0.0001"}, {"", 2, "0.00"},
        {"-0.004", 2, "0.00"},     {"99999999999.9999", 4, "99999999999.9999"},
    };
    for (const auto &c : cases) {
        bool ok = false;
        Money m = Money::parse(QString::fromLatin1(c.text), &ok);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(m.toString(c.decimals), QString::fromLatin1(c.shown)) << c.text;
    }
    for (const char *bad : {"abc", "1.2.3", "-", "12a"}) {
        bool ok = true;
        Money::parse(QString::fromLatin1(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Money, ArithmeticStaysExact) {
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::parse(QStringLiteral("0.10"));
    EXPECT_EQ(total, Money::fromWhole(1));
    EXPECT_EQ(Money::fromWhole(10).dividedBy(3).toString(4), QStringLiteral("3.3333"));
    EXPECT_EQ(Money::fromWhole(-10).dividedBy(3).toString(4), QStringLiteral("-3.3333"));
    EXPECT_EQ(Money::parse(QStringLiteral("100")).percent(17.5).toString(), QStringLiteral("17.50"));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("12.3400"))), Money::parse("12.34"));
    EXPECT_EQ(Money::fromVariant(QVariant(12.34)), Money::parse("12.34"));
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
}

TEST(Dates, DisplayRoundTrip) {
    EXPECT_EQ(dates::toDisplay(QDate(2006, 4, 5)), QStringLiteral("05/Apr/2006"));
    EXPECT_EQ(dates::parseDisplay(QStringLiteral("05/Apr/2006")), QDate(2006, 4, 5));
    EXPECT_EQ(dates::parseDisplay(QStringLiteral("5/apr/2006")), QDate(2006, 4, 5));
    EXPECT_EQ(dates::parseDisplay(QStringLiteral("2006-04-05")), QDate(2006, 4, 5));
    EXPECT_FALSE(dates::parseDisplay(QStringLiteral("31/Feb/2006")).isValid());
    EXPECT_FALSE(dates::parseDisplay(QStringLiteral("05/Xyz/2006")).isValid());
    EXPECT_EQ(dates::fromVariant(QVariant(QStringLiteral("2007-03-31"))), QDate(2007, 3, 31));
}
