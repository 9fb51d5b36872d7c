/*
 * Binds the company menu's command ids to handlers, together with the forms they use and, for
 * some, the administration right they require. Handlers reach forms through the registry and
 * address controls and members by name, so a control renamed in a form must be renamed here too;
 * the compiler will not notice. Most handlers just show a window, while the tools commands start a
 * job through a text box and clearAllData works on the developer panel itself.
 */
#include "company/forms/Register.h"

#include "company/ClearData.h"
#include "core/forms/DeveloperPanel.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"

#include <QComboBox>

namespace tarvik::company::forms {

namespace {

using core::CommandShell;
using core::forms::DeveloperPanel;
using platform::Messages;

// The company window: creating a company (Fme1) or selecting one (Fme2).
core::CommandHandler companyWindow(bool selection) {
    // The handler keeps its own copy of selection, so one function serves both commands. The
    // frames are switched before the window is shown, and the focus then goes to the first control
    // of the visible one.
    return [selection](CommandShell &shell) {
        QWidget *f = core::FormRegistry::instance().form(core::formNames::Company);
        if (!f)
            return;
        core::showControl(f, QStringLiteral("Fme1"), !selection);
        core::showControl(f, QStringLiteral("Fme2"), selection);
        shell.showForm(core::formNames::Company);
        core::focusControl(f,
                           selection ? QStringLiteral("ListSelect") : QStringLiteral("txtComName"));
    };
}

// The tools form on one of its jobs (RW rebuild files, RS stock updation): writing the mode runs
// the job; the form is never shown.
core::CommandHandler tools(const QString &type) {
    return [type](CommandShell &) {
        QWidget *f = core::FormRegistry::instance().form(QStringLiteral("FToolsM"));
        // The box is emptied first so that writing the mode is a change each time. On a second RW
        // run the box may still hold RW, and writing the same text again would start nothing.
        core::writeText(f, QStringLiteral("txtType"), QString());
        core::writeText(f, QStringLiteral("txtType"), type);
    };
}

// Leaves silently when the company database is closed, the shell has no developer panel or the
// developer check fails. After that nothing is deleted until the user confirms.
void clearAllData(CommandShell &shell) {
    const platform::Db &db = core::rt().voConData;
    DeveloperPanel *panel = DeveloperPanel::of(shell);
    if (!db.isOpen() || !panel || !DeveloperPanel::developerAllowed())
        return;
    if (!Messages::yes(QStringLiteral("Every row of every table of the company database will be "
                                      "deleted. Do you want to continue?"),
                       core::programTitle(), shell.widget(), platform::Icon::Critical))
        return;
    panel->Combo2->clear();
    core::runGuarded(
        shell.widget(),
        [&] {
            // The table list is read once and used for both the panel and the clearing, so what
            // the user sees listed is exactly what is passed on to be cleared.
            const QStringList tables = companyDataTables(db);
            panel->Combo2->addItems(tables);
            clearCompanyData(core::RightHolder::fromRunTime(), db, tables);
        },
        QStringLiteral("OK"));
}

} // namespace

// Each entry gives the command id, its handler and the names of the forms it depends on; the
// optional last argument is the ModuleId of the right required.
void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    // Maintenance that rewrites or resets company data: the administration right.
    const QString administration = QString::fromLatin1(core::adminRights::Administration);
    const QStringList company{core::formNames::Company};
    commands.add(QStringLiteral("company.create"), companyWindow(false), company);
    commands.add(QStringLiteral("company.select"), companyWindow(true), company);
    commands.add(
        QStringLiteral("company.preferences"),
        [](CommandShell &shell) {
            // The next opening starts on the first tab.
            if (QWidget *f = shell.showModal(QStringLiteral("FCompPreference")))
                core::selectTab(f, QStringLiteral("STab"), 0);
        },
        {QStringLiteral("FCompPreference")}, administration);
    // These commands differ just in id and form name, so another plain modal window needs one more
    // pair here.
    for (const auto &[id, form] :
         {std::pair{"company.financialYear", "FYearChange"},
          std::pair{"company.yearEnd", "FYearEnd"}, std::pair{"company.changePassword", "frmUser"}})
        commands.add(QString::fromLatin1(id), core::showingModal(QString::fromLatin1(form)),
                     {QString::fromLatin1(form)});
    // The developer workbench belongs to the developer right that shows its panel.
    commands.add(QStringLiteral("company.workshop"),
                 core::showingModal(QStringLiteral("FWorkshop")), {QStringLiteral("FWorkshop")},
                 QStringLiteral("13.09"));
    // The heading text is written before ShowListView runs, so each use of this command brings the
    // explorer back to its Users list, whatever it showed before.
    commands.add(
        QStringLiteral("company.administration"),
        [](CommandShell &shell) {
            QWidget *f = shell.showForm(core::AdminExplorerFormName);
            core::writeText(f, QStringLiteral("lblHead"), QStringLiteral("Users"));
            core::callMember(f, QStringLiteral("ShowListView"));
        },
        {core::AdminExplorerFormName}, QStringLiteral("13.06"));
    // Both jobs run in the same form and are told apart by the mode text alone.
    const QStringList toolsForm{QStringLiteral("FToolsM")};
    commands.add(QStringLiteral("company.rebuildFiles"), tools(QStringLiteral("RW")), toolsForm,
                 administration);
    commands.add(QStringLiteral("company.stockUpdation"), tools(QStringLiteral("RS")), toolsForm,
                 administration);
    // The developer panel's tools carry its right, whichever way they are reached.
    commands.add(
        QStringLiteral("company.reportWorkbench"),
        [](CommandShell &shell) { shell.showForm(QStringLiteral("FReport")); },
        {QStringLiteral("FReport")}, QString::fromLatin1(core::adminRights::Developer));
    // No form is listed because the handler works on the shell's own panel. The right named here
    // comes on top of the developer check made inside the handler.
    commands.add(QString::fromLatin1(DeveloperPanel::ClearAllDataCommand), clearAllData, {},
                 QString::fromLatin1(core::adminRights::ClearDatabase));
}

} // namespace tarvik::company::forms
