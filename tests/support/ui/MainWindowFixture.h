#pragma once

#include "app/Subsystems.h"
#include "core/session/PasswordHash.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/DataSources.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "support/KeptPasswordHash.h"
#include "support/TestDatabase.h"
#include "support/ui/StandInForm.h"

#include <memory>

namespace tarvik::test {

// Fresh system and company databases, the data sources registered, the run-time state wired to
// them, every message box recorded, and Morvane.ini in the test's own program folder. Every
// subsystem's forms and commands are registered as the program registers them.
class MainWindowTestBase : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        core::resetRunTimeState();
        app::registerSubsystems();
        db().registerDataSources();
        core::rt().voConSystem = system();
        if (TestDatabase::wantsPostgres()) {
            // The database login start-up would have taken from the settings.
            const auto p =
                platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
            core::rt().vsDbUser = p.user;
            core::rt().vsDbPassword = p.password;
        }
        responder = std::make_unique<platform::ScriptedResponder>();
    }
    void TearDown() override {
        responder.reset();
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }

    void ini(const QString &section, const QString &key, const QString &value) {
        platform::WriteIni(platform::settingsFile(), section, key, value);
    }
    // Settings that point start-up at the test's system database.
    void writeDatabaseSettings() {
        auto source =
            platform::DataSources::find(QString::fromLatin1(platform::DataSources::SystemSource));
        ASSERT_TRUE(source);
        ini("QelServer", "Installed", "Yes");
        ini("General", "Backend", source->driver);
        ini("General", "Server", source->server);
        ini("General", "Database", source->database);
        ini("General", "Schema", source->schema);
        if (TestDatabase::wantsPostgres()) {
            const auto p =
                platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
            ini("General", "UID", p.user);
            ini("General", "PWD", p.password);
        }
    }
    void addUser(qint64 uid, const QString &name, const QString &password) {
        system().exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (?, ?, ?)"),
                      {uid, name, keptPasswordHash(password)});
    }
    void giveRole(qint64 uid, qint64 rid) {
        system().exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (?, ?)"),
                      {uid, rid});
    }
    // A role holding the given modules.
    void addRole(qint64 rid, const QStringList &modules) {
        system().exec(QStringLiteral("INSERT INTO ROLES (RID, Role) VALUES (?, ?)"),
                      {rid, QStringLiteral("Role %1").arg(rid)});
        for (const QString &mid : modules)
            system().exec(
                QStringLiteral("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (?, ?, 'All')"),
                {rid, mid});
    }
    void logIn(qint64 uid, const QString &name) {
        core::rt().vbLoggedIn = true;
        core::rt().viUID = uid;
        core::rt().vsUNAME = name;
    }
    void addCompany(const QString &code, const QString &head, const QString &isDefault = "F") {
        system().exec(
            QStringLiteral("INSERT INTO QEL0000 (COCODE, CHEAD, CPATH, SDATE, EDATE, "
                           "CDEFAULT) VALUES (?, ?, ?, ?, ?, ?)"),
            {code, head, db().companyPath(), QDate(2026, 4, 1), QDate(2027, 3, 31), isDefault});
    }
    // A stand-in for a form a later subsystem builds, registered under its name.
    void standIn(const QString &name) {
        core::FormRegistry::instance().registerForm(name, [name] { return new StandInForm(name); });
    }
    StandInForm *loaded(const QString &name) {
        return qobject_cast<StandInForm *>(core::FormRegistry::instance().loadedForm(name));
    }

    std::unique_ptr<platform::ScriptedResponder> responder;
};

} // namespace tarvik::test
