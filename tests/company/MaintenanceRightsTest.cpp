/*
 * Proves that maintenance work is refused to a user without the right, at two levels: commands run
 * through the shell, and the functions called directly. Both tests watch one deliberately wrong
 * balance row. While it reads 7.00/7.00 no rebuild has touched it, and once an authorised rebuild
 * runs it becomes 10.00/0.00. The shell test takes its user from the session, the other passes a
 * right holder.
 */
#include "company/ClearData.h"
#include "company/RebuildTools.h"
#include "core/posting/BalanceCarryForward.h"
#include "support/AdministratorRight.h"
#include "support/ui/CompanyFormFixture.h"
#include "support/ui/RecordingShell.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using core::rt;

namespace {

// User 2 holds no role; user 1 is in the administrator role. A party's running row that every
// rebuild or clear would change.
class MaintenanceRightsTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        test::administrator(system(), 1);
        addParty(1001, "C1", "Alba", 0, 2);
        addPartyRow(1001, year.start, "10", "0");
        addPartyRow(1001, year.end, "7", "7"); // stale
        // The session starts as the user without a role; a test that needs the administrator
        // switches to user 1 itself.
        rt().viUID = 2;
    }
    // Gives the year-end row as debit/credit text, or "none" if it is gone, so a deleted row is
    // told apart from an untouched one.
    QString runningRow() {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = 1001 AND "
                                     "BDATE = ?",
                                     {year.end});
        return r ? r->money("DRAMT").toString(2) + "/" + r->money("CRAMT").toString(2) : "none";
    }

    test::RecordingShell shell{main};
};

TEST_F(MaintenanceRightsTest, EveryMaintenanceCommandAsksForItsRightHoweverItIsReached) {
    // The menu, the toolbar, a quick code and the developer panel all run the registry's command.
    for (const char *command :
         {"core.balanceUpdation", "core.balanceCarryForward", "company.rebuildFiles",
          "company.stockUpdation", "company.preferences", "company.reportWorkbench",
          "company.clearAllData"}) {
        // Cleared for each command, so the single expected text must come from this one.
        responder.clear();
        EXPECT_FALSE(shell.run(command)) << command;
        EXPECT_EQ(responder.texts(), QStringList{"Permission Denied!"}) << command;
    }
    // Lets queued events run first, so a form or rebuild started late would still be noticed.
    QApplication::processEvents();
    EXPECT_TRUE(shell.shown.isEmpty());
    EXPECT_EQ(runningRow(), "7.00/7.00");

    // The administrator gets through to the work.
    rt().viUID = 1;
    responder.clear();
    EXPECT_TRUE(shell.run("company.rebuildFiles"));
    QApplication::processEvents();
    EXPECT_EQ(runningRow(), "10.00/0.00");
}

TEST_F(MaintenanceRightsTest, TheLogicRefusesWithoutTheRightBeforeItWrites) {
    const core::RightHolder nobody{system(), 2};
    // The calls are wrapped in functions so that each runs inside the expectation below and not
    // while the list is built.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"updateBalances", [&] { core::updateBalances(nobody, company(), year, std::nullopt); }},
        {"carryForward", [&] { core::carryForwardNominalBalances(nobody, company(), year); }},
        {"rebuildFiles", [&] { company::rebuildFiles(nobody, company(), year, false); }},
        {"updateStock", [&] { company::updateStock(nobody, company(), year); }},
        {"clearCompanyData", [&] { company::clearCompanyData(nobody, company(), {"QEL0022"}); }},
        {"clearTables", [&] { company::clearTables(nobody, company(), "2026", {"QEL0002"}); }},
        {"resetBalances", [&] { company::resetBalancesAndNumbers(nobody, company(), year); }},
    };
    for (const auto &[name, step] : steps) {
        EXPECT_THROW(step(), core::RightRefusedError) << name;
        EXPECT_EQ(runningRow(), "7.00/7.00") << name;
        EXPECT_EQ(count("QEL0002"), 1) << name;
    }
    // Without a system connection nobody holds a right.
    EXPECT_THROW(company::rebuildFiles({platform::Db(), 1}, company(), year, false),
                 core::RightRefusedError);
    // The session user is still 2 here, so it is the holder passed in that lets the rebuild
    // through.
    company::rebuildFiles(test::administrator(system(), 1), company(), year, false);
    EXPECT_EQ(runningRow(), "10.00/0.00");
}

} // namespace
