#include "reports/books/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::reports::books::forms {

namespace {

// A fresh ledger window in the given mode.
core::CommandHandler ledger(const QString &mode) {
    return [mode](core::CommandShell &shell) {
        auto &registry = core::FormRegistry::instance();
        registry.unloadForm(QStringLiteral("FSubLedger"));
        core::rt().vsLedgerMode = mode;
        core::callMember(registry.form(QStringLiteral("FSubLedger")),
                         QStringLiteral("ClearSubLedger"));
        shell.showForm(QStringLiteral("FSubLedger"));
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList form{QStringLiteral("FSubLedger")};
    commands.add(QStringLiteral("reports.books.generalLedger"), ledger(QStringLiteral("General")),
                 form);
    commands.add(QStringLiteral("reports.books.customerLedger"),
                 ledger(QStringLiteral("CustLedger")), form);
}

} // namespace tarvik::reports::books::forms
