/*
 * Lets a user be added or a password be changed from two tabs of one dialog, and holds a hidden
 * password frame that leads to the clear-database form. The field mode_ follows the current tab
 * and decides which of the two operations OK runs. Each operation checks its boxes in order, stops
 * at the first problem, writes through the system connection and empties the boxes only after the
 * write. The hidden frame has its own path: Alt+D shows it, and Enter in its box checks the
 * password and the right before the other form opens.
 */
#include "company/forms/frmUser.h"

#include "company/UserAccounts.h"
#include "core/session/Login.h"
#include "core/session/ProgramTitle.h"
#include "core/session/Rights.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// Caption for the messages of tell and for the guarded run in onOk. It is read once, at static
// initialisation, so a later change of the title would not show here.
const QString morvane = core::familyTitle();
// Creating a user is an administration right, like the users form behind the explorer.
const QString newUserModule = QStringLiteral("13.06");
// The right that lets a user open the clear-database form with their own password.
const QString clearDatabaseModule = QStringLiteral("13.10");

// The object name is set to the same text as the member's name, so the box can also be found
// through findChild. The length limit applies to typing and pasting alike.
QLineEdit *addBox(QFormLayout *form, QWidget *parent, const char *name, const QString &label,
                  int maxLength, bool password) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    if (password)
        box->setEchoMode(QLineEdit::Password);
    form->addRow(label, box);
    return box;
}

// The shortcut belongs to the parent, here the dialog, and works wherever the focus is inside it.
// It goes through click(), so a disabled button ignores its key as well.
QPushButton *addButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                       const QString &tip, const QString &keys) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    // A shortcut of our own clicks at once (a button's own shortcut clicks after a delay).
    auto *shortcut = new QShortcut(QKeySequence(keys), parent);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    return button;
}

} // namespace

