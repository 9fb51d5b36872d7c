#include "reports/final/forms/Register.h"

#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::reports::final::forms {

namespace {

using core::CommandShell;

void showFinancials(CommandShell &shell) {
    QWidget *f = core::FormRegistry::instance().form(QStringLiteral("FFinalAcc"));
    core::writeText(f, QStringLiteral("lblSub"), QStringLiteral("Financial"));
    shell.showForm(QStringLiteral("FFinalAcc"));
    core::focusControl(f, QStringLiteral("TreeM"));
}

enum class Instant { Trial, ProfitLoss, BalanceSheet };

// The instant trial balance window: the trial itself, or its profit and loss or balance sheet
// summary (which show the report picture).
core::CommandHandler instant(Instant what) {
    return [what](CommandShell &shell) {
        const QString name = QStringLiteral("FEntryTrialBalance");
        QWidget *f = core::FormRegistry::instance().form(name);
        if (!f)
            return;
        core::showControl(f, QStringLiteral("PctRpt"), what != Instant::Trial);
        switch (what) {
        case Instant::Trial:
            shell.showForm(name);
            core::focusControl(f, QStringLiteral("Grd"));
            break;
        case Instant::ProfitLoss:
            core::callMember(f, QStringLiteral("MenuPLSumm"));
            // Built but not shown would leave the user looking at nothing.
            shell.showForm(name);
            core::focusControl(f, QStringLiteral("GridTrial"));
            break;
        case Instant::BalanceSheet:
            core::callMember(f, QStringLiteral("InstantBalanceSheetSummary"));
            shell.showForm(name);
            core::focusControl(f, QStringLiteral("GridTrial"));
            break;
        }
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList finalAccounts{QStringLiteral("FFinalAcc")};
    commands.add(QStringLiteral("reports.final.financials"), showFinancials, finalAccounts);
    // The toolbar asks for its right and names the register first.
    commands.add(
        QStringLiteral("reports.final.financialsFromToolbar"),
        [](CommandShell &shell) {
            shell.setPanelText(4, QStringLiteral("Financial"));
            showFinancials(shell);
        },
        finalAccounts, QStringLiteral("11"));

    // A save replaces the company's saved set, so every way in asks for its right.
    const QStringList trial{QStringLiteral("FEntryTrialBalance")};
    const QString instantRight = QStringLiteral("11.03");
    commands.add(QStringLiteral("reports.final.instantTrial"), instant(Instant::Trial), trial,
                 instantRight);
    commands.add(QStringLiteral("reports.final.instantProfitLoss"), instant(Instant::ProfitLoss),
                 trial, instantRight);
    commands.add(QStringLiteral("reports.final.instantBalanceSheet"),
                 instant(Instant::BalanceSheet), trial, instantRight);
}

} // namespace tarvik::reports::final::forms
