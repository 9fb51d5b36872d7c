#pragma once

#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CompanyFormUnload.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"

#include <QStringList>

namespace tarvik::test {

// The reference windows' tests: a company open as user 1, who holds the administrator role
// (every right). asUserWith() switches to user 2, who holds only the rights given. Every box
// is recorded.
class ReferenceTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        app::registerSubsystems();
        core::resetRunTimeState();
        core::rt().voConSystem = system();
        core::rt().voConData = company();
        core::rt().viUID = 1;
        system().exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)"));
    }
    void TearDown() override {
        // As closing the company does: the shared pick lists let go of its connection.
        core::UnloadCompanyForms();
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }

    void asUserWith(const QStringList &moduleIds) {
        system().exec(QStringLiteral("INSERT INTO ROLES (RID, Role) VALUES (2, 'Clerk')"));
        system().exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (2, 2)"));
        for (const QString &mid : moduleIds)
            system().exec(
                QStringLiteral("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (2, ?, 'All')"),
                {mid});
        core::rt().viUID = 2;
    }

    platform::ScriptedResponder messages;
};

} // namespace tarvik::test
