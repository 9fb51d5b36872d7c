#pragma once

#include "platform/Db.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

namespace tarvik::core::inline session {

// One alert that is due, as the alert window lists it.
struct DueAlert {
    QString action;
    QString details;
    QDate alertDate;
    QString alertTime;
    QString assigned;
    QString status;
    QString folderNo;
};

// Alerts due now for a user: today's alerts whose time ("HHMM") has come, not closed, assigned to
// the user or to nobody; in the database's order. A stored time not in "HHMM" form never falls due.
std::vector<DueAlert> dueAlerts(const platform::Db &company, const QString &userName,
                                const QDateTime &now);

// Seconds since midnight, the unit of vvLastAlertCheck.
qint64 secondsSinceMidnight(const QTime &time = QTime::currentTime());

// Decides when the alert timer looks again. The 600 seconds are measured on a monotonic clock, so
// the look keeps coming after midnight and after a change of the system clock. Whoever sets the
// last-look marker (company opening, the alert window) restarts the count.
class AlertClock {
public:
    static constexpr qint64 IntervalSeconds = 600;
    using MillisecondSource = std::function<qint64()>;

    AlertClock();
    // Tests drive the clock through their own millisecond source.
    explicit AlertClock(MillisecondSource source);

    // True when more than 600 seconds have passed since the marker was last set.
    bool due(qint64 marker);
    // The timer looked: the marker it set and a fresh count.
    void restart(qint64 marker);

private:
    MillisecondSource source_;
    QElapsedTimer elapsed_;
    qint64 start_ = 0;
    qint64 marker_ = 0;
    bool started_ = false;
};

} // namespace tarvik::core::session
