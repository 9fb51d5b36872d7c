#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::reports::travel {

// How a summary over a period reads running rows kept by month (yyyy-mm): the whole months of the
// period from them, and the days of the months it holds only in part from the lines (or from
// running rows by day, where a summary keeps them).
//
//     if (const auto m = runningMonths(from, to))
//         ...   // INVMONTH >= monthKey(m->first) AND INVMONTH <= monthKey(m->last), and each of
//               // m->ends from the lines
struct EndDays {
    QDate from, to;
};
struct RunningMonths {
    QDate first, last;         // the first days of the period's first and last whole month
    std::vector<EndDays> ends; // the days before them, after them, either or both
};

// None when the period holds no whole month.
std::optional<RunningMonths> runningMonths(const QDate &from, const QDate &to);

// The month key of a date, as the running rows keep it.
QString monthKey(const QDate &d);

} // namespace tarvik::reports::travel
