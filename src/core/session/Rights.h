#pragma once

#include "platform/Db.h"
#include "platform/Errors.h"

#include <QString>
#include <vector>

namespace tarvik::core::inline session {

// What the privileges of a user's roles say about one module.
struct RightsDecision {
    // One sub-module row with "Edit": the control it enables again ("" for every input).
    struct EnableControl {
        QString form;
        QString control;
    };
    bool allowed = false;
    // The first row on the module holds "No Edit": the inputs of noEditForm are disabled,
    // then each of enableAgain is enabled, in order.
    bool noEdit = false;
    QString noEditForm;
    std::vector<EnableControl> enableAgain;
};

// Reads the privileges of user uid for moduleId (a dotted ModuleId) on the system database;
// nothing is cached, every call reads the tables again. Database errors are thrown.
RightsDecision evaluateUserRights(const platform::Db &system, qint64 uid, const QString &moduleId);

// The rights of the administration branch that stand in for built-in users and typed words.
namespace adminRights {
inline constexpr const char *Administration = "13.06"; // maintenance: balances, rebuilds, settings
inline constexpr const char *Developer = "13.09";      // the developer panel and its workbenches
inline constexpr const char *ClearDatabase = "13.10";  // emptying the company's tables
} // namespace adminRights

// Who runs a step that needs a right: the user and the system connection their rights live on.
struct RightHolder {
    platform::Db system;
    qint64 uid = 0;
    static RightHolder fromRunTime(); // the logged-in user (rt().voConSystem, rt().viUID)
};

// A step refused for want of a right; nothing was written.
class RightRefusedError : public platform::UserError {
public:
    RightRefusedError() : UserError(QStringLiteral("Permission Denied!")) {}
};

// The check a logic function that rebuilds, clears or resets makes before it writes, however it
// was reached (menu, toolbar, quick code, developer panel or another caller): throws
// RightRefusedError unless the user holds moduleId.
void requireRight(const RightHolder &user, const QString &moduleId);

} // namespace tarvik::core::session
