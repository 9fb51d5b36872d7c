/*
 * Runs a step and turns a UserError into a message box and a false result, while other exceptions
 * pass on to the caller. `icon` belongs to the refusal box alone; the success box has none.
 */
#include "core/ui/Guarded.h"

#include "core/session/ProgramTitle.h"
#include "platform/Errors.h"

namespace tarvik::core::inline ui {

bool runGuarded(QWidget *parent, const std::function<void()> &step, const QString &success,
                platform::Icon icon, const QString &title) {
    const QString boxTitle = title.isEmpty() ? programTitle() : title;
    try {
        step();
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), boxTitle, platform::Buttons::Ok, icon, parent);
        return false;
    }
    if (!success.isEmpty())
        platform::Messages::show(success, boxTitle, platform::Buttons::Ok, platform::Icon::None,
                                 parent);
    return true;
}

} // namespace tarvik::core::ui
