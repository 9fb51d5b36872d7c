// The tarvik executable: registers every subsystem's forms, runs start-up and the event loop.
#include "app/ScreenProbe.h"
#include "app/Subsystems.h"
#include "core/browser/Register.h"
#include "core/forms/FMain.h"
#include "core/forms/ProgramHost.h"
#include "core/forms/Shutdown.h"
#include "core/forms/frmDbPath.h"
#include "core/session/RunTimeState.h"
#include "core/session/StartUp.h"
#include "platform/FreedMemory.h"
#include "platform/sound/SoundEffectPlayer.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PrintOpener.h"

#include <QApplication>

namespace {

// The whole command line after the program's name, as another program passed it.
QString commandLine() {
    // arguments() needs the QApplication, which main has built by the time this runs.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    // Single blanks join the arguments and quotes are not restored: the two arguments "a" and "b
    // c" come out as a b c.
    return arguments.join(QLatin1Char(' '));
}

// Used by main and again by the restart callback of frmDbPath. Each run builds its own host and
// StartUp, which end with the call; true means that start-up reached Running.
bool runStartUp() {
    using tarvik::core::StartUp;
    tarvik::core::forms::ProgramHost host;
    const QString line = commandLine();
    StartUp startUp(tarvik::core::rt(), host, line);
    if (startUp.run() != StartUp::Result::Running)
        return false;
    tarvik::core::forms::mainWindow()->setCommandLine(line);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    tarvik::platform::keepFreedMemory();
    QApplication app(argc, argv);
    tarvik::platform::ui::installMessageBoxes();
    tarvik::platform::ui::installPrintOpener();
    tarvik::platform::sound::installSoundEffectPlayer();
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    tarvik::app::startScreenProbe(qEnvironmentVariable("TARVIK_SCREEN_PROBE"));
    tarvik::app::registerSubsystems();
    tarvik::core::browser::registerBrowserForms();
    // The callback has no result to hand back, so a restart that does not reach Running closes the
    // program through shutDownProgram, where main itself simply returns 0.
    tarvik::core::forms::frmDbPath::setRestart([] {
        if (!runStartUp())
            tarvik::core::forms::shutDownProgram(tarvik::core::forms::Shutdown::Immediate);
    });
    if (!runStartUp())
        return 0;
    return QApplication::exec();
}
