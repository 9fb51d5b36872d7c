#pragma once

#include "core/session/Rights.h"
#include "platform/Db.h"

namespace tarvik::test {

// User `uid` given the seeded administrator role (every right) on `system`, as the holder the
// maintenance logic asks for.
inline core::RightHolder administrator(const platform::Db &system, qint64 uid = 1) {
    system.exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) SELECT ?, 1 WHERE NOT EXISTS "
                               "(SELECT 1 FROM PERMISSIONSS WHERE UID = ? AND RID = 1)"),
                {uid, uid});
    return {system, uid};
}

} // namespace tarvik::test
