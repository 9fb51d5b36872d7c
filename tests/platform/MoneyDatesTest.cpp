/*
 * Pins down how decimal amounts and calendar dates are parsed, calculated, stored and shown. An
 * amount is a signed 64-bit count of ten-thousandths, so the tests go from text to units and back,
 * and build the extremes from units directly. A result outside the range has to throw
 * MoneyRangeError, while bad typed text clears an ok flag instead. Dates pass through a display
 * form, a stored form and a looser typed form, with an invalid QDate standing for refused or empty
 * input. The tests share no state and can run in any order.
 */
#include "platform/Dates.h"
#include "platform/Money.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using tarvik::platform::Money;
namespace dates = tarvik::platform::dates;

// Parsing rounds to four decimals and toString rounds again to the decimals asked for, halves away
// from zero: 0.00005 is half a unit and becomes 0.0001, and -2.345 shows as -2.35. Empty text is a
// valid zero, and -0.004 at two decimals loses its minus sign along with its digits.
TEST(Money, ParsesAndFormats) {
    struct Case {
        const char *text;
        int decimals;
        const char *shown;
    } cases[] = {
        {"0", 2, "0.00"},
        {"12.5", 2, "12.50"},
        {"-0.25", 2, "-0.25"},
        {"1,234.56", 2, "1234.56"},
        {"2.345", 2, "2.35"},
        {"-2.345", 2, "-2.35"},
        {"2.3449", 2, "2.34"},
        {"0.00005", 4, "0.0001"},
        {"", 2, "0.00"},
        {"-0.004", 2, "0.00"},
        {"99999999999.9999", 4, "99999999999.9999"},
    };
    for (const auto &c : cases) {
        // The flag starts opposite to the expected result, here and in the loop below, so a parse
        // that left it untouched would fail the check.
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
    // 10 is 100000 units; a third of that is 33333.3 units, which rounds to 33333, shown as
    // 3.3333.
    EXPECT_EQ(Money::fromWhole(10).dividedBy(3).toString(4), QStringLiteral("3.3333"));
    EXPECT_EQ(Money::fromWhole(-10).dividedBy(3).toString(4), QStringLiteral("-3.3333"));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("12.3400"))), Money::parse("12.34"));
    // 12.34 has no exact double, so the conversion has to land on the nearest unit, 123400, to
    // equal the parsed text.
    EXPECT_EQ(Money::fromVariant(QVariant(12.34)), Money::parse("12.34"));
    // SQL NULL arrives as an empty variant and counts as zero.
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
}

// The range is symmetric: the lowest amount is the highest with its sign changed, so negation and
// abs have a result for both ends.
TEST(Money, HoldsItsWholeRangeExactly) {
    const Money max = Money::fromUnits(Money::MaxUnits);
    const Money min = Money::fromUnits(Money::MinUnits);
    EXPECT_EQ(max.toString(4), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(min.toString(4), QStringLiteral("-922337203685477.5807"));
    EXPECT_EQ(Money::parse(QStringLiteral("922,337,203,685,477.5807")), max);
    EXPECT_EQ(Money::parse(QStringLiteral("-922337203685477.5807")), min);
    EXPECT_EQ(max + min, Money());
    EXPECT_EQ(-min, max);
    EXPECT_EQ(min.abs(), max);
    EXPECT_EQ(max.rounded(2).toString(2), QStringLiteral("922337203685477.58"));
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(922'337'203'685'477))).toString(0),
              QStringLiteral("922337203685477"));
    // The text is a count of units and not an amount: 12000000000000000 ten-thousandths are
    // 1200000000000 whole.
    EXPECT_EQ(Money::fromUnitsVariant(QVariant(QStringLiteral("12000000000000000"))).toString(0),
              QStringLiteral("1200000000000"));
    EXPECT_EQ(min.dividedBy(-1), max);
    // The divisor's magnitude, 2^63, does not fit in a signed 64-bit integer, so it cannot simply
    // be negated on the way; 70000 units over it round to zero.
    EXPECT_EQ(Money::fromWhole(7).dividedBy(INT64_MIN), Money());
}

