#pragma once

#include "core/session/RunTimeState.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace tarvik::core::inline ui {

// What a command asks of the main window: its registers and the showing of forms.
class CommandShell : public MainWindowPort {
public:
    // A registered form inside the MDI area (or as a window when it is a dialog); nullptr when the
    // name is not registered.
    virtual QWidget *showForm(const QString &name) = 0;
    // A dialog run modally; a plain form shown application-modal.
    virtual QWidget *showModal(const QString &name) = 0;
};

// One command: what a menu entry, a toolbar button or drop-down entry, a quick-menu code and an
// easy-menu button run. Usage:
//
//   CommandRegistry::instance().add({QStringLiteral("accounts.masters.customerList"),
//                                    [](CommandShell &shell) { ... }, QStringLiteral("02"),
//                                    {QStringLiteral("FList")}});
//   CommandRegistry::instance().run(QStringLiteral("accounts.masters.customerList"), shell);
//
// run() does nothing for a command that is disabled (no handler, or one of its forms not
// registered); with a rights module id it asks CheckUserRights first and stops on a refusal.
using CommandHandler = std::function<void(CommandShell &)>;

// The handler of a command that shows one form modally.
inline CommandHandler showingModal(const QString &form) {
    return [form](CommandShell &shell) { shell.showModal(form); };
}

struct Command {
    QString id;
    CommandHandler handler;
    QString moduleId;  // "": no rights check
    QStringList forms; // the forms it needs: disabled while one is not registered
};

class CommandRegistry {
public:
    static CommandRegistry &instance();

    // Adds a command, replacing one of the same id.
    void add(Command command);
    void add(const QString &id, CommandHandler handler, const QStringList &forms = {},
             const QString &moduleId = {}) {
        add(Command{id, std::move(handler), moduleId, forms});
    }
    // A quick-menu code (compared trimmed and in upper case) runs the command.
    void registerQuickCode(const QString &code, const QString &commandId);

    const Command *find(const QString &id) const;
    // Every quick-menu code with its command (the contract test checks the ids).
    const std::map<QString, QString> &quickCodes() const { return quickCodes_; }
    bool isEnabled(const QString &id) const;
    // The command a quick-menu code runs; "" for an unknown code.
    QString quickCommand(const QString &code) const;
    // Runs the command when it is enabled and the user holds its right; `beforeHandler` runs
    // once both are through (the easy menu rolls itself up there). True when the handler ran.
    bool run(const QString &id, CommandShell &shell,
             const std::function<void()> &beforeHandler = {}) const;

private:
    std::map<QString, Command> commands_;
    std::map<QString, QString> quickCodes_;
};

// CheckUserRights for a step inside a command: a database error is shown and refuses.
bool commandAllowed(const QString &moduleId);

// The main window as a command shell, when there is one (tests run without it).
CommandShell *commandShell();
// Runs a command by id, as its menu entry does: through the main window, or without one through
// a shell that shows forms as windows of their own. A form's button that opens another form goes
// through the command that sets that form up, so every opener sets it up the same way.
bool runCommand(const QString &id);
// Shows a registered form through the main window (inside its MDI area; modal: a dialog run
// modally, a plain form shown application-modal); without a main window the form is shown as a
// window of its own. nullptr for a name nobody registered.
QWidget *showRegisteredForm(const QString &name, bool modal = false);
// Shows `form`, already loaded under `name`, inside the main window when there is one, else as a
// window of its own, brought to the front; the widget shown.
QWidget *showLoadedForm(const QString &name, QWidget *form);

} // namespace tarvik::core::inline ui
