#include "company/UserAccounts.h"

#include "core/session/Login.h"
#include "core/session/PasswordHash.h"
#include "platform/Errors.h"

namespace tarvik::company {

using platform::Db;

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
    system.exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD, ADD_D, EDIT_D, DEL_D, VIEW_D, "
                               "RPT_GEN, RPT_BOOK, RPT_FINAL, RPT_STATE, RPT_MIS, RPT_OPTIONAL, "
                               "LID) VALUES (?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 'EN')"),
                {uid, name, hash});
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

} // namespace tarvik::company
