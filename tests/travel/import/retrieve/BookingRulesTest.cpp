/*
 * Checks three rules of the booking mapping on fixed values, without a database: completing a day
 * and month to a full date, splitting a passenger name and scaling a Galileo commission rate. The
 * date rule takes today as an argument, so its results do not depend on the day of the test.
 */
#include "travel/import/retrieve/BookingMapping.h"
#include "travel/import/retrieve/GalileoBooking.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik::travel::import::retrieve;

TEST(BookingRulesTest, DayMonthDatesTakeTheYearWhoseMonthIsStillAhead) {
    // Months decide, not days: on 20 May 2007, 15MAY stays in 2007 while 15APR moves to 2008. The
    // year id counts too, as 15MAR gives 2007 with 2006 but 2008 with 2007.
    const struct {
        const char *staged, *yearId;
        QDate today;
        const char *expected;
    } cases[] = {
        {"15MAR", "2006", QDate(2007, 5, 20), "15/MAR/2007"},
        {"15DEC", "2006", QDate(2007, 5, 20), "15/DEC/2007"},
        {"15APR", "2007", QDate(2007, 5, 20), "15/APR/2008"},
        {"15MAY", "2007", QDate(2007, 5, 20), "15/MAY/2007"},
        {"15JUN", "2007", QDate(2007, 5, 20), "15/JUN/2007"},
        {"15MAR", "2007", QDate(2007, 5, 20), "15/MAR/2008"},
        {"", "2007", QDate(2007, 5, 20), ""},
        {"31FOO", "2007", QDate(2007, 5, 20), ""},
        {"30FEB", "2007", QDate(2007, 1, 20), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dayMonthDate(c.staged, c.yearId, c.today), c.expected) << c.staged;
}

TEST(BookingRulesTest, PassengerNamesSplitAtTheSlashAndTheStar) {
    // A name without a slash is taken as a first name. "MR" before the star stays with the first
    // name.
    const struct {
        const char *name, *last, *first, *title;
    } cases[] = {
        {"LASTNAME/FIRSTNAME MR*ADT", "LASTNAME", "FIRSTNAME MR", "ADT"},
        {"DOE/JANE", "DOE", "JANE", ""},
        {"MADONNA", "", "MADONNA", ""},
        {"A/B*CHILD", "A", "B", "CHILD"},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        const PassengerName n = splitPassengerName(c.name);
        EXPECT_EQ(n.last, c.last) << c.name;
        EXPECT_EQ(n.first, c.first) << c.name;
        EXPECT_EQ(n.title, c.title) << c.name;
    }
}

TEST(BookingRulesTest, GalileoRatesAreHundredths) {
    EXPECT_EQ(galileoCommissionRate(QVariant(950)).toString(2), "9.50");
    EXPECT_EQ(galileoCommissionRate(QVariant(1000)).toString(2), "10.00");
    EXPECT_EQ(galileoCommissionRate(QVariant(1050)).toString(2), "10.50");
    // A null value counts as a rate of zero.
    EXPECT_EQ(galileoCommissionRate(QVariant()).toString(2), "0.00");
}

} // namespace
