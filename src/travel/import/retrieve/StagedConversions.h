#pragma once

#include "platform/Money.h"

#include <QDate>
#include <QString>

// How the values the outside loader stages for Amadeus and Worldspan bookings become the texts of
// the folder window.
namespace tarvik::travel::import::retrieve {

// A day and month without a year (05JAN): the year of `reference`, or the next one when the month
// lies before the reference's month. Text that is not a day and a month gives `reference`.
QDate dayMonthOn(const QString &staged, const QDate &reference);

// Amadeus clock time "930" as four digits "0930"; the number the text begins with.
QString fourDigitTime(const QString &staged);
// Amadeus flight duration "230" as " 2.30": blank-padded to four, hours "." minutes.
QString flightDuration(const QString &staged);
// Worldspan 12-hour time with its letter, "230P" as "1430", "930A" as "930"; twelve o'clock goes
// to 00 in the morning and stays 12 in the afternoon. Empty text stays empty.
QString twelveHourTime(const QString &staged);

// home / fare as "0.00000", rounded half away from zero; "" when the fare is 0.
QString exchangeRateText(platform::Money home, platform::Money fare);
// An amount as its plain exact text: "9", "12.5".
QString plainNumber(platform::Money amount);

} // namespace tarvik::travel::import::retrieve
