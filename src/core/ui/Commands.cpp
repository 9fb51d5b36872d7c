/*
 * Holds the commands by id and the quick codes that lead to them, and decides whether a command
 * may run. run() checks isEnabled and then the user's right, calls beforeHandler, and last calls
 * the handler with the shell it was given. runCommand picks that shell: the main window when it is
 * a CommandShell, else a WindowlessShell on the stack. showRegisteredForm makes the same choice,
 * so a handler need not know whether there is a main window.
 */
#include "core/ui/Commands.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"

#include <QDialog>

namespace tarvik::core::inline ui {

CommandRegistry &CommandRegistry::instance() {
    static CommandRegistry registry;
    return registry;
}

void CommandRegistry::add(Command command) {
    // The id is copied out first, because the call below moves the command away and cannot also
    // rely on its id as the key.
    QString id = command.id;
    commands_.insert_or_assign(std::move(id), std::move(command));
}

void CommandRegistry::registerQuickCode(const QString &code, const QString &commandId) {
    // quickCommand normalises its code the same way, and the two must stay alike: " ab " is stored
    // as "AB" and found by "ab".
    quickCodes_.insert_or_assign(code.trimmed().toUpper(), commandId);
}

const Command *CommandRegistry::find(const QString &id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : &it->second;
}

bool CommandRegistry::isEnabled(const QString &id) const {
    const Command *command = find(id);
    if (!command || !command->handler)
        return false;
    const auto &forms = FormRegistry::instance();
    for (const QString &form : command->forms)
        if (!forms.isRegistered(form))
            return false;
    return true;
}

QString CommandRegistry::quickCommand(const QString &code) const {
    const auto it = quickCodes_.find(code.trimmed().toUpper());
    return it == quickCodes_.end() ? QString() : it->second;
}

bool CommandRegistry::run(const QString &id, CommandShell &shell,
                          const std::function<void()> &beforeHandler) const {
    // Passing this check also means find() is not null, which the copy below relies on.
    if (!isEnabled(id))
        return false;
    // The handler may replace its own command (a test does); it runs from a copy.
    const Command command = *find(id);
    // The right is checked before beforeHandler, so a refusal runs neither callback.
    if (!command.moduleId.isEmpty() && !commandAllowed(command.moduleId))
        return false;
    if (beforeHandler)
        beforeHandler();
    command.handler(shell);
    return true;
}

bool commandAllowed(const QString &moduleId) {
    // Stays false when an error ends the check early, so a failed check counts as a refusal.
    bool allowed = false;
    runGuarded(nullptr, [&] { allowed = CheckUserRights(moduleId, 0); });
    return allowed;
}

CommandShell *commandShell() {
    return dynamic_cast<CommandShell *>(rt().mainWindow);
}

namespace {

// Commands run without a main window: the registers go to whatever main window port there is.
class WindowlessShell : public CommandShell {
public:
    void setMainCaption(const QString &caption) override {
        if (MainWindowPort *main = rt().mainWindow)
            main->setMainCaption(caption);
    }
    void setToolbarEnabled(bool enabled) override {
        if (MainWindowPort *main = rt().mainWindow)
            main->setToolbarEnabled(enabled);
    }
    void setCompanyMenusEnabled(bool enabled) override {
        if (MainWindowPort *main = rt().mainWindow)
            main->setCompanyMenusEnabled(enabled);
    }
    void setPanelText(int panel, const QString &text) override {
        if (MainWindowPort *main = rt().mainWindow)
            main->setPanelText(panel, text);
    }
    QString panelText(int panel) const override {
        MainWindowPort *main = rt().mainWindow;
        return main ? main->panelText(panel) : QString();
    }
    QWidget *widget() override {
        MainWindowPort *main = rt().mainWindow;
        return main ? main->widget() : nullptr;
    }
    // This does not loop: the shell is made only while commandShell() is null, so
    // showRegisteredForm takes its windowed path instead of calling back here.
    QWidget *showForm(const QString &name) override { return showRegisteredForm(name); }
    QWidget *showModal(const QString &name) override { return showRegisteredForm(name, true); }
};

} // namespace

bool runCommand(const QString &id) {
    if (CommandShell *shell = commandShell())
        return CommandRegistry::instance().run(id, *shell);
    // The shell ends with this call, so a handler must not keep a reference to it for later.
    WindowlessShell shell;
    return CommandRegistry::instance().run(id, shell);
}

QWidget *showRegisteredForm(const QString &name, bool modal) {
    if (CommandShell *shell = commandShell())
        return modal ? shell->showModal(name) : shell->showForm(name);
    auto &registry = FormRegistry::instance();
    QWidget *form = registry.formForShowing(name);
    if (!form)
        return nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(form); dialog && modal) {
        dialog->exec();
        // exec() returns after the dialog has closed, when it may have been unloaded; asking the
        // registry again avoids handing out a dangling pointer.
        return registry.loadedForm(name);
    }
    // Modality must be set before show(), since Qt does not apply a change to a window already
    // visible. Unlike exec(), this path does not wait for the form to close.
    if (modal)
        form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->raise();
    return form;
}

QWidget *showLoadedForm(const QString &name, QWidget *form) {
    // When the shell returns nullptr, the form is shown as a window of its own below.
    if (CommandShell *shell = commandShell())
        if (QWidget *shown = shell->showForm(name))
            return shown;
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

} // namespace tarvik::core::inline ui
