/*
 * Decides whether the alert window should come up and fills it with one grid row per due alert.
 * ShowTodaysAlerts asks for the due alerts and hands a non-empty list to showAlertRows, which
 * unloads the old form, loads it anew, fills it and shows it.
 */
#include "core/ui/AlertWindow.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "platform/Log.h"

#include <QTableWidget>

namespace tarvik::core::inline ui {

bool alertWindowVisible() {
    QWidget *w = FormRegistry::instance().loadedForm(QStringLiteral("FAlert"));
    return w && w->isVisible();
}

bool showAlertRows(const std::vector<DueAlert> &alerts) {
    auto &registry = FormRegistry::instance();
    if (!registry.isRegistered(QStringLiteral("FAlert")))
        return false;
    // The window starts empty each time.
    registry.unloadForm(QStringLiteral("FAlert"));
    QWidget *form = registry.form(QStringLiteral("FAlert"));
    if (!form)
        return false;
    // A form without this grid is still shown, just with no rows.
    if (auto *grid = form->findChild<QTableWidget *>(QStringLiteral("GrdAlert"))) {
        grid->setRowCount(0);
        for (const DueAlert &a : alerts) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            const QStringList cells{
                a.action,    a.details,  platform::dates::toDisplay(a.alertDate),
                a.alertTime, a.assigned, a.status,
                a.folderNo};
            // Stops at the grid's own column count, so a narrower grid drops the last fields. The
            // grid takes ownership of each item.
            for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c)
                grid->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
    }
    // Set before show(), because a change of modality does not take effect on a visible window.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return true;
}

void ShowTodaysAlerts() {
    try {
        // Without this test showAlertRows would unload the window the user is still reading.
        if (alertWindowVisible())
            return;
        const auto alerts = dueAlerts(rt().voConData, rt().vsUNAME, QDateTime::currentDateTime());
        if (!alerts.empty())
            showAlertRows(alerts);
    } catch (const std::exception &e) {
        // A closed connection or a missing table shows nothing; the next look tries again.
        platform::logIgnored(platform::logUi(), QStringLiteral("Showing today's alerts"),
                             QString::fromUtf8(e.what()));
    }
}

} // namespace tarvik::core::inline ui
