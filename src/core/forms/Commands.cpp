/*
 * Adds the program's core commands to the command registry, each an id with a handler that gets
 * the shell it was run from. registerCommands is the entry and adds them group by group; no
 * handler runs until the registry calls it. Window and help handlers mostly go through onMain,
 * which passes on the FMain behind the shell, while the balance, folder and TACP work uses the
 * run-time state's database connection.
 */
#include "core/forms/Register.h"

#include "core/forms/DeveloperPanel.h"
#include "core/forms/FDate.h"
#include "core/forms/FMain.h"
#include "core/forms/FToolbar.h"
#include "core/forms/frmLogin.h"
#include "core/posting/BalanceCarryForward.h"
#include "core/posting/FolderStatus.h"
#include "core/posting/TacpRepair.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/WindowUtilities.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QPushButton>
#include <optional>

namespace tarvik::core::forms {

namespace {

using platform::Messages;

// The main window behind a command; the window commands do nothing for another shell.
void onMain(CommandShell &shell, const std::function<void(FMain &)> &step) {
    if (auto *main = dynamic_cast<FMain *>(&shell))
        step(*main);
}

void add(const char *id, CommandHandler handler, const QStringList &forms = {},
         const char *moduleId = "") {
    CommandRegistry::instance().add(QString::fromLatin1(id), std::move(handler), forms,
                                    QString::fromLatin1(moduleId));
}

void openFDate(bool workingDate) {
    // Does nothing when the registry gives no FDate. The mode is set before exec, since exec
    // returns only when the dialog closes.
    if (auto *dialog =
            qobject_cast<FDate *>(FormRegistry::instance().form(QStringLiteral("FDate")))) {
        dialog->setMode(workingDate ? FDate::Mode::WorkingDate : FDate::Mode::ReportPeriod);
        dialog->exec();
    }
}

void registerWindowCommands() {
    add("core.exit", [](CommandShell &s) { onMain(s, [](FMain &m) { m.exitCommand(); }); });
    add("core.showToolBar",
        [](CommandShell &s) { onMain(s, [](FMain &m) { m.applyToolBarToggle(); }); });
    add("core.showStatusBar",
        [](CommandShell &s) { onMain(s, [](FMain &m) { m.applyStatusBarToggle(); }); });
    // The three window entries arrange the open windows.
    add("core.tileHorizontally", [](CommandShell &s) {
        onMain(s, [](FMain &m) { m.arrangeWindows(FMain::Arrangement::TileHorizontally); });
    });
    add("core.tileVertically", [](CommandShell &s) {
        onMain(s, [](FMain &m) { m.arrangeWindows(FMain::Arrangement::TileVertically); });
    });
    add("core.cascade", [](CommandShell &s) {
        onMain(s, [](FMain &m) { m.arrangeWindows(FMain::Arrangement::Cascade); });
    });
    add("core.wallpaper", [](CommandShell &s) { onMain(s, [](FMain &m) { m.pickWallpaper(); }); });
    add("core.backgroundColour",
        [](CommandShell &s) { onMain(s, [](FMain &m) { m.pickBackgroundColour(); }); });
    add("core.fullMenu", [](CommandShell &s) {
        // The state changes for any shell; only showing the menus and raising the window need an
        // FMain.
        RunTimeState &state = rt();
        state.vbEasyMenuAir = false;
        state.vbFullMenu = true;
        onMain(s, [](FMain &m) {
            m.SetMainMenusVisible(true);
            m.show();
            m.activateWindow();
        });
    });
    add("core.exitEasyMenu", [](CommandShell &) {
        if (FToolbar *easy = FToolbar::instance())
            easy->exitProgram();
    });
}

void registerHelpCommands() {
    add("core.helpContents", [](CommandShell &s) {
        onMain(s, [](FMain &m) { m.openHelpFile(QStringLiteral("help/QelHelp.hlp")); });
    });
    for (const auto &[id, entry] : {std::pair{"core.tarvikHelp", "Tarvik Help"},
                                    std::pair{"core.tarvikHtmlHelp", "Tarvik HTML Help"},
                                    std::pair{"core.tarvikHelpOnline", "Tarvik Help Online"}}) {
        // The handler outlives the loop, so it owns a copy of the text; the inner step can take it
        // by reference because onMain runs it at once.
        const QString text = QString::fromLatin1(entry);
        add(id, [text](CommandShell &s) { onMain(s, [&](FMain &m) { m.runHelpCommand(text); }); });
    }
    add("core.rescue",
        [](CommandShell &) { OpenUrl(QStringLiteral("https://support.tarvik.travel/rescue")); });
    CommandRegistry::instance().registerQuickCode(QStringLiteral("RESCUE"),
                                                  QStringLiteral("core.rescue"));
}

constexpr int kProgressPanel = 2;

// Balance Updation: the open year's running rows; for a closed year also the next year's opening
// rows, when the user agrees. Both questions come before the work, so no transaction waits on a
// message box; the open year of the run-time state is never stepped.
void balanceUpdation(CommandShell &shell) {
    const platform::Db &db = rt().voConData;
    if (!db.isOpen())
        return;
    const auto ask = [&](const QString &text) {
        return Messages::yes(text, programTitle(), shell.widget());
    };
    if (!ask(QStringLiteral("Do you want to Update all accounts?")))
        return;
    // Taken once, so the year tested, asked about and updated stays the same even while
    // processEvents lets other code run.
    const YearContext year = YearContext::fromRunTime();
    runGuarded(shell.widget(), [&] {
        // Stays empty when the year is open, when no next year exists and when the user declines;
        // updateBalances runs in all three cases, so this year is still worked on.
        std::optional<YearContext> next;
        bool declined = false;
        if (isYearClosed(db, year.yearId)) {
            // A next year that starts in April 2024 and ends in March 2025 is asked about as 2024
            // - 2025.
            next = nextYearContext(db, year);
            if (!next)
                Messages::inform(QStringLiteral("The financial year after this one has not been "
                                                "created: no opening balances were updated."),
                                 programTitle(), shell.widget());
            else if (!ask(QStringLiteral("Do you want to update the opening balance of %1 - %2 "
                                         "financial year?")
                              .arg(next->start.year())
                              .arg(next->end.year()))) {
                next.reset();
                // Kept apart from an empty next: a refusal leaves the last progress text in the
                // panel, while a next year that does not exist still ends in the completed text.
                declined = true;
            }
        }
        WaitPointer wait;
        updateBalances(RightHolder::fromRunTime(), db, year, next, [&](const QString &text) {
            shell.setPanelText(kProgressPanel, text);
            // Lets the panel repaint during the work; clicks and keys wait, so they cannot start a
            // second command before the update ends.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        if (!declined)
            shell.setPanelText(kProgressPanel, QStringLiteral("Balance Updation Completed"));
    });
}

// Balance c/f: the closed year's balance-sheet accounts into the next year's opening rows.
void balanceCarryForward(CommandShell &shell) {
    // Unlike balanceUpdation this asks nothing before the work starts; with no open database both
    // return without a message.
    const platform::Db &db = rt().voConData;
    if (!db.isOpen())
        return;
    const YearContext year = YearContext::fromRunTime();
    runGuarded(shell.widget(),
               [&] { carryForwardNominalBalances(RightHolder::fromRunTime(), db, year); });
}

void registerSettingsCommands() {
    // False opens FDate for the report period, true for the working date.
    add("core.changeProgramDate", [](CommandShell &) { openFDate(false); }, {"FDate"});
    add("core.currentDate", [](CommandShell &) { openFDate(true); }, {"FDate"});
    add("core.login",
        [](CommandShell &s) {
            // A shell other than FMain gets the plain login dialog, so this command acts for every
            // shell, unlike those that go through onMain.
            if (auto *main = dynamic_cast<FMain *>(&s))
                main->changeUser();
            else
                showLoginDialog();
        },
        {"frmLogin"});
    // They rewrite every balance row: the administration right, also in the logic they call.
    add("core.balanceUpdation", balanceUpdation, {}, adminRights::Administration);
    add("core.balanceCarryForward", balanceCarryForward, {}, adminRights::Administration);
}

// The companion programs, started only when the settings name them.
void registerCompanionCommands() {
    // The flag is read at each run, so a changed setting counts without registering the commands
    // again.
    add("core.inbox", [](CommandShell &) {
        if (rt().vbExtInbox)
            LaunchInbox();
    });
    add("core.agentCommissionOnInvoice", [](CommandShell &) {
        if (rt().vbExtAgentCommission)
            LaunchAgentCommissionApp();
    });
    add("core.tovu", [](CommandShell &) {
        if (rt().vbExtTOVU)
            LaunchTovuApp();
    });
    add("core.cannedMessages", [](CommandShell &) {
        if (rt().vbExtCannedMessage)
            LaunchCannedMessageApp();
    });
    add("core.cannedMessageConditions", [](CommandShell &) {
        if (rt().vbExtCannedMessage)
            LaunchCannedMessageConditions();
    });
}

void updateFolderStatus(CommandShell &shell) {
    const platform::Db &db = rt().voConData;
    try {
        // Status 0 goes through closeFolders before status 1 is read, so the second list reflects
        // what the first pass wrote. A UserError ends the loop: if it comes in the first pass,
        // status 1 is not touched. The number shown counts the status 0 folders only, before they
        // are closed.
        for (int status : {0, 1}) {
            const QVariantList folders = invoicedFolders(db, status);
            if (status == 0)
                Messages::show(QString::number(folders.size()), programTitle());
            closeFolders(db, folders);
            Messages::show(status == 0 ? QStringLiteral("Updation Continued..")
                                       : QStringLiteral("Updation Completed"),
                           programTitle());
        }
    } catch (const platform::UserError &e) {
        Messages::inform(e.message(), programTitle(), shell.widget());
    }
}

void startTacp(CommandShell &shell) {
    // The command is registered without a module id, and the developer right is tested here;
    // without it nothing happens and no message appears.
    if (!DeveloperPanel::developerAllowed())
        return;
    // The panel may be missing; the repair then runs without showing its progress. Otherwise
    // Command2, the button that starts it, carries the progress as its caption.
    DeveloperPanel *panel = DeveloperPanel::of(shell);
    auto say = [panel](const QString &text) {
        if (panel)
            panel->Command2->setText(text);
    };
    try {
        repairTacp(rt().voConData, {QStringLiteral("2005"), QStringLiteral("2006")}, say);
        say(QStringLiteral("TACP Completed"));
    } catch (const platform::UserError &e) {
        Messages::inform(e.message(), programTitle(), shell.widget());
    }
}

} // namespace

void registerCommands() {
    registerWindowCommands();
    registerHelpCommands();
    registerSettingsCommands();
    registerCompanionCommands();
    add("core.updateFolderStatus", updateFolderStatus);
    add(DeveloperPanel::StartTacpCommand, startTacp);
}

} // namespace tarvik::core::forms
