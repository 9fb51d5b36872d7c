#pragma once

#include "core/session/Rights.h"

namespace tarvik::core::inline ui {

// True when the logged-in user may run the command of moduleId. Refused: "Permission Denied!"
// and false. "No Edit": the module's form (its default instance) opens with its inputs
// disabled, except the controls its sub-modules' "Edit" rows name. The flag is not read.
bool CheckUserRights(const QString &moduleId, int flag = 0);

// The right that opens an account's record of a kind (the account-kind panel's text: "Customer"
// 02.02, "Supplier" 03.02, "Nominal" 04.02, "Bank" 05.02); "" for any other kind.
QString recordRight(const QString &kind);
// Every way into an account's record asks this first: the record right of `kind` (refused: the
// check's message, false; a database fault shown, false); true for a kind without one.
bool mayOpenRecord(const QString &kind);

} // namespace tarvik::core::inline ui