// Covers arithmetic, rounding and database input. Rounding the largest amount to a whole fails
// too, because its .5807 goes up to ...478, past the limit.
TEST(Money, RefusesEveryResultOutsideItsRangeInsteadOfWrapping) {
    const Money max = Money::fromUnits(Money::MaxUnits);
    const Money min = Money::fromUnits(Money::MinUnits);
    // This is 6e18 units, inside the limit of about 9.22e18, while twice as much, 1.2e19, is
    // outside it.
    const Money big = Money::fromWhole(600'000'000'000'000);
    // The calculations are held as functions so that they run, and throw, inside the try block
    // below and not while the table is being built.
    const std::pair<const char *, std::function<Money()>> cases[] = {
        {"sum", [&] { return big + big; }},
        {"running sum",
         [&] {
             Money total = big;
             total += big;
             return total;
         }},
        {"difference", [&] { return min - Money::fromUnits(1); }},
        {"running difference",
         [&] {
             Money total = -big;
             total -= big;
             return total;
         }},
        {"product", [&] { return big * 2; }},
        {"negative product", [&] { return big * -2; }},
        {"whole units", [] { return Money::fromWhole(922'337'203'685'478); }},
        {"the one 64-bit value outside", [] { return Money::fromUnits(INT64_MIN); }},
        {"rounding up at the top", [&] { return max.rounded(0); }},
        {"database integer",
         [] { return Money::fromVariant(QVariant(qlonglong(9'000'000'000'000'000))); }},
        {"database unsigned", [] { return Money::fromVariant(QVariant(qulonglong(UINT64_MAX))); }},
        {"database double", [] { return Money::fromVariant(QVariant(9e15)); }},
        {"database infinity",
         [] { return Money::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"database text",
         [] { return Money::fromVariant(QVariant(QStringLiteral("9000000000000000.0000"))); }},
        {"database negative text",
         [] { return Money::fromVariant(QVariant(QStringLiteral("-922337203685477.5808"))); }},
        {"server sum of units",
         [] { return Money::fromUnitsVariant(QVariant(QStringLiteral("12000000000000000000"))); }},
        {"sum of units", [] { return Money::fromUnitsVariant(QVariant(qulonglong(1) << 63)); }},
    };
    for (const auto &[what, compute] : cases) {
        try {
            const Money m = compute();
            ADD_FAILURE() << what << " gave " << m.toString(4).toStdString();
        } catch (const tarvik::platform::MoneyRangeError &e) {
            EXPECT_TRUE(e.message().contains(
                QStringLiteral("outside the range of amounts, -922,337,203,685,477.5807 to "
                               "922,337,203,685,477.5807")))
                << what << ": " << e.message().toStdString();
        }
    }
    // A database value is named in the message; typed text is refused as bad text.
    try {
        Money::fromVariant(QVariant(qlonglong(9'000'000'000'000'000)));
    } catch (const tarvik::platform::MoneyRangeError &e) {
        EXPECT_TRUE(e.message().startsWith("The amount 9000000000000000 is outside"))
            << e.message().toStdString();
    }
    bool ok = true;
    // Nine thousand million million needs 9e19 units, ten times too many; parse answers with zero
    // and a cleared flag where fromVariant throws.
    EXPECT_EQ(Money::parse(QStringLiteral("9000000000000000"), &ok), Money());
    EXPECT_FALSE(ok);
    // The trailing x makes this bad text, and that decides the outcome although the digits before
    // it are out of range: no value comes back, and an exception would fail the test.
    EXPECT_FALSE(Money::parseNumber(QStringLiteral("99999999999999999999x")).has_value());
}

// Reading is more lenient than writing: a day of one digit, a month name in any letter case and
// the stored form are taken too. A day the month does not have is refused, not carried over into
// the next month.
TEST(Dates, DisplayRoundTrip) {
    EXPECT_EQ(dates::toDisplay(QDate(2006, 4, 5)), QStringLiteral("05/Apr/2006"));
    EXPECT_EQ(dates::parseDisplay(QStringLiteral("05/Apr/2006")), QDate(2006, 4, 5));
    EXPECT_EQ(dates::parseDisplay(QStringLiteral("5/apr/2006")), QDate(2006, 4, 5));
    EXPECT_EQ(dates::parseDisplay(QStringLiteral("2006-04-05")), QDate(2006, 4, 5));
    EXPECT_FALSE(dates::parseDisplay(QStringLiteral("31/Feb/2006")).isValid());
    EXPECT_FALSE(dates::parseDisplay(QStringLiteral("05/Xyz/2006")).isValid());
    EXPECT_EQ(dates::fromVariant(QVariant(QStringLiteral("2007-03-31"))), QDate(2007, 3, 31));
}

// A date cell takes the display form, a whole date in figures, day first, or a day alone in the
// month of the date it held.
TEST(Dates, TypedIntoADateCell) {
    // Supplies the month and year for a day typed alone: 20 becomes 20 December 2026, and 32 is
    // refused.
    const QDate near(2026, 12, 3);
    const struct {
        const char *typed;
        QDate expected; // invalid: refused
    } cases[] = {
        {"20/12/2026", QDate(2026, 12, 20)},
        {"5-1-2027", QDate(2027, 1, 5)},
        {"20", QDate(2026, 12, 20)},
        {" 7 ", QDate(2026, 12, 7)},
        {"05/Apr/2026", QDate(2026, 4, 5)},
        {"32", QDate()},
        {"31/2/2026", QDate()},
        {"12/2026", QDate()},
        {"x", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dates::parseTyped(QString::fromLatin1(c.typed), near), c.expected) << c.typed;
    // With no valid date in the cell there is no month to put the day in.
    EXPECT_FALSE(dates::parseTyped(QStringLiteral("20"), QDate()).isValid());
}

// Stored values come back from either back end as text with or without a time part.
TEST(Dates, StoredTextForms) {
    // Spaces around the text and a time after the date are ignored, but month and day need two
    // digits and the separators must be hyphens, so 2006-4-05 gives an invalid date.
    const struct {
        const char *text;
        QDate expected;
    } cases[] = {
        {" 2006-04-05 ", QDate(2006, 4, 5)},
        {"2006-04-05 00:00:00", QDate(2006, 4, 5)},
        {"2006-04-05T10:11:12", QDate(2006, 4, 5)},
        {"2006-4-05", QDate()},
        {"2006-02-31", QDate()},
        {"20a6-04-05", QDate()},
        {"2006/04/05", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dates::parseDisplay(QString::fromLatin1(c.text)), c.expected) << c.text;
    // Years below 1000 are padded to four digits.
    EXPECT_EQ(dates::toDisplay(QDate(987, 12, 31)), QStringLiteral("31/Dec/0987"));
    EXPECT_EQ(dates::toDisplay(QDate(2026, 1, 9)), QStringLiteral("09/Jan/2026"));
    EXPECT_EQ(dates::toDisplay(QDate()), QString());

    // The stored form, written out digit by digit for the years of four digits.
    const struct {
        QDate date;
        const char *iso;
    } stored[] = {{QDate(2026, 1, 9), "2026-01-09"},  {QDate(987, 12, 31), "0987-12-31"},
                  {QDate(1, 1, 1), "0001-01-01"},     {QDate(9999, 12, 31), "9999-12-31"},
                  {QDate(2024, 2, 29), "2024-02-29"}, {QDate(10000, 1, 1), "10000-01-01"}};
    for (const auto &c : stored) {
        EXPECT_EQ(dates::toIso(c.date), QString::fromLatin1(c.iso)) << c.iso;
        // The year 10000 is written with five digits, so reading back is checked just up to 9999.
        if (c.date.year() <= 9999) {
            EXPECT_EQ(dates::fromVariant(dates::toVariant(c.date)), c.date) << c.iso;
        }
    }
    // Asks for a null string; an empty string that is not null would fail here.
    EXPECT_TRUE(dates::toIso(QDate()).isNull());
}
