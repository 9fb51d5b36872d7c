/*
 * Adds action types one after another from a single dialog. startNewType previews the next id, and
 * BtnSave_Click stores the description and shows the id it was given. A successful save sets
 * saved_, which makes the next key press begin a blank type before the key does anything else.
 * Closing the dialog deletes it, so it must be created with new.
 */
#include "core/forms/FAction.h"

#include "core/session/AlertStore.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/UserRights.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::core::forms {

using platform::Messages;

FAction::FAction(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAction"));
    setWindowTitle(QStringLiteral("Action"));
    if (QWidget *main = rt().mainWindow ? rt().mainWindow->widget() : nullptr)
        setWindowIcon(main->windowIcon());

    lblID = namedChild<QLabel>(this, QStringLiteral("lblID"), QStringLiteral("ID"));
    txtID = namedChild<QLineEdit>(this, QStringLiteral("txtID"));
    // The id is taken when the type is saved; the box only shows it.
    txtID->setReadOnly(true);
    lblDesc = namedChild<QLabel>(this, QStringLiteral("lblDesc"), QStringLiteral("Description"));
    txtDesc = namedChild<QLineEdit>(this, QStringLiteral("txtDesc"));
    BtnSave = namedChild<QPushButton>(this, QStringLiteral("BtnSave"), QStringLiteral("&Save"));
    BtnCancel =
        namedChild<QPushButton>(this, QStringLiteral("BtnCancel"), QStringLiteral("&Cancel"));
    // With no auto-default button, Enter in the description box does not trigger a save.
    for (QPushButton *b : {BtnSave, BtnCancel})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblID, 0, 0);
    grid->addWidget(txtID, 0, 1);
    grid->addWidget(lblDesc, 1, 0);
    grid->addWidget(txtDesc, 1, 1, 1, 2);
    grid->addWidget(BtnSave, 2, 1);
    grid->addWidget(BtnCancel, 2, 2);

    for (QWidget *w : {static_cast<QWidget *>(txtID), static_cast<QWidget *>(txtDesc),
                       static_cast<QWidget *>(BtnSave), static_cast<QWidget *>(BtnCancel)})
        w->installEventFilter(this);
    connect(BtnSave, &QPushButton::clicked, this, &FAction::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FAction::BtnCancel_Click);

    // Comes last because it writes to both boxes and may show a message.
    startNewType();
}

// A failure is shown to the user and returned as 0, which startNewType turns into an empty id box.
qint64 FAction::fnGerateUserActionID() {
    try {
        return nextUserActionId(rt().voConData);
    } catch (const platform::UserError &e) {
        say(e.message());
        return 0;
    }
}

void FAction::startNewType() {
    saved_ = false;
    txtDesc->clear();
    const qint64 id = fnGerateUserActionID();
    txtID->setText(id > 0 ? QString::number(id) : QString());
}

void FAction::say(const QString &text) {
    Messages::inform(text, programTitle(), this);
}

void FAction::BtnSave_Click() {
    if (!CheckUserRights(QString::fromLatin1(SaveModuleId)))
        return;
    qint64 id = 0;
    try {
        id = saveUserActionType(rt().voConData, txtDesc->text());
    } catch (const platform::UserError &e) {
        say(e.message());
        txtDesc->setFocus();
        return;
    }
    // The id returned by the save replaces the previewed one, so the box shows what was stored
    // even if the two differ.
    txtID->setText(QString::number(id));
    say(QStringLiteral("Action saved."));
    saved_ = true;
}

void FAction::BtnCancel_Click() {
    if (Messages::yes(QStringLiteral("Do you want to exit this form?"), programTitle(), this,
                      platform::Icon::Information))
        reject();
}

// Any key counts, including Escape, which then starts a new type instead of asking to close. A
// lone Shift has no text, so it only clears the form, and the letter that follows is typed
// normally.
bool FAction::keyAfterSave(QKeyEvent *event) {
    if (!saved_)
        return false;
    startNewType();
    txtDesc->setFocus();
    // A typed character starts the new description.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        // The copy passes through the event filter again, but startNewType has already reset
        // saved_, so it reaches the box without looping.
        QKeyEvent again(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(txtDesc, &again);
    }
    return true;
}

bool FAction::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && keyAfterSave(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void FAction::keyPressEvent(QKeyEvent *event) {
    if (keyAfterSave(event))
        return;
    // Handled here so that Escape asks first; QDialog would close at once.
    if (event->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FAction::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (txtDesc->isEnabled())
        txtDesc->setFocus();
}

void FAction::done(int result) {
    QDialog::done(result);
    // Deletion waits for the event loop, so a handler or exec() call still running on this dialog
    // can finish first.
    deleteLater();
}

} // namespace tarvik::core::forms
