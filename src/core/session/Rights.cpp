/*
 * Works out what a user may do in a module by joining the privileges of the user's roles to the
 * module table. evaluateUserRights looks first for the all-modules privilege "00", then for the
 * module itself, and last for sub-modules that lift a "No Edit". requireRight turns the answer
 * into an exception for code about to write.
 */
#include "core/session/Rights.h"

#include "core/session/RunTimeState.h"

namespace tarvik::core::inline session {

using platform::Db;

namespace {

const QString selectShort =
    QStringLiteral("SELECT PRIVILEGESS.MID, PERMISSIONSS.UID, PRIVILEGESS.Prop, MODULES.Cont ");
const QString selectLong =
    QStringLiteral("SELECT PRIVILEGESS.MID, PERMISSIONSS.UID, PRIVILEGESS.Prop, MODULES.Cont, "
                   "MODULES.OForm, MODULES.ContIndex ");
// A privilege counts only through its module row: "00" without a MODULES row grants nothing.
const QString joins = QStringLiteral(
    "FROM (PRIVILEGESS INNER JOIN PERMISSIONSS ON PRIVILEGESS.RID = PERMISSIONSS.RID) "
    "INNER JOIN MODULES ON PRIVILEGESS.MID = MODULES.MID ");

} // namespace

RightsDecision evaluateUserRights(const Db &system, qint64 uid, const QString &moduleId) {
    RightsDecision decision;
    const auto all = system.row(selectShort + joins +
                                    QStringLiteral("WHERE PRIVILEGESS.MID = '00' AND "
                                                   "PERMISSIONSS.UID = ? ORDER BY PRIVILEGESS.MID"),
                                {uid});
    // "00" settles the matter: the module's own row is not read, so a "No Edit" on it has no
    // effect for this user.
    if (all) {
        decision.allowed = true;
        return decision;
    }
    const auto first =
        system.row(selectLong + joins +
                       QStringLiteral("WHERE PRIVILEGESS.MID = ? AND PERMISSIONSS.UID = ? "
                                      "ORDER BY PRIVILEGESS.MID"),
                   {moduleId, uid});
    if (!first)
        return decision;
    decision.allowed = true;
    if (first->text(QStringLiteral("Prop")) != QLatin1String("No Edit"))
        return decision;
    decision.noEdit = true;
    decision.noEditForm = first->text(QStringLiteral("OForm"));
    // The dot in the pattern keeps the match to sub-modules: for "13.06" it is "13.06.%", which
    // takes "13.06.01" but neither "13.06" itself nor "13.061".
    for (const auto &r :
         system.rows(selectLong + joins +
                         QStringLiteral("WHERE PRIVILEGESS.MID LIKE ? AND PERMISSIONSS.UID = ? "
                                        "AND PRIVILEGESS.Prop = 'Edit' ORDER BY PRIVILEGESS.MID"),
                     {moduleId + QStringLiteral(".%"), uid}))
        decision.enableAgain.push_back(
            {r.text(QStringLiteral("OForm")), r.text(QStringLiteral("Cont"))});
    return decision;
}

RightHolder RightHolder::fromRunTime() {
    return {rt().voConSystem, rt().viUID};
}

void requireRight(const RightHolder &user, const QString &moduleId) {
    // A closed connection refuses without running a query. Only allowed is looked at, so a module
    // held with "No Edit" passes as well.
    if (!user.system.isOpen() || !evaluateUserRights(user.system, user.uid, moduleId).allowed)
        throw RightRefusedError();
}

} // namespace tarvik::core::session
