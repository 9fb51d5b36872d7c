/*
 * Matches a name and password against USERS and records the user found in the run-time state.
 * checkLogin trims what was typed and only reports an outcome, leaving the state as it was.
 * SilentLogin takes its input as given and goes on to completeLogin itself, which ends with the
 * rights flags.
 */
#include "core/session/Login.h"

#include "core/session/PasswordHash.h"
#include "core/session/RunTimeState.h"

namespace tarvik::core::inline session {

using platform::Db;

std::optional<LoginUser> findLoginUser(const Db &system, const QString &name,
                                       const QString &password) {
    // Every row of the name is tried, so a duplicate name left by older data still logs in.
    for (const auto &r : system.rows(
             QStringLiteral("SELECT UID, UNAME, UPWD, LID FROM USERS WHERE UNAME = ? ORDER BY UID"),
             {name}))
        if (verifyPassword(password, r.text(QStringLiteral("UPWD"))))
            return LoginUser{r.integer(QStringLiteral("UID")), r.text(QStringLiteral("UNAME")),
                             r.text(QStringLiteral("LID"))};
    return std::nullopt;
}

bool userNameExists(const Db &system, const QString &name) {
    return system.row(QStringLiteral("SELECT UID FROM USERS WHERE UNAME = ?"), {name}).has_value();
}

QString loginText(const QString &typed) {
    return typed.trimmed();
}

LoginResult checkLogin(const Db &system, const QString &typedName, const QString &typedPassword) {
    const QString name = loginText(typedName);
    const QString password = loginText(typedPassword);
    // Trimming has already happened, so a name or password made of blanks alone counts as blank
    // and no query is run for it.
    if (name.isEmpty())
        return {LoginCheck::BlankName, {}};
    if (password.isEmpty())
        return {LoginCheck::BlankPassword, {}};
    // Separates two kinds of failure: no row of this name gives UnknownName, while a name whose
    // stored hashes all fail to match falls through to InvalidLogin.
    if (!userNameExists(system, name))
        return {LoginCheck::UnknownName, {}};
    if (auto user = findLoginUser(system, name, password))
        return {LoginCheck::Ok, *user};
    return {LoginCheck::InvalidLogin, {}};
}

void completeLogin(RunTimeState &state, const LoginUser &user, const QString &password) {
    state.vbLoggedIn = true;
    state.viUID = user.uid;
    state.vsUNAME = user.uname;
    state.vsLID = user.lid.isEmpty() ? QStringLiteral("EN") : user.lid;
    state.vsUPWD = password;
    // Must come after viUID is set, because the rights query picks its row by state.viUID.
    assignUserRights(state.voConSystem, state);
}

void assignUserRights(const Db &system, RunTimeState &state) {
    // The flags are set to 1 before the lookup, so both early returns below leave them at 1. A row
    // that is found then overwrites all four: a DEL_D of 0 turns vvDEL_D from 1 to 0.
    state.vvADD_D = 1;
    state.vvEDIT_D = 1;
    state.vvDEL_D = 1;
    state.vvVIEW_D = 1;
    if (state.viUID <= 0)
        return;
    // User 1 never finds its row and keeps every flag.
    const auto r = system.row(QStringLiteral("SELECT ADD_D, EDIT_D, DEL_D, VIEW_D FROM USERS "
                                             "WHERE UID = ? AND UID <> 1"),
                              {state.viUID});
    if (!r)
        return;
    state.vvADD_D = int(r->integer(QStringLiteral("ADD_D")));
    state.vvEDIT_D = int(r->integer(QStringLiteral("EDIT_D")));
    state.vvDEL_D = int(r->integer(QStringLiteral("DEL_D")));
    state.vvVIEW_D = int(r->integer(QStringLiteral("VIEW_D")));
}

bool SilentLogin(const QString &userName, const QString &password) {
    const auto user = findLoginUser(rt().voConSystem, userName, password);
    if (!user)
        return false;
    completeLogin(rt(), *user, password);
    return true;
}

} // namespace tarvik::core::session
