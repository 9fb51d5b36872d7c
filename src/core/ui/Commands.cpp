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
    QString id = command.id;
    commands_.insert_or_assign(std::move(id), std::move(command));
}

void CommandRegistry::registerQuickCode(const QString &code, const QString &commandId) {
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
    if (!isEnabled(id))
        return false;
    // The handler may replace its own command (a test does); it runs from a copy.
    const Command command = *find(id);
    if (!command.moduleId.isEmpty() && !commandAllowed(command.moduleId))
        return false;
    if (beforeHandler)
        beforeHandler();
    command.handler(shell);
    return true;
}

bool commandAllowed(const QString &moduleId) {
    bool allowed = false;
    runGuarded(nullptr, [&] { allowed = CheckUserRights(moduleId, 0); });
    return allowed;
}

CommandShell *commandShell() {
    return dynamic_cast<CommandShell *>(rt().mainWindow);
}

QWidget *showRegisteredForm(const QString &name, bool modal) {
    if (CommandShell *shell = commandShell())
        return modal ? shell->showModal(name) : shell->showForm(name);
    auto &registry = FormRegistry::instance();
    QWidget *form = registry.form(name);
    if (!form)
        return nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(form); dialog && modal) {
        dialog->exec();
        return registry.loadedForm(name);
    }
    if (modal)
        form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->raise();
    return form;
}

} // namespace tarvik::core::ui