// Builds the widgets first and connects the signals last. Adding the first tab already emits
// currentChanged, but nothing listens yet, and mode_ starts as NewUser, which agrees with tab 0.
frmUser::frmUser(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("User Detail"));
    setModal(true);

    tabUser = new QTabWidget(this);
    tabUser->setObjectName(QStringLiteral("tabUser"));
    frmNew = new QGroupBox(tabUser);
    frmNew->setObjectName(QStringLiteral("frmNew"));
    auto *newForm = new QFormLayout(frmNew);
    txtusername = addBox(newForm, frmNew, "txtusername", QStringLiteral("User Name"), 25, false);
    txtpass = addBox(newForm, frmNew, "txtpass", QStringLiteral("Password"), 20, true);
    txtRe = addBox(newForm, frmNew, "txtRe", QStringLiteral("Re Enter Password"), 20, true);
    frmEdit = new QGroupBox(tabUser);
    frmEdit->setObjectName(QStringLiteral("frmEdit"));
    auto *editForm = new QFormLayout(frmEdit);
    txtrsUserName =
        addBox(editForm, frmEdit, "txtrsUserName", QStringLiteral("User Name"), 25, false);
    txtOldPassword =
        addBox(editForm, frmEdit, "txtOldPassword", QStringLiteral("Old Password"), 20, true);
    txtrsNewPassword = addBox(editForm, frmEdit, "txtrsNewPassword",
                              QStringLiteral("Enter New Password"), 20, true);
    txtReEnterPassword = addBox(editForm, frmEdit, "txtReEnterPassword",
                                QStringLiteral("Re-Enter New Password"), 20, true);
    // The order of these two calls fixes the tab indexes: 0 is the new user and 1 the password
    // change. setMode and the currentChanged handler both rely on it.
    tabUser->addTab(frmNew, QStringLiteral("New User"));
    tabUser->addTab(frmEdit, QStringLiteral("Change Password"));

    frmClear = new QGroupBox(this);
    frmClear->setObjectName(QStringLiteral("frmClear"));
    auto *clearForm = new QFormLayout(frmClear);
    txtClearPass = new QLineEdit(frmClear);
    txtClearPass->setObjectName(QStringLiteral("txtClearPass"));
    txtClearPass->setEchoMode(QLineEdit::Password);
    clearForm->addRow(QStringLiteral("Password"), txtClearPass);
    frmClear->hide();

    cmdNew = addButton(this, "cmdNew", QStyle::SP_FileIcon, QStringLiteral("New User"),
                       QStringLiteral("Alt+N"));
    cmdEdit = addButton(this, "cmdEdit", QStyle::SP_FileDialogDetailedView,
                        QStringLiteral("Change Password"), QStringLiteral("Alt+E"));
    cmdOk = addButton(this, "cmdOk", QStyle::SP_DialogSaveButton, QStringLiteral("Save"),
                      QStringLiteral("Alt+S"));
    cmdCancel = addButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                          QStringLiteral("Cancel"), QStringLiteral("Alt+C"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdNew, cmdEdit, cmdOk, cmdCancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and the dialog could
        // then let Enter press one. Here Enter is meant to walk through the boxes.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabUser);
    layout->addWidget(frmClear);
    layout->addLayout(buttons);

    auto *clearKey = new QShortcut(QKeySequence(QStringLiteral("Alt+D")), this);
    connect(clearKey, &QShortcut::activated, this, [this] {
        frmClear->show();
        txtClearPass->setFocus();
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmUser::onNew);
    connect(cmdEdit, &QPushButton::clicked, this, &frmUser::onEdit);
    connect(cmdOk, &QPushButton::clicked, this, &frmUser::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Keeps mode_ right when the user clicks a tab directly, without going through setMode.
    connect(tabUser, &QTabWidget::currentChanged, this,
            [this](int tab) { mode_ = tab == 0 ? Mode::NewUser : Mode::ChangePassword; });
    // Sends the key presses of these boxes through eventFilter first; a box missing from this list
    // would not get the Enter handling.
    for (QLineEdit *box : {txtusername, txtpass, txtRe, txtrsUserName, txtOldPassword,
                           txtrsNewPassword, txtReEnterPassword, txtClearPass})
        box->installEventFilter(this);
}

void frmUser::showEvent(QShowEvent *event) {
    // Each opening starts as at load: nothing is kept from an earlier use.
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
    emptyBoxes();
    // emptyBoxes covers the seven boxes of the two tabs but not this one, so it is cleared
    // separately.
    txtClearPass->clear();
    frmClear->hide();
    setMode(Mode::NewUser);
    QDialog::showEvent(event);
}

// setCurrentIndex emits currentChanged only when the index really changes, so mode_ is also set
// directly and is right even if the tab was already current.
void frmUser::setMode(Mode mode) {
    tabUser->setCurrentIndex(mode == Mode::NewUser ? 0 : 1);
    mode_ = mode;
}

void frmUser::onNew() {
    setMode(Mode::NewUser);
    txtusername->setFocus();
}

void frmUser::onEdit() {
    setMode(Mode::ChangePassword);
    txtrsUserName->setFocus();
}

// Handles Return and the keypad's Enter in the boxes. Returning true ends the event here, so
// neither the box nor the dialog sees the key; every other event goes on to QDialog.
bool frmUser::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    if (watched == txtClearPass) {
        clearEntry();
        return true;
    }
    // Enter moves on through each frame's boxes and then to OK.
    const std::pair<QWidget *, QWidget *> next[] = {{txtusername, txtpass},
                                                    {txtpass, txtRe},
                                                    {txtRe, cmdOk},
                                                    {txtrsUserName, txtOldPassword},
                                                    {txtOldPassword, txtrsNewPassword},
                                                    {txtrsNewPassword, txtReEnterPassword},
                                                    {txtReEnterPassword, cmdOk}};
    for (const auto &[from, to] : next)
        if (watched == from) {
            to->setFocus();
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

// QDialog calls this for Esc and also when the window is closed from its title bar, so with the
// frame showing either one hides just the frame. The Cancel button calls done() instead and closes
// the dialog at once.
void frmUser::reject() {
    if (frmClear->isVisible()) {
        frmClear->hide();
        return;
    }
    QDialog::reject();
}

// The focus is set after the message, and a null box leaves it where it was. The callers return
// void too, which is why they can write "return tell(...)" to report and stop in one statement.
void frmUser::tell(const QString &text, QLineEdit *focus) {
    Messages::inform(text, morvane, this);
    if (focus)
        focus->setFocus();
}

// Both operations call emptyBoxes as their last step, so an early return or an exception skips it.
void frmUser::onOk() {
    // The boxes keep what was typed, so the user can try again.
    core::runGuarded(
        this,
        [&] {
            if (mode_ == Mode::ChangePassword)
                changePassword();
            else
                addUser();
        },
        {}, Icon::Critical, morvane);
}

// Needs the old password rather than a user right, unlike addUser. All values are trimmed first,
// so a box holding just spaces counts as empty. The write is spelled company::changePassword
// because the bare name would find this method.
void frmUser::changePassword() {
    const QString name = txtrsUserName->text().trimmed();
    const QString oldPassword = txtOldPassword->text().trimmed();
    const QString newPassword = txtrsNewPassword->text().trimmed();
    if (name.isEmpty())
        return tell(QStringLiteral("Please specify the User Name"), txtrsUserName);
    if (oldPassword.isEmpty())
        return tell(QStringLiteral("Please specify the Old Password"), txtOldPassword);
    if (newPassword.isEmpty())
        return tell(QStringLiteral("Please specify the Password"), txtrsNewPassword);
    // The lookup yields the account's uid, and the write uses that uid instead of the typed name.
    // It comes before the re-entry check, so a wrong old password is reported first even when the
    // two new ones also differ.
    const auto user = core::findLoginUser(core::rt().voConSystem, name, oldPassword);
    if (!user)
        return tell(QStringLiteral("Invalid User"));
    if (txtReEnterPassword->text().trimmed() != newPassword) {
        Messages::show(QStringLiteral("Re-Type the Password"), core::programTitle(), Buttons::Ok,
                       Icon::None, this);
        return;
    }
    // Only the user whose old password was verified gets the new one.
    company::changePassword(core::rt().voConSystem, user->uid, newPassword);
    emptyBoxes();
}

// The right is checked before any box is read, so a user without it gets no messages about the
// input.
void frmUser::addUser() {
    if (!core::CheckUserRights(newUserModule))
        return;
    const QString name = txtusername->text().trimmed();
    const QString password = txtpass->text().trimmed();
    if (name.isEmpty())
        return tell(QStringLiteral("Please specify the User Name"), txtusername);
    if (password.isEmpty())
        return tell(QStringLiteral("Please specify the Password"), txtpass);
    // Both sides are trimmed, so "abc " and "abc" count as equal, and the stored password is
    // "abc".
    if (txtRe->text().trimmed() != password) {
        Messages::show(QStringLiteral("Re-Type the Password"), core::programTitle(), Buttons::Ok,
                       Icon::None, this);
        return;
    }
    // Must come before createUser, so that a name already in use is reported and the boxes stay
    // filled for another try.
    if (core::userNameExists(core::rt().voConSystem, name))
        return tell(QStringLiteral("User Name is Already Exists!"), txtusername);
    createUser(core::rt().voConSystem, name, password);
    emptyBoxes();
}

void frmUser::clearEntry() {
    // In place of a built-in word: the logged-in user's own password, with the clear-database
    // right. Anything else gets the same refusal, whatever failed.
    const QString typed = txtClearPass->text();
    // Emptied before the check, so the password does not stay in the box whatever the outcome; the
    // copy in typed is what gets checked.
    txtClearPass->clear();
    const core::RunTimeState &s = core::rt();
    // Starts as refused and becomes true only if the whole check below succeeds.
    bool allowed = false;
    const bool checked = core::runGuarded(this, [&] {
        // The name comes from the session, not from the user, so just the password is typed. With
        // nobody logged in there is no lookup and the result is empty.
        const auto user =
            s.vbLoggedIn ? core::findLoginUser(s.voConSystem, s.vsUNAME, core::loginText(typed))
                         : std::nullopt;
        // The order matters: user is tested before it is dereferenced, and the right is evaluated
        // only once the uid found matches the session's. A match on another account is refused.
        allowed = user && user->uid == s.viUID &&
                  core::evaluateUserRights(s.voConSystem, s.viUID, clearDatabaseModule).allowed;
    });
    // A false result from runGuarded ends the method without the refusal message, and the frame
    // stays open.
    if (!checked)
        return;
    if (!allowed) {
        Messages::inform(QStringLiteral("Incorrect Password"), core::programTitle(), this);
        return;
    }
    frmClear->hide();
    core::showRegisteredForm(QStringLiteral("FClearDatabase"), true);
}

void frmUser::emptyBoxes() {
    for (QLineEdit *box : {txtusername, txtpass, txtRe, txtrsUserName, txtOldPassword,
                           txtrsNewPassword, txtReEnterPassword})
        box->clear();
}

// The dialog is built without a parent; showEvent takes the window icon from the main window each
// time it is shown.
void registerUserForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("frmUser"),
                                                [] { return new frmUser(); });
}

} // namespace tarvik::company::forms
