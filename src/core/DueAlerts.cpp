/*
 * Finds the messages that are due today for a user and lists them in the FAlert window.
 * ShowTodaysAlerts joins the steps: it leaves a visible window alone, runs the query and opens the
 * window only if there are rows. AlertClock is separate and tells its caller when enough time has
 * passed since the last restart.
 */
#include "core/DueAlerts.h"

#include "core/FormRegistry.h"
#include "core/RunTimeState.h"
#include "platform/Dates.h"

#include <QTableWidget>

namespace tarvik::core {

// The time is compared as text: 09:05 is bound as "0905", which sorts before "1430". This works as
// long as ALERTTIME holds the same four-digit form. A message with a blank ASSIGNED matches every
// user, and one dated before today is not returned.
std::vector<DueAlert> dueAlerts(const platform::Db &company, const QString &userName,
                                const QDateTime &now) {
    std::vector<DueAlert> out;
    const auto rows = company.rows(
        QStringLiteral(
            "SELECT A.DESCRIPTION AS ACTION, M.DETAILS, M.ALERTDATE, M.ALERTTIME, M.ASSIGNED, "
            "M.STATUS, M.FOLDERNO FROM Message M INNER JOIN Action A ON M.ACTIONID = A.ID "
            "WHERE (M.ASSIGNED = ? OR LENGTH(TRIM(M.ASSIGNED)) = 0) AND M.ALERTDATE = ? "
            "AND M.ALERTTIME <= ? AND M.STATUS <> ?"),
        {userName, platform::dates::toVariant(now.date()),
         now.time().toString(QStringLiteral("HHmm")), QStringLiteral("Closed")});
    out.reserve(rows.size());
    for (const auto &r : rows)
        out.push_back({r.text(QStringLiteral("ACTION")), r.text(QStringLiteral("DETAILS")),
                       r.date(QStringLiteral("ALERTDATE")), r.text(QStringLiteral("ALERTTIME")),
                       r.text(QStringLiteral("ASSIGNED")), r.text(QStringLiteral("STATUS")),
                       r.text(QStringLiteral("FOLDERNO"))});
    return out;
}

// Whole seconds, with the rest cut off: 00:01:30.900 is 90900 ms and gives 90.
qint64 secondsSinceMidnight(const QTime &time) {
    return time.msecsSinceStartOfDay() / 1000;
}

AlertClock::AlertClock() {
    elapsed_.start();
}

// elapsed_ is not started here, since nowMs does not read it when a source is given.
AlertClock::AlertClock(MillisecondSource source) : source_(std::move(source)) {}

namespace {
qint64 nowMs(const AlertClock::MillisecondSource &source, const QElapsedTimer &elapsed) {
    return source ? source() : elapsed.elapsed();
}
} // namespace

// The comparison is strict, so exactly the interval is not yet due. A true result does not restart
// the clock: it stays due until restart is called or the marker changes.
bool AlertClock::due(qint64 marker) {
    const qint64 now = nowMs(source_, elapsed_);
    if (!started_ || marker != marker_) {
        // A new marker (company opened, alert window closed): count from here.
        restart(marker);
        return false;
    }
    return now - start_ > IntervalSeconds * 1000;
}

void AlertClock::restart(qint64 marker) {
    start_ = nowMs(source_, elapsed_);
    marker_ = marker;
    started_ = true;
}

// Uses loadedForm, which never builds the window just to ask about it.
bool alertWindowVisible() {
    QWidget *w = FormRegistry::instance().loadedForm(QStringLiteral("FAlert"));
    return w && w->isVisible();
}

// Returns false when FAlert is not registered or its factory gives no window. A window without the
// grid is still shown and counts as success.
bool showAlertRows(const std::vector<DueAlert> &alerts) {
    auto &registry = FormRegistry::instance();
    if (!registry.isRegistered(QStringLiteral("FAlert")))
        return false;
    // The window starts empty each time.
    registry.unloadForm(QStringLiteral("FAlert"));
    QWidget *form = registry.form(QStringLiteral("FAlert"));
    if (!form)
        return false;
    if (auto *grid = form->findChild<QTableWidget *>(QStringLiteral("GrdAlert"))) {
        grid->setRowCount(0);
        for (const DueAlert &a : alerts) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            const QStringList cells{
                a.action,    a.details,  platform::dates::toDisplay(a.alertDate),
                a.alertTime, a.assigned, a.status,
                a.folderNo};
            // Stops at the grid's last column, so a narrower grid drops the values at the end,
            // folder number first.
            for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c)
                grid->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
    }
    // Set before show(), because a change of modality does not take effect on a window that is
    // already visible.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return true;
}

void ShowTodaysAlerts() {
    try {
        if (alertWindowVisible())
            return;
        const auto alerts = dueAlerts(rt().voConData, rt().vsUNAME, QDateTime::currentDateTime());
        if (!alerts.empty())
            showAlertRows(alerts);
    } catch (...) {
        // A closed connection or a missing table shows nothing; the next look tries again.
    }
}

} // namespace tarvik::core
