/*
 * Carries out what start-up asks for. Several methods pass straight on to the login, list and date
 * functions, while showNormalStart and openFolder prepare the main window themselves. Both load it
 * before showing it; the first ends with either the FToolbar window or the main window on screen,
 * the second with one folder opened. registerMainWindowForms stores factories, so the form
 * registry can create these windows by name.
 */
#include "core/forms/ProgramHost.h"

#include "core/forms/FDate.h"
#include "core/forms/FMain.h"
#include "core/forms/FServers.h"
#include "core/forms/FSplash.h"
#include "core/forms/FToolbar.h"
#include "core/forms/frmDbPath.h"
#include "core/forms/frmLogin.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/Login.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QToolBar>

namespace tarvik::core::forms {

QString setupCompanionPath() {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("qelserver.exe");
#else
    const QString name = QStringLiteral("qelserver");
#endif
    const QString besideSettings = platform::programFile(name);
    // A companion beside the settings wins when both places have one. The fallback path is
    // returned without a check that the file exists.
    if (QFileInfo::exists(besideSettings))
        return besideSettings;
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void ProgramHost::startSetupCompanion() {
    // An argument list, no shell, and no waiting.
    QProcess::startDetached(setupCompanionPath(), {QStringLiteral("Wizard")});
}

std::optional<QString> ProgramHost::pickFromList(const QString &caption, const QStringList &lines) {
    return FServers::pick(caption, lines);
}

bool ProgramHost::silentLogin(const QString &userName, const QString &password) {
    return SilentLogin(userName, password);
}

void ProgramHost::showLoginWindow() {
    showLoginDialog();
}

QString ProgramHost::shortDateText(const QDate &date) {
    return core::shortDateText(date);
}

void ProgramHost::setShortDateFormat() {
    SetShortDateFormat();
}

void ProgramHost::showNormalStart(bool accountsInstallation) {
    FMain *main = mainWindow();
    auto *splash = new FSplash(main);
    // Loading the main window opens the default company (or the company window).
    main->loadWindow();
    splash->show();
    // Draws the splash at once; show alone would leave the painting to the event loop.
    splash->repaint();
    main->setToolbarEnabled(true);
    main->setEnabled(false);
    // The window's disabled state covers its child widgets, but this action is switched off
    // separately, so enabling the window again does not enable the action.
    if (QAction *file = main->command(QStringLiteral("mnufile")))
        file->setEnabled(false);
    if (!accountsInstallation) {
        // This path leaves the main window loaded but unshown, and vbEasyMenu as it was.
        auto *easy = new FToolbar();
        easy->show();
        return;
    }
    main->useAccountsToolbar();
    main->show();
    rt().vbEasyMenu = false;
}

bool ProgramHost::openFolder(const QString &folderNo) {
    auto &registry = FormRegistry::instance();
    // Tested before the main window is touched, so a missing registration leaves the menus as they
    // were.
    if (!registry.isRegistered(formNames::Folder))
        return false; // the folder window is not part of this build
    FMain *main = mainWindow();
    main->SetMainMenusVisible(false);
    main->loadWindow();
    QWidget *folder = registry.form(formNames::Folder);
    if (!folder)
        return false;
    // Set before fnSelectFolderDetails is called, so the form can already read it while it selects
    // the folder.
    folder->setProperty("FromAlertOpen", true);
    main->show();
    // The call goes by name because the form is known here only as a QWidget; the compiler will
    // not notice a changed name or argument type.
    QMetaObject::invokeMethod(folder, "fnSelectFolderDetails", Q_ARG(QString, folderNo));
    main->showForm(formNames::Folder);
    folder->showMaximized();
    return true;
}

void ProgramHost::launchAlerts() {
    LaunchAlerts();
}

void registerMainWindowForms() {
    auto &registry = FormRegistry::instance();
    // Hands out the window from mainWindow() instead of constructing one here, unlike the
    // factories below.
    registry.registerForm(QStringLiteral("FMain"),
                          [] { return static_cast<QWidget *>(mainWindow()); });
    registry.registerForm(QStringLiteral("FSplash"), [] { return new FSplash(mainWindow()); });
    registry.registerForm(QStringLiteral("FDate"), [] { return new FDate(mainWindow()); });
    registry.registerForm(QStringLiteral("frmDbPath"), [] { return new frmDbPath(); });
}

} // namespace tarvik::core::forms
