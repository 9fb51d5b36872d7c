/*
 * Builds the set-up dialog and turns what is typed into it into one install() call. A click on
 * Install runs runInstall, which asks gatherOptions for the answers, passes them to install and
 * closes the dialog with accept only on success. A refused answer travels back as options with an
 * empty adminUser, so that field doubles as the validity flag between the two methods. The
 * position of the back end in its combo box decides which fields are enabled and which are read.
 */
#include "setup/SetupWizard.h"

#include "core/session/Login.h"
#include "core/session/ProgramTitle.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/Guarded.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::setup {

using platform::Messages;

namespace {
using core::named;
const QString kTitle = core::setupTitle();

} // namespace

// The choices are filled in before currentIndexChanged is connected, so backendChanged has to be
// called once by hand at the end. Without that call the PostgreSQL boxes would start enabled
// although SQLite, index 0, is selected.
SetupWizard::SetupWizard(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetupWizard"));
    setWindowTitle(kTitle);

    cmbBackend = named(new QComboBox, "cmbBackend");
    // The order matters: backendChanged and gatherOptions both take index 1 to mean PostgreSQL.
    cmbBackend->addItems({QStringLiteral("SQLite (this computer)"), QStringLiteral("PostgreSQL")});
    txtServer = named(new QLineEdit(QStringLiteral("127.0.0.1:5432")), "txtServer");
    txtDatabase = named(new QLineEdit(QStringLiteral("tarvik")), "txtDatabase");
    txtLogin = named(new QLineEdit, "txtLogin");
    txtDbPassword = named(new QLineEdit, "txtDbPassword");
    txtDbPassword->setEchoMode(QLineEdit::Password);
    txtAdminUser = named(new QLineEdit, "txtAdminUser");
    txtAdminPassword = named(new QLineEdit, "txtAdminPassword");
    txtAdminPassword->setEchoMode(QLineEdit::Password);
    txtAdminConfirm = named(new QLineEdit, "txtAdminConfirm");
    txtAdminConfirm->setEchoMode(QLineEdit::Password);
    chkReplace =
        named(new QCheckBox(QStringLiteral("Replace the existing installation")), "chkReplace");
    // Offered only where there is something to replace. The box can still be ticked while hidden,
    // which is how --force reaches gatherOptions.
    chkReplace->setVisible(isInstalled());

    auto *dbBox = new QGroupBox(QStringLiteral("Database"));
    auto *dbForm = new QFormLayout(dbBox);
    dbForm->addRow(QStringLiteral("Back end"), cmbBackend);
    dbForm->addRow(QStringLiteral("Server (host[:port])"), txtServer);
    dbForm->addRow(QStringLiteral("Database"), txtDatabase);
    dbForm->addRow(QStringLiteral("Login"), txtLogin);
    dbForm->addRow(QStringLiteral("Password"), txtDbPassword);

    auto *adminBox = new QGroupBox(QStringLiteral("Administrator"));
    auto *adminForm = new QFormLayout(adminBox);
    adminForm->addRow(QStringLiteral("User name"), txtAdminUser);
    adminForm->addRow(QStringLiteral("Password"), txtAdminPassword);
    adminForm->addRow(QStringLiteral("Confirm password"), txtAdminConfirm);

    auto *buttons = new QDialogButtonBox;
    cmdInstall = named(buttons->addButton(QStringLiteral("&Install"), QDialogButtonBox::AcceptRole),
                       "cmdInstall");
    cmdCancel = named(buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole),
                      "cmdCancel");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Tarvik will be set up in %1.").arg(platform::programFolder())));
    layout->addWidget(dbBox);
    layout->addWidget(adminBox);
    layout->addWidget(chkReplace);
    layout->addWidget(buttons);

    connect(cmbBackend, &QComboBox::currentIndexChanged, this, &SetupWizard::backendChanged);
    // A false result leaves the dialog open with the answers still in their boxes, so the user can
    // correct them and try again.
    connect(cmdInstall, &QPushButton::clicked, this, [this] {
        if (runInstall())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    backendChanged();
}

void SetupWizard::backendChanged() {
    const bool pg = cmbBackend->currentIndex() == 1;
    for (QLineEdit *box : {txtServer, txtDatabase, txtLogin, txtDbPassword})
        box->setEnabled(pg);
}

// Checks run from top to bottom and stop at the first refusal. The database boxes are read only
// for PostgreSQL, so text left in them doesn't matter for SQLite. There is no box for pgSchema,
// which therefore keeps the default from InstallOptions.
InstallOptions SetupWizard::gatherOptions() {
    InstallOptions o;
    // Shows the reason, puts the cursor in the box at fault and returns a copy of the options with
    // adminUser empty, which runInstall reads as "do not install".
    auto refuse = [&](const QString &text, QWidget *focus) {
        Messages::inform(text, kTitle, this);
        focus->setFocus();
        o.adminUser.clear();
        return o;
    };
    if (cmbBackend->currentIndex() == 1) {
        o.backend = platform::Backend::Postgres;
        const QString server = txtServer->text().trimmed();
        // The port is whatever follows the last colon: "db.local:5433" gives host db.local and
        // port 5433, while "db.local" alone gets 5432.
        const int colon = server.lastIndexOf(QLatin1Char(':'));
        o.pg.host = colon > 0 ? server.left(colon) : server;
        bool portOk = true;
        o.pg.port = colon > 0 ? server.mid(colon + 1).toInt(&portOk) : 5432;
        // portOk stays true when no port was typed. "db.local:" and "db.local:abc" fail in toInt,
        // and "db.local:0" fails the range test.
        if (o.pg.host.isEmpty() || !portOk || o.pg.port <= 0)
            return refuse(QStringLiteral("Please give the server as host or host:port."),
                          txtServer);
        o.pg.database = txtDatabase->text().trimmed();
        if (o.pg.database.isEmpty())
            return refuse(QStringLiteral("Please give the PostgreSQL database."), txtDatabase);
        o.pg.user = txtLogin->text().trimmed();
        // Not trimmed, unlike the other database answers, since blanks may be part of a password.
        o.pg.password = txtDbPassword->text();
    }
    // Emptiness is judged after loginText, the login's own rule, so a name that this rule reduces
    // to nothing is refused here and not later in install.
    if (core::loginText(txtAdminUser->text()).isEmpty())
        return refuse(QStringLiteral("The administrator's name should not be empty."),
                      txtAdminUser);
    if (core::loginText(txtAdminPassword->text()).isEmpty())
        return refuse(QStringLiteral("The administrator's password should not be empty."),
                      txtAdminPassword);
    // Compares the texts exactly as typed, before loginText, so a difference that the login might
    // ignore is still reported.
    if (txtAdminPassword->text() != txtAdminConfirm->text())
        return refuse(QStringLiteral("The two passwords differ."), txtAdminConfirm);
    // Set only after the last check has passed, because a filled adminUser means the answers are
    // accepted. The name is stored in its loginText form, the password as typed.
    o.adminUser = core::loginText(txtAdminUser->text());
    o.adminPassword = txtAdminPassword->text();
    o.force = chkReplace->isChecked();
    return o;
}

bool SetupWizard::runInstall() {
    const InstallOptions o = gatherOptions();
    if (o.adminUser.isEmpty())
        return false;
    // Declared outside the lambda, which fills it by reference, so the company code is still at
    // hand for the closing message.
    InstallResult r;
    // A failed installation ends here with false, and the dialog stays open.
    if (!core::runGuarded(
            this, [&] { r = install(o); }, {}, platform::Icon::Critical, kTitle))
        return false;
    Messages::inform(QStringLiteral("Tarvik is set up. The demo company %1 is ready; log in as %2.")
                         .arg(r.companyCode, o.adminUser),
                     kTitle, this);
    return true;
}

} // namespace tarvik::setup
