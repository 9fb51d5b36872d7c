#pragma once

#include "core/session/Rights.h"
#include "core/session/RunTimeState.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"

#include <QWidget>

namespace tarvik::travel::supplier::forms {

// A button that writes: the rights check, and a "No Edit" privilege on the module refuses too
// (it lets the clerk look, not store).
inline bool mayWrite(const QString &moduleId, QWidget *parent) {
    if (!core::CheckUserRights(moduleId))
        return false;
    if (!core::evaluateUserRights(core::rt().voConSystem, core::rt().viUID, moduleId).noEdit)
        return true;
    platform::Messages::inform(QStringLiteral("Permission Denied!"), QString(), parent);
    return false;
}

} // namespace tarvik::travel::supplier::forms
