#pragma once

#include "company/CompanyStore.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::company {

// Roles in ROLES with their privileges in PRIVILEGESS, on the system connection. checkRole gives
// the roles form's first refusal as data; saveRole writes a role with its privileges in one
// transaction. A privilege on a module that no longer exists is neither shown nor kept.

// The words a privilege may hold, in the order the roles form offers them.
const QStringList &privilegeWords();

// One privilege: the module, its name (shown only) and the word.
struct Privilege {
    QString mid;
    QString module;
    QString prop;
};

// The id the roles form proposes: the highest RID plus 1, or 1 for an empty table.
qint64 nextRoleId(const platform::Db &system);
// The role's name; nothing for an unknown role.
std::optional<QString> roleName(const platform::Db &system, qint64 rid);
// The role and its rights as the roles form loads them, read before them: a change is saved only
// while none changed since (StoredCopy).
platform::StoredCopy roleCopy(const platform::Db &system, qint64 rid);
// The role's privileges on modules that exist, by MID.
std::vector<Privilege> rolePrivileges(const platform::Db &system, qint64 rid);

struct RoleEntry {
    QString id;
    QString name;
    std::vector<Privilege> privileges; // rows with an empty MID are skipped
};

// The roles form's checks in their order (title "Morvane", focus txtInvNo), with loadedId set
// in edit mode; nothing when the entry may be saved.
std::optional<CompanyCheck> checkRole(const platform::Db &system, const RoleEntry &entry,
                                      std::optional<qint64> loadedId);
// Saves the entry in one transaction: in edit mode the loaded role is renamed in place and its
// privileges replaced; otherwise a new role under the entry's id. Returns the RID written.
qint64 saveRole(const platform::Db &system, const RoleEntry &entry, std::optional<qint64> loadedId);
// Deletes the role and its privileges in one transaction; users that hold it keep their row.
void deleteRole(const platform::Db &system, qint64 rid);

} // namespace tarvik::company
