#pragma once

#include "core/session/Rights.h"

namespace tarvik::core::inline ui {

// True when the logged-in user may run the command of moduleId. Refused: "Permission Denied!"
// and false. "No Edit": the module's form (its default instance) opens with its inputs
// disabled, except the controls its sub-modules' "Edit" rows name. The flag is not read.
bool CheckUserRights(const QString &moduleId, int flag = 0);

} // namespace tarvik::core::inline ui
