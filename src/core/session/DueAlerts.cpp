/*
 * Lists the alerts that are due and paces how often a caller looks for them. dueAlerts asks the
 * company database; AlertClock measures the wait, counting afresh when the marker passed to due
 * changes or restart is called.
 */
#include "core/session/DueAlerts.h"

#include "core/session/AlertStore.h"
#include "platform/Dates.h"

namespace tarvik::core::inline session {

std::vector<DueAlert> dueAlerts(const platform::Db &company, const QString &userName,
                                const QDateTime &now) {
    std::vector<DueAlert> out;
    // Times are compared as text, which orders correctly only for four digits: at 16:30, 1605 is
    // due and 1645 is not. The date must equal today's, so an unclosed alert of yesterday is not
    // listed.
    const auto rows = company.rows(
        QStringLiteral(
            "SELECT A.DESCRIPTION AS ACTION, M.DETAILS, M.ALERTDATE, M.ALERTTIME, M.ASSIGNED, "
            "M.STATUS, M.FOLDERNO FROM Message M INNER JOIN Action A ON M.ACTIONID = A.ID "
            "WHERE (M.ASSIGNED = ? OR LENGTH(TRIM(M.ASSIGNED)) = 0) AND M.ALERTDATE = ? "
            "AND M.ALERTTIME <= ? AND M.STATUS <> ?"),
        {userName, platform::dates::toVariant(now.date()),
         now.time().toString(QStringLiteral("HHmm")), QStringLiteral("Closed")});
    out.reserve(rows.size());
    for (const auto &r : rows) {
        // "930" or " 930" would compare before "1630" as text: only "HHMM" ever falls due.
        if (!isAlertTimeOfDay(r.text(QStringLiteral("ALERTTIME"))))
            continue;
        out.push_back({r.text(QStringLiteral("ACTION")), r.text(QStringLiteral("DETAILS")),
                       r.date(QStringLiteral("ALERTDATE")), r.text(QStringLiteral("ALERTTIME")),
                       r.text(QStringLiteral("ASSIGNED")), r.text(QStringLiteral("STATUS")),
                       r.text(QStringLiteral("FOLDERNO"))});
    }
    return out;
}

qint64 secondsSinceMidnight(const QTime &time) {
    return time.msecsSinceStartOfDay() / 1000;
}

AlertClock::AlertClock() {
    elapsed_.start();
}

// elapsed_ is not started here, so the source must be callable.
AlertClock::AlertClock(MillisecondSource source) : source_(std::move(source)) {}

namespace {
qint64 nowMs(const AlertClock::MillisecondSource &source, const QElapsedTimer &elapsed) {
    return source ? source() : elapsed.elapsed();
}
} // namespace

bool AlertClock::due(qint64 marker) {
    const qint64 now = nowMs(source_, elapsed_);
    if (!started_ || marker != marker_) {
        // A new marker (company opened, alert window closed): count from here.
        restart(marker);
        return false;
    }
    // Exactly 600000 ms is not yet due. Once true, the answer stays true on later calls until
    // restart or a new marker.
    return now - start_ > IntervalSeconds * 1000;
}

void AlertClock::restart(qint64 marker) {
    start_ = nowMs(source_, elapsed_);
    marker_ = marker;
    started_ = true;
}

} // namespace tarvik::core::session
