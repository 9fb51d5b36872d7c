/*
 * Registers the commands that open the general ledger, the customer ledger and the aged balance.
 * The two ledger commands share one form and one handler factory and differ only in the mode text
 * each closure keeps. The aged balance command tests its conditions first and does nothing when
 * one fails.
 */
#include "reports/books/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "reports/books/Registers.h"

namespace tarvik::reports::books::forms {

namespace {

// A fresh ledger window in the given mode.
core::CommandHandler ledger(const QString &mode) {
    return [mode](core::CommandShell &shell) {
        auto &registry = core::FormRegistry::instance();
        // The order matters: the old window goes first, the mode is stored before the form is
        // asked for again, and the form is cleared before it is shown.
        registry.unloadForm(QStringLiteral("FSubLedger"));
        core::rt().registers<Registers>().vsLedgerMode = mode;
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
    // The account explorer's button 7: the chosen customer's open invoices, with its right.
    commands.add(QStringLiteral("reports.books.agedBalance"),
                 [](core::CommandShell &shell) {
                     // The kind text must match exactly, and the right is asked only for a
                     // customer. A code of 0 or less is refused here, although the list itself
                     // would take it as every party.
                     if (shell.panelText(4) != QLatin1String("Customer") ||
                         !core::commandAllowed(QStringLiteral("02.05")) ||
                         core::rt().vnRecordCode <= 0)
                         return;
                     core::focusControl(shell.showForm(QStringLiteral("FAgedBalance")),
                                        QStringLiteral("GrdAged"));
                 },
                 {QStringLiteral("FAgedBalance")});
}

} // namespace tarvik::reports::books::forms
