/*
 * Reads, checks and writes program users, each a USERS row with its roles as PERMISSIONSS rows
 * under the same UID. loadUser, userRoles and userCopy supply what the form shows, checkUser gives
 * the first refusal, and saveUser writes. Both ways of adding a user, createUser and saveUser
 * without a loaded id, end in insertUser. typedId reads the id for the check and the save alike,
 * so the id that was checked is the id that is written.
 */
#include "company/UserAccounts.h"

#include "core/session/Login.h"
#include "core/session/PasswordHash.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

#include <set>

namespace tarvik::company {

using platform::Db;
using platform::RowValues;

namespace {

// Pairs names and values by position: ADD_D takes values[0] and RPT_OPTIONAL values[9]. The loop
// runs over the names, so a name added to columns() without widening the array would read past its
// end.
void setFlags(RowValues &row, const UserFlags &flags) {
    const QStringList &names = UserFlags::columns();
    for (int i = 0; i < names.size(); ++i)
        row.set(names[i], flags.values[size_t(i)]);
}

// The one insert of a user row, for the users form and the new-user dialog alike.
void insertUser(const Db &system, qint64 uid, const QString &name, const QString &hash,
                RowValues details) {
    RowValues row{{QStringLiteral("UID"), uid},
                  {QStringLiteral("UNAME"), name},
                  {QStringLiteral("UPWD"), hash}};
    for (int i = 0; i < details.columns().size(); ++i)
        row.set(details.columns()[i], details.values()[i]);
    platform::insertRow(system, QStringLiteral("USERS"), row);
}

// Builds the columns that an insert and an update both write. UID, UNAME and UPWD are left to the
// callers, because an update never changes the UID and may keep the stored hash.
RowValues entryDetails(const UserEntry &e) {
    RowValues row{{QStringLiteral("SDATE"),
                   platform::dates::toVariant(platform::dates::parseDisplay(e.startDate))},
                  {QStringLiteral("STIME"), e.startTime.trimmed()},
                  {QStringLiteral("EDATE"),
                   platform::dates::toVariant(platform::dates::parseDisplay(e.endDate))},
                  {QStringLiteral("ETIME"), e.endTime.trimmed()},
                  {QStringLiteral("TIMEOUT"), e.timeout.trimmed()}};
    setFlags(row, e.flags);
    row.set(QStringLiteral("BRID"), e.branch.trimmed());
    const QString lid = e.language.trimmed();
    row.set(QStringLiteral("LID"), lid.isEmpty() ? QStringLiteral("EN") : lid);
    return row;
}

// Replaces the whole set instead of comparing old with new. It opens no transaction of its own, so
// the caller must hold one; otherwise a failed insert would leave the user with only some of the
// roles.
void writeRoles(const Db &system, qint64 uid, const QStringList &roleIds) {
    system.exec(QStringLiteral("DELETE FROM PERMISSIONSS WHERE UID = ?"), {uid});
    std::set<qint64> written; // a role twice in the grid is one membership
    for (const QString &text : roleIds) {
        if (text.trimmed().isEmpty())
            continue;
        const qint64 rid = typedId(text);
        // The test is on the number and not on the text, so "3" and " 3 " leave one row with RID
        // 3.
        if (!written.insert(rid).second)
            continue;
        platform::insertRow(system, QStringLiteral("PERMISSIONSS"),
                            {{QStringLiteral("UID"), uid}, {QStringLiteral("RID"), rid}});
    }
}

} // namespace

const QStringList &UserFlags::columns() {
    static const QStringList names{QStringLiteral("ADD_D"),     QStringLiteral("EDIT_D"),
                                   QStringLiteral("DEL_D"),     QStringLiteral("VIEW_D"),
                                   QStringLiteral("RPT_GEN"),   QStringLiteral("RPT_BOOK"),
                                   QStringLiteral("RPT_FINAL"), QStringLiteral("RPT_STATE"),
                                   QStringLiteral("RPT_MIS"),   QStringLiteral("RPT_OPTIONAL")};
    return names;
}

// Takes the leading digits after trimming and ignores the rest: "12 abc" gives 12, while "abc",
// "-5" and an empty text give 0. Digits too many for 64 bits also give 0, as toLongLong returns 0
// on overflow.
qint64 typedId(const QString &text) {
    const QString t = text.trimmed();
    qsizetype digits = 0;
    while (digits < t.size() && t[digits].isDigit())
        ++digits;
    return digits == 0 ? 0 : t.left(digits).toLongLong();
}

// MAX on an empty table yields a single NULL, which is the case for 1. With a highest UID of 7 the
// result is 8. Nothing is reserved by the call.
qint64 nextUserId(const Db &system) {
    const QVariant top = system.scalar(QStringLiteral("SELECT MAX(UID) FROM USERS"));
    return top.isNull() || !top.isValid() ? 1 : platform::toInteger(top) + 1;
}

qint64 createUser(const Db &system, const QString &name, const QString &password) {
    const QString hash = core::hashPassword(password);
    platform::Transaction tx(system);
    if (core::userNameExists(system, name))
        throw platform::UserError(QStringLiteral("User Name is Already Exists!"));
    const qint64 uid = nextUserId(system);
    RowValues details;
    setFlags(details, UserFlags{});
    details.set(QStringLiteral("LID"), QStringLiteral("EN"));
    insertUser(system, uid, name, hash, details);
    tx.commit();
    return uid;
}

void changePassword(const Db &system, qint64 uid, const QString &newPassword) {
    const int changed = system.exec(QStringLiteral("UPDATE USERS SET UPWD = ? WHERE UID = ?"),
                                    {core::hashPassword(newPassword), uid});
    if (changed == 0)
        throw platform::UserError(QStringLiteral("The password was not changed: the user no "
                                                 "longer exists."));
}

// Names the same USERS columns as loadUser's SELECT. A column the form starts to show has to be
// added to both, or a change made to it elsewhere would go unnoticed before a save. UPWD is
// absent, so a password changed meanwhile does not count as a change.
platform::StoredCopy userCopy(const Db &system, qint64 uid) {
    const platform::RowValues key{{QStringLiteral("UID"), uid}};
    return platform::StoredCopy::read(
        system, {{QStringLiteral("USERS"),
                  key,
                  {QStringLiteral("UID"), QStringLiteral("UNAME"), QStringLiteral("SDATE"),
                   QStringLiteral("STIME"), QStringLiteral("EDATE"), QStringLiteral("ETIME"),
                   QStringLiteral("TIMEOUT"), QStringLiteral("ADD_D"), QStringLiteral("EDIT_D"),
                   QStringLiteral("DEL_D"), QStringLiteral("VIEW_D"), QStringLiteral("RPT_GEN"),
                   QStringLiteral("RPT_BOOK"), QStringLiteral("RPT_FINAL"),
                   QStringLiteral("RPT_STATE"), QStringLiteral("RPT_MIS"),
                   QStringLiteral("RPT_OPTIONAL"), QStringLiteral("BRID"), QStringLiteral("LID")}},
                 {QStringLiteral("PERMISSIONSS"), key}});
}

std::optional<StoredUser> loadUser(const Db &system, qint64 uid) {
    const auto row = system.row(
        QStringLiteral("SELECT UID, UNAME, SDATE, STIME, EDATE, ETIME, TIMEOUT, ADD_D, EDIT_D, "
                       "DEL_D, VIEW_D, RPT_GEN, RPT_BOOK, RPT_FINAL, RPT_STATE, RPT_MIS, "
                       "RPT_OPTIONAL, BRID, LID FROM USERS WHERE UID = ?"),
        {uid});
    if (!row)
        return std::nullopt;
    StoredUser u;
    u.uid = row->integer(QStringLiteral("UID"));
    u.name = row->text(QStringLiteral("UNAME"));
    u.startDate = row->date(QStringLiteral("SDATE"));
    u.endDate = row->date(QStringLiteral("EDATE"));
    u.startTime = row->text(QStringLiteral("STIME"));
    u.endTime = row->text(QStringLiteral("ETIME"));
    u.timeout = row->text(QStringLiteral("TIMEOUT"));
    const QStringList &names = UserFlags::columns();
    // Uses the same positions as setFlags, so that a flag loaded here goes back to its own column.
    for (int i = 0; i < names.size(); ++i)
        u.flags.values[size_t(i)] = int(row->integer(names[i]));
    u.branch = row->text(QStringLiteral("BRID"));
    u.language = row->text(QStringLiteral("LID")).trimmed();
    if (u.language.isEmpty())
        u.language = QStringLiteral("EN");
    return u;
}

// The inner join leaves out memberships whose RID has no row in ROLES. When a save gets back only
// the ids listed here, writeRoles drops those leftover rows.
std::vector<RoleName> userRoles(const Db &system, qint64 uid) {
    std::vector<RoleName> roles;
    for (const platform::Row &r :
         system.rows(QStringLiteral("SELECT PERMISSIONSS.RID, ROLES.Role FROM PERMISSIONSS "
                                    "INNER JOIN ROLES ON PERMISSIONSS.RID = ROLES.RID "
                                    "WHERE PERMISSIONSS.UID = ? ORDER BY PERMISSIONSS.RID"),
                     {uid}))
        roles.push_back({r.integer(QStringLiteral("RID")), r.text(QStringLiteral("Role"))});
    return roles;
}

std::optional<CompanyCheck> checkUser(const Db &system, const UserEntry &e,
                                      std::optional<qint64> loadedId) {
    if (e.id.trimmed().isEmpty())
        return familyRefusal("Please Specify the User ID", "txtInvNo");
    if (e.branch.trimmed().isEmpty())
        return familyRefusal("Please Specify the Default Branch", "txtInvNo");
    // Only a new user can clash on the id, since saveUser ignores the id text in edit mode. The
    // lookup goes through typedId, so "12 abc" is refused when user 12 exists.
    if (!loadedId &&
        system.row(QStringLiteral("SELECT UID FROM USERS WHERE UID = ?"), {typedId(e.id)}))
        return familyRefusal("User ID is Already Exists!", "txtInvNo");
    const QString name = e.name.trimmed();
    if (name.isEmpty())
        return familyRefusal("Please Specify the User Name", "txtCust");
    // An edit may keep its own name, but not take another user's (the names are unique).
    if (const auto other =
            system.row(QStringLiteral("SELECT UID FROM USERS WHERE UNAME = ?"), {name});
        other && (!loadedId || other->integer(QStringLiteral("UID")) != *loadedId))
        return familyRefusal("User Name is Already Exists!", "txtInvNo");
    const QString password = e.password.trimmed();
    const QString confirmation = e.confirmation.trimmed();
    // The stored hash is kept only when both boxes are blank in edit mode. Filling just one makes
    // this false, and the checks below then ask for the other, so a half-typed change is not taken
    // for no change.
    const bool keepStored = loadedId && password.isEmpty() && confirmation.isEmpty();
    if (!keepStored) {
        if (password.isEmpty())
            return familyRefusal("Please Specify the Password", "TxtPass");
        if (confirmation.isEmpty())
            return familyRefusal("Please Specify the Password", "TxtPassconf");
        if (password != confirmation)
            return familyRefusal("Password is not matching!", "TxtPassconf");
    }
    return std::nullopt;
}

// Expects an entry that checkUser has passed, as the name, branch and confirmation are not checked
// again. The password is trimmed here as it is there, so the text that was compared is the text
// that is hashed. An empty hash means that no password was typed.
qint64 saveUser(const Db &system, const UserEntry &e, std::optional<qint64> loadedId) {
    const QString password = e.password.trimmed();
    // Hashing is slow: done before the transaction opens.
    const QString hash = password.isEmpty() ? QString() : core::hashPassword(password);
    const qint64 uid = loadedId ? *loadedId : typedId(e.id);
    platform::Transaction tx(system);
    if (loadedId) {
        RowValues row{{QStringLiteral("UNAME"), e.name.trimmed()}};
        if (!hash.isEmpty())
            row.set(QStringLiteral("UPWD"), hash);
        const RowValues details = entryDetails(e);
        for (int i = 0; i < details.columns().size(); ++i)
            row.set(details.columns()[i], details.values()[i]);
        // No row changed means the user is gone since it was loaded. The throw comes before
        // writeRoles, which would otherwise add role rows for a user without a row.
        if (platform::updateRow(system, QStringLiteral("USERS"), row,
                                {{QStringLiteral("UID"), uid}}) == 0)
            throw platform::UserError(QStringLiteral("The user was not saved: it no longer "
                                                     "exists."));
    } else {
        if (hash.isEmpty())
            throw platform::UserError(QStringLiteral("Please Specify the Password"));
        insertUser(system, uid, e.name.trimmed(), hash, entryDetails(e));
    }
    // Runs for new users too, so role rows left under the same UID do not pass to them.
    writeRoles(system, uid, e.roleIds);
    tx.commit();
    return uid;
}

// Role rows left behind would pass to a later user with this UID, and nextUserId can propose the
// highest one again after its user is deleted.
void deleteUser(const Db &system, qint64 uid) {
    platform::Transaction tx(system);
    system.exec(QStringLiteral("DELETE FROM USERS WHERE UID = ?"), {uid});
    system.exec(QStringLiteral("DELETE FROM PERMISSIONSS WHERE UID = ?"), {uid});
    tx.commit();
}

} // namespace tarvik::company
