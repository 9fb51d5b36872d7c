// The tarvik executable: registers every subsystem's forms, runs start-up and the event loop.
#include "accounts/cashbank/forms/Register.h"
#include "accounts/masters/forms/Register.h"
#include "company/forms/Register.h"
#include "core/forms/FMain.h"
#include "core/forms/ProgramHost.h"
#include "core/forms/Register.h"
#include "core/forms/frmDbPath.h"
#include "core/session/RunTimeState.h"
#include "core/session/StartUp.h"
#include "lookup/Register.h"
#include "platform/ui/MessageBoxes.h"
#include "reports/books/forms/Register.h"
#include "reports/final/forms/Register.h"
#include "reports/trading/forms/Register.h"
#include "reports/travel/forms/Register.h"
#include "trading/purchase/forms/Register.h"
#include "trading/sales/forms/Register.h"
#include "trading/stock/forms/Register.h"
#include "travel/folder/forms/Register.h"
#include "travel/import/forms/Register.h"
#include "travel/invoicing/forms/Register.h"
#include "travel/reference/forms/Register.h"
#include "travel/supplier/forms/Register.h"

#include <QApplication>

namespace {

// Each subsystem registers its own forms, commands, quick-menu codes and return rows.
void registerForms() {
    tarvik::core::forms::registerAll();
    tarvik::lookup::registerAll();
    tarvik::company::forms::registerAll();
    tarvik::accounts::masters::forms::registerAll();
    tarvik::accounts::cashbank::forms::registerAll();
    tarvik::travel::reference::forms::registerAll();
    tarvik::travel::folder::forms::registerAll();
    tarvik::travel::import::forms::registerAll();
    tarvik::travel::invoicing::forms::registerAll();
    tarvik::travel::supplier::forms::registerAll();
    tarvik::trading::stock::forms::registerAll();
    tarvik::trading::sales::forms::registerAll();
    tarvik::trading::purchase::forms::registerAll();
    tarvik::reports::books::forms::registerAll();
    tarvik::reports::final::forms::registerAll();
    tarvik::reports::trading::forms::registerAll();
    tarvik::reports::travel::forms::registerAll();
}

// The whole command line after the program's name, as another program passed it.
QString commandLine() {
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments.join(QLatin1Char(' '));
}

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
    QApplication app(argc, argv);
    tarvik::platform::ui::installMessageBoxes();
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    registerForms();
    tarvik::core::forms::frmDbPath::setRestart([] {
        if (!runStartUp())
            QCoreApplication::exit(0);
    });
    if (!runStartUp())
        return 0;
    return QApplication::exec();
}
