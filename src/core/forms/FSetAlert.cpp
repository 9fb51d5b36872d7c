/*
 * Builds the alert entry window, fills it from a stored alert and writes the alert back. Text
 * arriving in the hidden txtID starts showStoredAlert(), which keeps a copy of the row in copy_
 * and fills the boxes. Save collects the boxes into an AlertEntry, has it checked, and stores it
 * through saveUnchanged() with that copy. The folder window is reached by form and member name: it
 * supplies the folder number and is reloaded after a save. The id of the chosen action travels in
 * the Tag property of txtAction, beside the visible name.
 */
#include "core/forms/FSetAlert.h"

#include "core/session/AlertStore.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormNames.h"
#include "core/ui/Guarded.h"
#include "core/ui/PickListPort.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::core::forms {

using platform::Messages;

namespace {

const QString actionHeading =
    QStringLiteral("<Action                                                         |<Id       "
                   "                        |");
const QString userHeading = QStringLiteral(
    "<User Name                                                         |<Id                     "
    "          |");

// The folder window that holds a folder: its number, or "" when none is open.
QString openFolderNumber() {
    QWidget *folder = findCallerForm(formNames::Folder);
    if (!folder)
        return {};
    try {
        return controlText(callerControl(*folder, QStringLiteral("txtFolder"))).trimmed();
    } catch (const ReturnFailed &) {
        // A folder window whose number cannot be read counts the same as no open folder; the
        // caller gets "" and no exception.
        return {};
    }
}

void reloadFolder(const QString &folderNo) {
    QWidget *folder = findCallerForm(formNames::Folder);
    if (!folder)
        return;
    try {
        // The member is called by its name in text, so renaming it in the folder window would be
        // noticed only when this runs.
        invokeMember(folder, QStringLiteral("fnSelectFolderDetails"), {folderNo});
    } catch (const ReturnFailed &e) {
        // By now the alert is stored, so a reload that fails is only logged and does not make the
        // save look failed.
        platform::logIgnored(platform::logForms(), QStringLiteral("Reloading the folder"),
                             QString::fromUtf8(e.what()));
    }
}

} // namespace

