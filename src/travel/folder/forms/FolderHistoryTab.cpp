// The history tab and the alert, options and message buttons beside the notes.
#include "travel/folder/forms/FFolder.h"

#include "core/forms/FSetAlert.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/folder/forms/FrmHistory.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>

namespace tarvik::travel::folder::forms {

using core::rt;

namespace {

// An alert whose row is gone opens as the history grid shows it; its save then says so.
void showGridAlert(core::forms::FSetAlert &editor, const AlertOpening &alert) {
    editor.dtpDate->setDate(platform::dates::parseDisplay(alert.date));
    editor.txtTime->setText(alert.time);
    editor.txtAction->setText(alert.action);
    editor.txtAction->setProperty("Tag", alert.actionId);
    editor.txtDesc->setText(alert.details);
    editor.TxtASSIGNED->setText(alert.assigned);
    editor.cmbStatus->setCurrentText(alert.status);
}

} // namespace

QWidget *FFolder::buildHistoryTab() {
    auto *page = new QWidget;
    GrdHistory = bindGrid(page, FolderGrid::GrdHistory, nullptr);
    connect(GrdHistory, &QTableView::doubleClicked, this, [this] { GrdHistory_DblClick(); });
    return page;
}

void FFolder::GrdHistory_DblClick() {
    const auto alert = model_->GrdHistory_DblClick(GrdHistory->currentIndex().row() + 1);
    if (!alert)
        return;
    if (rt().vbExtInbox) {
        core::LaunchReminder(QString::number(alert->messageId));
        return;
    }
    auto &forms = core::FormRegistry::instance();
    forms.unloadForm(QStringLiteral("FSetAlert"));
    auto *editor = qobject_cast<core::forms::FSetAlert *>(forms.form(QStringLiteral("FSetAlert")));
    if (!editor)
        return;
    // The editor shows the alert as stored now, the row its save is checked against, not the
    // grid's copy of it read when the folder loaded.
    editor->txtID->setText(QString::number(alert->messageId));
    if (!editor->showsStoredAlert())
        showGridAlert(*editor, *alert);
    editor->exec();
}

void FFolder::cmdAlert_Click(int Index) {
    switch (Index) {
    case 0: // Set Alert
        if (rt().vbExtInbox) {
            core::LaunchNewReminder(txtFolder->text());
            return;
        }
        core::FormRegistry::instance().unloadForm(QStringLiteral("FSetAlert"));
        if (auto *editor = qobject_cast<QDialog *>(
                core::FormRegistry::instance().form(QStringLiteral("FSetAlert"))))
            editor->exec();
        return;
    case 1: // Options
        showFolderOptions(*model_);
        return;
    case 2: // Message
        openLookup(model_->cannedMessageLookup());
        return;
    default:
        return;
    }
}

} // namespace tarvik::travel::folder::forms
