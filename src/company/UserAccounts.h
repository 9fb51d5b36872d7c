#pragma once

#include "platform/Db.h"

#include <QString>

namespace tarvik::company {

// The id the users form proposes: the highest UID plus 1, or 1 for an empty table.
qint64 nextUserId(const platform::Db &system);

// Adds a user with a name and a password (stored as a salted hash), the next user id and the
// flags the users form gives a new user. A name already in USERS throws UserError with
// "User Name is Already Exists!". Returns the new UID.
qint64 createUser(const platform::Db &system, const QString &name, const QString &password);

// Sets the password of user uid (stored as a salted hash); throws UserError when the user's row
// is not changed.
void changePassword(const platform::Db &system, qint64 uid, const QString &newPassword);

} // namespace tarvik::company
