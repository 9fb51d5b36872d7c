/*
 * Splits a period into whole months and the leftover days at its ends, so no day is counted both
 * from a month row and from the lines.
 */
#include "reports/travel/RunningMonths.h"

namespace tarvik::reports::travel {

std::optional<RunningMonths> runningMonths(const QDate &from, const QDate &to) {
    RunningMonths m;
    // 15 January to 20 March gives 1 February for both first and last, with ends 15-31 January and
    // 1-20 March.
    m.first = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    m.last = to.day() == to.daysInMonth() ? QDate(to.year(), to.month(), 1)
                                          : QDate(to.year(), to.month(), 1).addMonths(-1);
    if (m.first > m.last)
        return std::nullopt;
    if (from < m.first)
        m.ends.push_back({from, m.first.addDays(-1)});
    if (const QDate afterLast = m.last.addMonths(1); to >= afterLast)
        m.ends.push_back({afterLast, to});
    return m;
}

QString monthKey(const QDate &d) {
    return d.toString(QStringLiteral("yyyy-MM"));
}

} // namespace tarvik::reports::travel
