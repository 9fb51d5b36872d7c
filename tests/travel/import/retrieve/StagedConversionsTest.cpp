/*
 * Checks the small conversions that turn staged text into the dates, times and numbers a folder
 * shows. They are plain functions without a database or window, so each test runs a table of
 * inputs against expected results.
 */
#include "travel/import/retrieve/StagedConversions.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik::travel::import::retrieve;
using tarvik::platform::Money;

// Only the months are compared, never the days: 15DEC lies before 20 December 2007 yet stays in
// 2007, while 05JAN moves to 2008. Text that gives no date returns the reference itself.
TEST(StagedConversionsTest, DayAndMonthTakeTheYearOfTheirReference) {
    const QDate december(2007, 12, 20);
    const struct {
        const char *staged;
        QDate reference, expected;
    } cases[] = {
        {"05JAN", december, QDate(2008, 1, 5)},             // a month before: next year
        {"15DEC", december, QDate(2007, 12, 15)},           // the same month: this year
        {" 28feb ", QDate(2026, 2, 1), QDate(2026, 2, 28)}, // trimmed, any case
        {"31FEB", december, december},                      // no such day
        {"XXJAN", december, december},
        {"", december, december},
        {"05JANUARY", december, december}, // the last three are the month
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.staged);
        EXPECT_EQ(dayMonthOn(c.staged, c.reference), c.expected);
    }
}

TEST(StagedConversionsTest, ClockTimesAndDurations) {
    // Filled up with zeros on the left to four digits.
    const struct {
        const char *staged, *fourDigits;
    } fourDigit[] = {{"5", "0005"}, {"930", "0930"}, {"0930", "0930"}, {"1300", "1300"}};
    for (const auto &c : fourDigit)
        EXPECT_EQ(fourDigitTime(c.staged), c.fourDigits) << c.staged;

    // Filled up with blanks, not zeros, before the point goes in ahead of the last two digits.
    const struct {
        const char *staged, *duration;
    } durations[] = {{"45", "  .45"}, {"230", " 2.30"}, {"0230", "02.30"}, {" 1115 ", "11.15"}};
    for (const auto &c : durations)
        EXPECT_EQ(flightDuration(c.staged), c.duration) << c.staged;

    // P adds twelve hours except to 12, and 12 with A becomes 00. Morning times keep their length,
    // so 930A stays three digits.
    const struct {
        const char *staged, *time;
    } twelveHour[] = {{"1005A", "1005"}, {"930A", "930"},   {"0930A", "0930"}, {"230P", "1430"},
                      {"1145P", "2345"}, {"1230A", "0030"}, {"1230P", "1230"}, {"", ""}};
    for (const auto &c : twelveHour)
        EXPECT_EQ(twelveHourTime(c.staged), c.time) << c.staged;
}

TEST(StagedConversionsTest, ExchangeRatesAndPlainNumbers) {
    const auto money = [](const char *text) { return Money::parse(text); };
    // Home divided by fare, rounded to five decimals, with negative results mirroring positive
    // ones. A zero fare gives empty text instead of a division.
    const struct {
        const char *home, *fare, *rate;
    } rates[] = {{"150", "100", "1.50000"}, {"1", "3", "0.33333"},   {"2", "3", "0.66667"},
                 {"-2", "3", "-0.66667"},   {"0", "250", "0.00000"}, {"100", "0", ""}};
    for (const auto &c : rates)
        EXPECT_EQ(exchangeRateText(money(c.home), money(c.fare)), c.rate) << c.home << c.fare;

    // Trailing zeros are dropped, but a plain 0 stays.
    for (const auto &[amount, text] : {std::pair{"9", "9"}, std::pair{"12.5", "12.5"},
                                       std::pair{"30.50", "30.5"}, std::pair{"0", "0"}})
        EXPECT_EQ(plainNumber(money(amount)), text);
}

} // namespace