FSetAlert::FSetAlert(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSetAlert"));
    setWindowTitle(QStringLiteral("Set Alert"));
    // The main window may not be set yet; the dialog then keeps its default icon.
    if (QWidget *main = rt().mainWindow ? rt().mainWindow->widget() : nullptr)
        setWindowIcon(main->windowIcon());

    lblDesc = namedChild<QLabel>(this, QStringLiteral("lblDesc"), QStringLiteral("Description"));
    txtDesc = namedChild<QLineEdit>(this, QStringLiteral("txtDesc"));
    lblDate = namedChild<QLabel>(this, QStringLiteral("lblDate"), QStringLiteral("Alert Date"));
    dtpDate = namedChild<QDateEdit>(this, QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDate(QDate::currentDate());
    lblTime = namedChild<QLabel>(this, QStringLiteral("lblTime"), QStringLiteral("Alert Time"));
    txtTime = namedChild<QLineEdit>(this, QStringLiteral("txtTime"));
    // Four characters are just enough for a time without a colon, such as 1630 in the hint.
    txtTime->setMaxLength(4);
    lblTimeHint =
        namedChild<QLabel>(this, QStringLiteral("lblTimeHint"), QStringLiteral("(eg. 1630)"));
    lblAction = namedChild<QLabel>(this, QStringLiteral("lblAction"), QStringLiteral("Action"));
    txtAction = namedChild<QLineEdit>(this, QStringLiteral("txtAction"));
    // The action comes from the list, with its id in the Tag.
    txtAction->setReadOnly(true);
    BtnAction = namedChild<QPushButton>(this, QStringLiteral("BtnAction"), QStringLiteral("..."));
    lblAssigned =
        namedChild<QLabel>(this, QStringLiteral("lblAssigned"), QStringLiteral("Assigned To"));
    TxtASSIGNED = namedChild<QLineEdit>(this, QStringLiteral("TxtASSIGNED"));
    BtnUser = namedChild<QPushButton>(this, QStringLiteral("BtnUser"), QStringLiteral("..."));
    lblStatus = namedChild<QLabel>(this, QStringLiteral("lblStatus"), QStringLiteral("Status"));
    cmbStatus = namedChild<QComboBox>(this, QStringLiteral("cmbStatus"));
    cmbStatus->addItems(alertStatuses());
    cmbStatus->setCurrentIndex(0);
    // Never shown to the user: the box is the way in for the number of an alert to edit. Left
    // empty, it means a new alert.
    txtID = namedChild<QLineEdit>(this, QStringLiteral("txtID"));
    txtID->hide();
    cmdSaveAlert =
        namedChild<QPushButton>(this, QStringLiteral("cmdSaveAlert"), QStringLiteral("&Save"));
    BtnCancel =
        namedChild<QPushButton>(this, QStringLiteral("BtnCancel"), QStringLiteral("&Cancel"));
    // Enter moves to the next control; no button takes it as the default.
    for (QPushButton *b : {BtnAction, BtnUser, cmdSaveAlert, BtnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblDesc, 0, 0);
    grid->addWidget(txtDesc, 0, 1, 1, 3);
    grid->addWidget(lblDate, 1, 0);
    grid->addWidget(dtpDate, 1, 1);
    grid->addWidget(lblTime, 2, 0);
    grid->addWidget(txtTime, 2, 1);
    grid->addWidget(lblTimeHint, 2, 2);
    grid->addWidget(lblAction, 3, 0);
    grid->addWidget(txtAction, 3, 1, 1, 2);
    grid->addWidget(BtnAction, 3, 3);
    grid->addWidget(lblAssigned, 4, 0);
    grid->addWidget(TxtASSIGNED, 4, 1, 1, 2);
    grid->addWidget(BtnUser, 4, 3);
    grid->addWidget(lblStatus, 5, 0);
    grid->addWidget(cmbStatus, 5, 1);
    grid->addWidget(cmdSaveAlert, 6, 2);
    grid->addWidget(BtnCancel, 6, 3);

    connect(BtnAction, &QPushButton::clicked, this, &FSetAlert::BtnAction_Click);
    connect(BtnUser, &QPushButton::clicked, this, &FSetAlert::BtnUser_Click);
    connect(cmdSaveAlert, &QPushButton::clicked, this, &FSetAlert::cmdSaveAlert_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Empty or non-numeric text converts to 0, which showStoredAlert() treats as a new alert. Qt
    // emits textChanged only when the text differs, so setting the same number again does not read
    // the row again.
    connect(txtID, &QLineEdit::textChanged, this,
            [this](const QString &id) { showStoredAlert(id.trimmed().toLongLong()); });
}

void FSetAlert::showStoredAlert(qint64 id) {
    // The old copy and flag go first, so that a new number, a missing row or a failed read cannot
    // leave the previous alert's row behind for the save. The boxes themselves are not emptied
    // here.
    copy_ = {};
    storedShown_ = false;
    if (id <= 0)
        return;
    runGuarded(this, [&] {
        // The copy is read before the row that is shown. If the row changes between the two reads,
        // the copy is the older one, and the save is checked against that older state.
        copy_ = alertCopy(rt().voConData, id);
        const auto stored = storedAlert(rt().voConData, id, QDate::currentDate());
        if (!stored)
            return;
        txtDesc->setText(stored->details);
        dtpDate->setDate(stored->alertDate);
        txtTime->setText(stored->alertTime);
        txtAction->setText(stored->action);
        // The id must be set together with the name, because the save reads it from the Tag: an
        // action with id 12 is kept as "12" and turned back into 12 there.
        txtAction->setProperty("Tag", QString::number(stored->actionId));
        TxtASSIGNED->setText(stored->assigned);
        cmbStatus->setCurrentText(stored->status);
        // Set as the last step, so it is true only once all the boxes have been filled.
        storedShown_ = true;
    });
}

void FSetAlert::BtnAction_Click() {
    // Actions of TYPE 'S' are not offered, and neither are those whose TYPE is null, since in SQL
    // a comparison with null is not true. The name comes first in the query, followed by the id;
    // objectName() tells the list which form asked.
    pickFromList({QStringLiteral("SELECT DESCRIPTION,ID,ID,ID,ID FROM Action WHERE TYPE <>'S'"),
                  {},
                  actionHeading,
                  3255,
                  5625,
                  4500,
                  3350,
                  objectName(),
                  QStringLiteral("SelectAction")});
}

void FSetAlert::BtnUser_Click() {
    pickFromList({QStringLiteral("SELECT UNAME,UID,UID,UID,UID FROM USERS"),
                  {},
                  userHeading,
                  3255,
                  5625,
                  4500,
                  3350,
                  objectName(),
                  QStringLiteral("SelectUsers")});
}

void FSetAlert::say(const QString &text) {
    Messages::inform(text, programTitle(), this);
}

void FSetAlert::cmdSaveAlert_Click() {
    AlertEntry entry;
    entry.id = txtID->text().trimmed().toLongLong();
    entry.folderNo = openFolderNumber();
    entry.details = txtDesc->text();
    entry.alertDate = dtpDate->date();
    entry.alertTime = txtTime->text();
    entry.action = txtAction->text();
    // Before an action is picked the Tag is unset, which converts to 0.
    entry.actionId = txtAction->property("Tag").toString().trimmed().toLongLong();
    entry.status = cmbStatus->currentText();
    entry.assigned = TxtASSIGNED->text();
    if (const auto refusal = checkAlert(entry)) {
        // The refusal names the control at fault by its object name, so the names given in the
        // constructor must match those checkAlert() uses. Nothing has been written yet, and the
        // window stays open for a correction.
        say(refusal->message);
        if (auto *box = findChild<QWidget *>(refusal->control))
            box->setFocus();
        return;
    }
    // Shows the time as it stands in the entry after checkAlert(), so the box agrees with what is
    // about to be stored.
    txtTime->setText(entry.alertTime);
    AlertSaved saved{};
    try {
        // The lambda does the actual write and passes its outcome out through saved. For a new
        // alert copy_ is the empty one.
        platform::saveUnchanged(rt().voConData, copy_, [&] {
            saved = saveAlert(rt().voConData, entry, rt().viUID, QDateTime::currentDateTime());
        });
    } catch (const platform::UserError &e) {
        // The window stays open with the user's input, and the folder is not reloaded.
        say(e.message());
        return;
    }
    say(saved == AlertSaved::Inserted ? QStringLiteral("Alert saved.")
                                      : QStringLiteral("Alert updated."));
    reloadFolder(entry.folderNo);
    // A new alert closes the window: txtID still holds no number, so another Save would be taken
    // as one more new alert. After an update the window stays open.
    if (saved == AlertSaved::Inserted)
        accept();
}

void FSetAlert::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_Escape:
        // Goes through the button, so Escape and Cancel share one path: reject() and then done().
        BtnCancel->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void FSetAlert::done(int result) {
    QDialog::done(result);
    // Both accept() and reject() end here, so the window must be created with new. Deletion waits
    // for the event loop, which lets cmdSaveAlert_Click() return from accept() while the object
    // still exists.
    deleteLater();
}

} // namespace tarvik::core::forms
