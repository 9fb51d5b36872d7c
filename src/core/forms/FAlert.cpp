/*
 * Builds a read-only, seven-column grid of alerts and turns a double-click on a row into an opened
 * folder. The constructor leaves the grid empty; its rows are put in from outside.
 * GrdAlert_DblClick passes the row's folder number to the folder form by calling a method on it by
 * name. Closing through done() stamps the shared run-time state, which the main window's alert
 * timer reads.
 */
#include "core/forms/FAlert.h"

#include "core/ui/UserRights.h"

#include "core/session/DueAlerts.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "platform/Log.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::core::forms {

FAlert::FAlert(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAlert"));
    setWindowTitle(QStringLiteral("Alert..."));
    if (QWidget *main = rt().mainWindow ? rt().mainWindow->widget() : nullptr)
        setWindowIcon(main->windowIcon());
    GrdAlert = namedChild<QTableWidget>(this, QStringLiteral("GrdAlert"), 0, 7);
    GrdAlert->setHorizontalHeaderLabels({QStringLiteral("Action"), QStringLiteral("Details"),
                                         QStringLiteral("Alert Date"), QStringLiteral("Alert Time"),
                                         QStringLiteral("Assigned"), QStringLiteral("Status"),
                                         QStringLiteral("Folder No")});
    GrdAlert->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdAlert->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdAlert->horizontalHeader()->setStretchLastSection(true);
    GrdAlert->verticalHeader()->hide();
    connect(GrdAlert, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { GrdAlert_DblClick(row); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GrdAlert);
    resize(twipsToPixels(9600), twipsToPixels(3600));
}

void FAlert::GrdAlert_DblClick(int row) {
    // Column 6 is "Folder No", the last heading. item() is null for a cell that was never filled,
    // which counts as no folder.
    const QTableWidgetItem *cell = GrdAlert->item(row, 6);
    const QString folderNo = cell ? cell->text().trimmed() : QString();
    auto &registry = FormRegistry::instance();
    if (folderNo.isEmpty() || !registry.isRegistered(formNames::Folder))
        return;
    // The folder's own right to open a stored folder ("01.12.01"), asked before anything moves.
    if (!CheckUserRights(QStringLiteral("01.12.01")))
        return;
    // hide() does not go through done(), so this path writes no check time of its own.
    hide();
    // Unloading first means the form shown next does not still hold another folder.
    registry.unloadForm(formNames::Folder);
    QWidget *folder = showRegisteredForm(formNames::Folder);
    if (!folder)
        return;
    // Inside the main window the form sits in a sub-window frame, and the frame is what must be
    // maximized.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(folder->parentWidget()))
        sub->showMaximized();
    else
        folder->showMaximized();
    try {
        invokeMember(folder, QStringLiteral("fnSelectFolderDetails"), {folderNo});
    } catch (const ReturnFailed &e) {
        // A failed call is only logged; the folder window stays open.
        platform::logIgnored(platform::logForms(), QStringLiteral("Opening the alert's folder"),
                             QString::fromUtf8(e.what()));
    }
    folder->repaint();
}

void FAlert::done(int result) {
    rt().vvLastAlertCheck = secondsSinceMidnight();
    QDialog::done(result);
}

} // namespace tarvik::core::forms
