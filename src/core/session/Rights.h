#pragma once

#include "platform/Db.h"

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

} // namespace tarvik::core::inline session
