/*
 * Registers two commands that open the inventory reports window, one for the menu and one for the
 * toolbar. Both share a handler that writes the window's subtitle, shows it and puts the focus in
 * its tree.
 */
#include "reports/trading/forms/Register.h"

#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::reports::trading::forms {

namespace {

// The inventory reports window; the menu first collapses its tree to the first node.
core::CommandHandler inventory(bool collapse) {
    return [collapse](core::CommandShell &shell) {
        const QString name = QStringLiteral("FInventoryRpt");
        QWidget *f = core::FormRegistry::instance().form(name);
        // The member is called by its name as text, so renaming CollapseFirstNode in the window
        // breaks the menu command without a compile error.
        if (collapse)
            core::callMember(f, QStringLiteral("CollapseFirstNode"));
        core::writeText(f, QStringLiteral("lblSub"), QStringLiteral("Inventory"));
        shell.showForm(name);
        core::focusControl(f, QStringLiteral("TreeM"));
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList form{QStringLiteral("FInventoryRpt")};
    commands.add(QStringLiteral("reports.trading.inventory"), inventory(true), form);
    commands.add(QStringLiteral("reports.trading.inventoryFromToolbar"), inventory(false), form,
                 QStringLiteral("12"));
}

} // namespace tarvik::reports::trading::forms
