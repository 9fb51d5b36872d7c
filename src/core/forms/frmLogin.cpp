/*
 * Asks for a user name and password and completes the login in the shared rt() state. Enter moves
 * from the name to the password and from there presses OK, which runs onOk: checkLogin judges the
 * input, a refusal keeps the dialog open, and success goes through completeLogin before the dialog
 * closes. Cancelling without a login runs the end-program handler. showLoginDialog wraps all this
 * and reports the logged-in flag.
 */
#include "core/forms/frmLogin.h"

#include "core/session/Login.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

namespace tarvik::core::forms {

using platform::Messages;

namespace {
const QString loginTitle = QStringLiteral("Morvane");

std::function<void()> &endProgramHandler() {
    // Leaves the event loop unless setEndProgram replaces it; an empty function set there makes a
    // cancel close the dialog and nothing more.
    static std::function<void()> handler = [] { QCoreApplication::exit(0); };
    return handler;
}
} // namespace

void frmLogin::setEndProgram(std::function<void()> endProgram) {
    endProgramHandler() = std::move(endProgram);
}

frmLogin::frmLogin(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    Picture1 = namedChild<QLabel>(this, QStringLiteral("Picture1"));
    Picture1->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto *lblUser =
        namedChild<QLabel>(this, QStringLiteral("lblUserName"), QStringLiteral("User Name"));
    txtusername = namedChild<QLineEdit>(this, QStringLiteral("txtusername"));
    auto *lblPass =
        namedChild<QLabel>(this, QStringLiteral("lblPassword"), QStringLiteral("Password"));
    txtPass = namedChild<QLineEdit>(this, QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    cmdOk = namedChild<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("OK"));
    cmdCancel =
        namedChild<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    // Enter is handled by the boxes themselves: OK becomes the default only from the password.
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->addWidget(Picture1, 0, 0, 2, 1);
    grid->addWidget(lblUser, 0, 1);
    grid->addWidget(txtusername, 0, 2, 1, 2);
    grid->addWidget(lblPass, 1, 1);
    grid->addWidget(txtPass, 1, 2, 1, 2);
    grid->addWidget(cmdOk, 2, 2);
    grid->addWidget(cmdCancel, 2, 3);

    // The two shapes sit at 60 and 75 twips (4 and 5 pixels) from the top, hidden.
    for (int i = 0; i < 2; ++i) {
        Shape1[i] = new QFrame(this);
        // Both frames carry the same object name, so a lookup by name alone cannot tell them
        // apart.
        Shape1[i]->setObjectName(QStringLiteral("Shape1"));
        Shape1[i]->setFrameShape(QFrame::Box);
        Shape1[i]->setGeometry(0, i == 0 ? 4 : 5, 10, 10);
        Shape1[i]->hide();
    }

    // The filter sees the boxes' keys before the boxes do, which is how Enter gets its own meaning
    // in each.
    txtusername->installEventFilter(this);
    txtPass->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmLogin::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);

    // The size has to be fixed before the next call, which cuts the window's mask from the current
    // width and height.
    setFixedSize(360, 140);
    Loginmakeround(this);
}

void frmLogin::Loginmakeround(QWidget *form) {
    // Window shapes mean nothing on the headless platforms.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, form->width(), form->height()), 12.5, 12.5);
    // A mask clips whole pixels, so the rounded outline is first turned into a polygon with
    // integer points.
    form->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn && watched == txtPass) {
        // OK stays the default after the first visit to the password box, but Enter in the name
        // box is still caught below and only moves the focus.
        cmdOk->setDefault(true);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtusername) {
                txtPass->setFocus();
                // Returning true ends the event here, so the dialog's own Enter handling does not
                // also press the default button.
                return true;
            }
            if (watched == txtPass && cmdOk->isDefault()) {
                cmdOk->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::refuse(const QString &text, QLineEdit *focus) {
    Messages::inform(text, loginTitle, this);
    focus->setFocus();
    // The name is selected, up to 25 characters from the start, so typing replaces it; the
    // password box just gets the focus.
    if (focus == txtusername)
        focus->setSelection(0, 25);
}

void frmLogin::onOk() {
    LoginResult result;
    // Covers both the check and the completion: a UserError from either is shown and leaves the
    // dialog open for another try.
    try {
        result = checkLogin(rt().voConSystem, txtusername->text(), txtPass->text());
        switch (result.check) {
        case LoginCheck::BlankName:
            return refuse(QStringLiteral("Invalid User Name"), txtusername);
        case LoginCheck::BlankPassword:
            return refuse(QStringLiteral("Invalid Password"), txtPass);
        case LoginCheck::UnknownName:
            // The trailing blank is the one difference from the message for a blank name.
            return refuse(QStringLiteral("Invalid User Name "), txtusername);
        case LoginCheck::InvalidLogin:
            return refuse(QStringLiteral("Invalid Login"), txtPass);
        case LoginCheck::Ok:
            break;
        }
        // The password is kept as typed, blanks included.
        completeLogin(rt(), result.user, txtPass->text());
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), loginTitle, platform::Buttons::Ok, platform::Icon::Critical,
                       this);
        return;
    }
    // Reached only after completeLogin has returned without an error.
    accept();
}

// Serves Esc as well as the Cancel button, since QDialog sends Esc here. If someone is already
// logged in, the dialog closes and the program goes on.
void frmLogin::reject() {
    QDialog::reject();
    if (!rt().vbLoggedIn && endProgramHandler())
        endProgramHandler()();
}

void frmLogin::AssignUserRights() {
    assignUserRights(rt().voConSystem, rt());
}

bool showLoginDialog() {
    FormRegistry &registry = FormRegistry::instance();
    auto *dialog = qobject_cast<QDialog *>(registry.form(QStringLiteral("frmLogin")));
    // Null when the registry yields no form or one that is not a QDialog; a local dialog then does
    // the same job and is destroyed on return.
    if (!dialog) {
        frmLogin local;
        local.exec();
        return rt().vbLoggedIn;
    }
    dialog->exec();
    // Unloaded after use, so the next login starts with empty boxes.
    registry.unloadForm(QStringLiteral("frmLogin"));
    // The answer is the shared flag, not the result of exec, so cancelling while a user is already
    // logged in still gives true.
    return rt().vbLoggedIn;
}

} // namespace tarvik::core::forms
