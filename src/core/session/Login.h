#pragma once

#include "platform/Db.h"

#include <QString>
#include <optional>

namespace tarvik::core::inline session {

struct RunTimeState;

// A USERS row that a login found.
struct LoginUser {
    qint64 uid = 0;
    QString uname;
    QString lid;
};

// The user of this exact name whose stored password hash matches password; none otherwise.
std::optional<LoginUser> findLoginUser(const platform::Db &system, const QString &name,
                                       const QString &password);
bool userNameExists(const platform::Db &system, const QString &name);

// What the login window compares of a typed user name or password: blanks around it are not part
// of it. The set-up companion applies the same rule to the administrator it creates.
QString loginText(const QString &typed);

// The outcome of the login window's checks, in their order.
enum class LoginCheck { Ok, BlankName, BlankPassword, UnknownName, InvalidLogin };

struct LoginResult {
    LoginCheck check = LoginCheck::InvalidLogin;
    LoginUser user; // when check is Ok
};

// The login window's checks on the typed name and password (both compared trimmed). A wrong
// password says only "Invalid Login", never whether another user has that password.
LoginResult checkLogin(const platform::Db &system, const QString &typedName,
                       const QString &typedPassword);

// Makes user the logged-in user of state: vbLoggedIn, viUID, vsUNAME, vsLID ("EN" when empty),
// vsUPWD = the password as given; then the user's rights flags (assignUserRights).
void completeLogin(RunTimeState &state, const LoginUser &user, const QString &password);

// AssignUserRights: the four UserRightFlags are 1; any user but 0, 1 and below takes its own
// row's ADD_D, EDIT_D, DEL_D and VIEW_D.
void assignUserRights(const platform::Db &system, RunTimeState &state);

// Logs in without a window on rt().voConSystem, name and password as given (not trimmed).
// False, with nothing shown or changed, when they do not match a user.
bool SilentLogin(const QString &userName, const QString &password);

} // namespace tarvik::core::session
