#pragma once

#include "company/CompanyStore.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace tarvik::company {

// Program users in USERS with their roles in PERMISSIONSS, on the system connection. The users
// form and the change-password dialog share these: checkUser returns the form's first refusal as
// data; saveUser writes a user with its roles in one transaction, so an edit never leaves a user
// without its row or roles. Passwords are stored only as salted hashes and never read back.

// The ten flags of a user's row (ADD_D ... RPT_OPTIONAL). No control shows them: a new user gets
// the defaults, a user saved again keeps what it had.
struct UserFlags {
    static const QStringList &columns();
    // ADD_D, EDIT_D, DEL_D, VIEW_D, RPT_GEN, RPT_BOOK, RPT_FINAL, RPT_STATE, RPT_MIS = 1,
    // RPT_OPTIONAL = 0.
    std::array<int, 10> values{1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    friend bool operator==(const UserFlags &, const UserFlags &) = default;
};

// The id the users form proposes: the highest UID plus 1, or 1 for an empty table.
qint64 nextUserId(const platform::Db &system);

// Adds a user with a name and a password (stored as a salted hash), the next user id and the
// flags the users form gives a new user. A name already in USERS throws UserError with
// "User Name is Already Exists!". Returns the new UID.
qint64 createUser(const platform::Db &system, const QString &name, const QString &password);

// Sets the password of user uid (stored as a salted hash); throws UserError when the user's row
// is not changed.
void changePassword(const platform::Db &system, qint64 uid, const QString &newPassword);

// A stored user as the users form shows it; the password hash is never part of it.
struct StoredUser {
    qint64 uid = 0;
    QString name;
    QDate startDate, endDate;
    QString startTime, endTime, timeout;
    UserFlags flags;
    QString branch;
    QString language; // "EN" when the row holds none
};
std::optional<StoredUser> loadUser(const platform::Db &system, qint64 uid);
// The user and the user's roles as the users form loads them, read before them: a change is
// saved only while none changed since (StoredCopy). The password hash is not kept in it: a save
// writes it only when a new password is typed.
platform::StoredCopy userCopy(const platform::Db &system, qint64 uid);

// A role of a user or of the pick list: its id and name.
struct RoleName {
    qint64 rid = 0;
    QString role;
};
// The roles of a user that still exist, by RID.
std::vector<RoleName> userRoles(const platform::Db &system, qint64 uid);

// What the users form gathers: texts as typed, the roles' ids of the grid (blank rows included;
// they are skipped).
struct UserEntry {
    QString id;
    QString name;
    QString password, confirmation;
    QString startDate, startTime, endDate, endTime,
        timeout; // "dd/mmm/yyyy", "hh:mm:ss AMPM", "hh:mm"
    QString branch;
    QString language;
    QStringList roleIds;
    UserFlags flags;
};

// The number a typed id stands for: the number it begins with, 0 when none.
qint64 typedId(const QString &text);

// The users form's checks in their order (title "Morvane"), with loadedId set in edit mode;
// nothing when the entry may be saved. In edit mode empty password boxes keep the stored one.
std::optional<CompanyCheck> checkUser(const platform::Db &system, const UserEntry &entry,
                                      std::optional<qint64> loadedId);

// Saves the entry in one transaction: in edit mode the loaded user is updated in place (its
// hash kept when no password was typed) and its roles replaced; otherwise a new row under the
// entry's id. Throws UserError. Returns the UID written.
qint64 saveUser(const platform::Db &system, const UserEntry &entry, std::optional<qint64> loadedId);

// Deletes the user and its role rows in one transaction; the roles themselves stay.
void deleteUser(const platform::Db &system, qint64 uid);

} // namespace tarvik::company
