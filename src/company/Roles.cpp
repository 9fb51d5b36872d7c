/*
 * Stores roles in ROLES and their module privileges in PRIVILEGESS, both keyed by RID. For a new
 * role nextRoleId offers the number, checkRole tests the entry and saveRole writes it; an optional
 * loadedId tells the last two whether a role is new or being changed. Saving and deleting cover
 * both tables in one transaction, so a role and its privileges change together. saveRole does not
 * call checkRole, so callers run it first.
 */
#include "company/Roles.h"

#include "company/UserAccounts.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

namespace tarvik::company {

using platform::Db;

namespace {
// The refusals of checkRole all send the focus to the same control, whether the number or the name
// is refused.
CompanyCheck roleRefusal(const char *message) {
    return familyRefusal(QString::fromLatin1(message), QStringLiteral("txtInvNo"));
}
} // namespace

const QStringList &privilegeWords() {
    static const QStringList words{QStringLiteral("All"),     QStringLiteral("Add"),
                                   QStringLiteral("No Add"),  QStringLiteral("Edit"),
                                   QStringLiteral("No Edit"), QStringLiteral("View"),
                                   QStringLiteral("No View")};
    return words;
}

qint64 nextRoleId(const Db &system) {
    const QVariant top = system.scalar(QStringLiteral("SELECT MAX(RID) FROM ROLES"));
    // MAX over an empty table gives NULL, hence 1. Otherwise gaps are not filled: 1, 2 and 5 give
    // 6. The number is not reserved until saveRole inserts it.
    return top.isNull() || !top.isValid() ? 1 : platform::toInteger(top) + 1;
}

platform::StoredCopy roleCopy(const Db &system, qint64 rid) {
    const platform::RowValues key{{QStringLiteral("RID"), rid}};
    // The privileges belong to the copy too, so a change to them counts as much as a new role
    // name.
    return platform::StoredCopy::read(
        system, {{QStringLiteral("ROLES"), key}, {QStringLiteral("PRIVILEGESS"), key}});
}

std::optional<QString> roleName(const Db &system, qint64 rid) {
    const auto row = system.row(QStringLiteral("SELECT Role FROM ROLES WHERE RID = ?"), {rid});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Role"));
}

std::vector<Privilege> rolePrivileges(const Db &system, qint64 rid) {
    std::vector<Privilege> out;
    for (const platform::Row &r :
         system.rows(QStringLiteral("SELECT PRIVILEGESS.MID, MODULES.MODU, PRIVILEGESS.PROP "
                                    "FROM PRIVILEGESS INNER JOIN MODULES ON "
                                    "PRIVILEGESS.MID = MODULES.MID WHERE PRIVILEGESS.RID = ? "
                                    "ORDER BY PRIVILEGESS.MID"),
                     {rid}))
        out.push_back({r.text(QStringLiteral("MID")), r.text(QStringLiteral("MODU")),
                       r.text(QStringLiteral("PROP"))});
    return out;
}

std::optional<CompanyCheck> checkRole(const Db &system, const RoleEntry &e,
                                      std::optional<qint64> loadedId) {
    if (e.id.trimmed().isEmpty())
        return roleRefusal("Please Specify the Role ID");
    // A loaded role would find its own row, so number and name are looked up only for a new one.
    if (!loadedId &&
        system.row(QStringLiteral("SELECT RID FROM ROLES WHERE RID = ?"), {typedId(e.id)}))
        return roleRefusal("Role ID is Already Exists!");
    const QString name = e.name.trimmed();
    if (name.isEmpty())
        return roleRefusal("Please Specify the Role Name");
    if (!loadedId && system.row(QStringLiteral("SELECT RID FROM ROLES WHERE Role = ?"), {name}))
        return roleRefusal("Role Name is Already Exists!");
    return std::nullopt;
}

qint64 saveRole(const Db &system, const RoleEntry &e, std::optional<qint64> loadedId) {
    const qint64 rid = loadedId ? *loadedId : typedId(e.id);
    platform::Transaction tx(system);
    if (loadedId) {
        // Zero updated rows means the role was deleted in the meantime; throwing here stops before
        // privileges are written for a role that is gone.
        if (platform::updateRow(system, QStringLiteral("ROLES"),
                                {{QStringLiteral("Role"), e.name.trimmed()}},
                                {{QStringLiteral("RID"), rid}}) == 0)
            throw platform::UserError(QStringLiteral("The role was not saved: it no longer "
                                                     "exists."));
        // The stored privileges are cleared and the list is inserted afresh, so one that is
        // missing from e.privileges is gone after the save.
        system.exec(QStringLiteral("DELETE FROM PRIVILEGESS WHERE RID = ?"), {rid});
    } else {
        platform::insertRow(
            system, QStringLiteral("ROLES"),
            {{QStringLiteral("RID"), rid}, {QStringLiteral("Role"), e.name.trimmed()}});
    }
    for (const Privilege &p : e.privileges) {
        // An entry without a module id is skipped, not refused.
        if (p.mid.trimmed().isEmpty())
            continue;
        platform::insertRow(system, QStringLiteral("PRIVILEGESS"),
                            {{QStringLiteral("RID"), rid},
                             {QStringLiteral("MID"), p.mid.trimmed()},
                             {QStringLiteral("PROP"), p.prop.trimmed()}});
    }
    tx.commit();
    return rid;
}

void deleteRole(const Db &system, qint64 rid) {
    platform::Transaction tx(system);
    // The row count is not looked at, so a number without a role passes silently.
    system.exec(QStringLiteral("DELETE FROM ROLES WHERE RID = ?"), {rid});
    system.exec(QStringLiteral("DELETE FROM PRIVILEGESS WHERE RID = ?"), {rid});
    tx.commit();
}

} // namespace tarvik::company
