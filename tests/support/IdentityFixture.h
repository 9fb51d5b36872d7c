/*
 * Gives identity tests a system database they can fill with users, modules, roles and rights.
 * SetUp points the shared run-time state at the test's databases, and the helpers insert their
 * rows through system(). A right reaches a user in two steps, from the user to a role by
 * giveRole() and from the role to a module by grant().
 */
#pragma once

#include "core/session/PasswordHash.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "support/KeptPasswordHash.h"
#include "support/TestDatabase.h"

#include <memory>

namespace tarvik::test {

// The four UserRightFlags columns of a test user.
struct UserFlags {
    int add = 1, edit = 1, del = 1, view = 1;
};

// A fresh system database wired into the run-time state, and every message box recorded.
class IdentityTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // wiring below would still run.
        if (IsSkipped())
            return;
        // The reset has to come before the connections are set, or it would clear them again.
        core::resetRunTimeState();
        core::rt().voConSystem = system();
        core::rt().voConData = company();
        responder = std::make_unique<platform::ScriptedResponder>();
    }
    // The shared state is cleared before the base class tears down, so it no longer refers to this
    // test's databases. After a skipped SetUp the responder is still null and its reset does
    // nothing.
    void TearDown() override {
        responder.reset();
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }

    // The password is given in plain text and stored as a hash. Without a lid the column becomes
    // NULL, and the four flags default to 1.
    void addUser(qint64 uid, const QString &name, const QString &password,
                 const QVariant &lid = QVariant(), UserFlags f = {}) {
        system().exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD, LID, ADD_D, EDIT_D, "
                                     "DEL_D, VIEW_D) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {uid, name, hashOf(password), lid, f.add, f.edit, f.del, f.view});
    }
    static QString hashOf(const QString &password) { return keptPasswordHash(password); }
    void addModule(const QString &mid, const QString &form, const QString &control = {}) {
        system().exec(QStringLiteral("INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) "
                                     "VALUES (?, ?, ?, ?, '')"),
                      {mid, QStringLiteral("Module ") + mid, control, form});
    }
    void addRole(qint64 rid, const QString &name) {
        system().exec(QStringLiteral("INSERT INTO ROLES (RID, Role) VALUES (?, ?)"), {rid, name});
    }
    void grant(qint64 rid, const QString &mid, const QString &prop) {
        system().exec(QStringLiteral("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (?, ?, ?)"),
                      {rid, mid, prop});
    }
    void giveRole(qint64 uid, qint64 rid) {
        system().exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (?, ?)"),
                      {uid, rid});
    }

    std::unique_ptr<platform::ScriptedResponder> responder;
};

} // namespace tarvik::test
