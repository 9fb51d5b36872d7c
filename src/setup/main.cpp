// qelserver: the set-up companion. "qelserver Wizard [--force]" creates the databases and the
// settings file; without a display, or with TARVIK_ADMIN_USER set, it takes its answers from
// the environment. "qelserver Upgrade" brings an existing installation's databases to the
// program's schema version.
#include "platform/Errors.h"
#include "platform/ui/MessageBoxes.h"
#include "setup/Installer.h"
#include "setup/SetupWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <cstdio>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// A variable that is set but empty counts as missing. QT_QPA_PLATFORM counts as a display because
// it names the Qt platform plugin to use, which may need neither X11 nor Wayland.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

// Arguments are read before any Qt application object exists, because they decide which kind is
// created: QCoreApplication for the console routes, QApplication for the window. The exit code is
// 0 when the work is done, 1 when it failed or was cancelled and 2 for an unknown argument.
int main(int argc, char **argv) {
    using namespace tarvik::setup;
#ifdef Q_OS_UNIX
    // Everything the companion makes (settings, databases, company folders) is its owner's alone.
    umask(077);
#endif
    bool force = false;
    bool upgrade = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Wizard is the default action, so the word changes nothing and a call without arguments
        // does the same.
        if (arg.compare(QLatin1String("Wizard"), Qt::CaseInsensitive) == 0)
            continue;
        if (arg.compare(QLatin1String("Upgrade"), Qt::CaseInsensitive) == 0) {
            upgrade = true;
            continue;
        }
        if (arg == QLatin1String("--force")) {
            force = true;
            continue;
        }
        std::fprintf(stderr, "usage: qelserver Wizard [--force] | qelserver Upgrade\n");
        return 2;
    }

    // Upgrade wins over Wizard when both are given, and --force has no effect on it.
    if (upgrade) {
        QCoreApplication app(argc, argv);
        try {
            const UpgradeResult r = upgradeInstallation();
            for (const QString &line : r.lines)
                std::printf("%s\n", qPrintable(line));
            for (const QString &fault : r.faults)
                std::fprintf(stderr, "qelserver: %s\n", qPrintable(fault));
            // One failed company is enough for exit code 1, even though the databases listed in
            // r.lines were brought up to date.
            return r.faults.isEmpty() ? 0 : 1;
        } catch (const tarvik::platform::UserError &e) {
            std::fprintf(stderr, "qelserver: %s\n", qPrintable(e.message()));
            return 1;
        }
    }

    // Answers in the environment take precedence over a display, so a scripted set-up never opens
    // a window.
    if (environmentHasAnswers() || !hasDisplay()) {
        QCoreApplication app(argc, argv);
        // Reached only when there is no display, as the outer condition shows; the message names
        // the variables to set.
        if (!environmentHasAnswers()) {
            std::fprintf(
                stderr,
                "qelserver: no display; set TARVIK_ADMIN_USER and "
                "TARVIK_ADMIN_PASSWORD (and TARVIK_BACKEND, TARVIK_PG, TARVIK_PG_PASSWORD).\n");
            return 1;
        }
        try {
            InstallOptions options = optionsFromEnvironment();
            // Replacing an installation is asked for on the command line, not through the
            // environment.
            options.force = force;
            const InstallResult r = install(options);
            std::printf("Tarvik set up: settings %s, system database %s, demo company %s.\n",
                        qPrintable(r.settingsFile), qPrintable(r.systemDatabase),
                        qPrintable(r.companyCode));
            return 0;
        } catch (const tarvik::platform::UserError &e) {
            std::fprintf(stderr, "qelserver: %s\n", qPrintable(e.message()));
            return 1;
        }
    }

    QApplication app(argc, argv);
    tarvik::platform::ui::installMessageBoxes();
    SetupWizard wizard;
    // Ticks the box even if the wizard has hidden it, and gatherOptions then passes it on as
    // force.
    if (force)
        wizard.chkReplace->setChecked(true);
    // The dialog is accepted only after runInstall succeeded, so closing or cancelling it gives
    // exit code 1.
    return wizard.exec() == QDialog::Accepted ? 0 : 1;
}
