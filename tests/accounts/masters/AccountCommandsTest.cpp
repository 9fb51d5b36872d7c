/*
 * Checks that the four account lists can be reached from the main window's toolbar and menu, and
 * that each opens the shared list form on its own view. A user with a role logs in and the company
 * and year go into the runtime state before the window is built, and its command states are then
 * refreshed.
 */
#include "accounts/masters/forms/FList.h"
#include "core/forms/FMain.h"
#include "support/ui/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace tarvik;
using core::rt;

namespace {

class AccountCommandsTest : public test::MainWindowTestBase {
protected:
    // The list form goes before the window, and the window before the base fixture. Deleting is
    // harmless when a skipped test never made a window, as the pointer is then null.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FList");
        delete window;
        test::MainWindowTestBase::TearDown();
    }
    core::forms::FMain *window = nullptr;
};

TEST_F(AccountCommandsTest, TheFourAccountListsAreEnabledAndOpenTheExplorerOnTheirView) {
    TARVIK_REQUIRE_DATABASE();
    addUser(1, "admin", "admin-pw");
    giveRole(1, 1);
    logIn(1, "admin");
    rt().voConData = company();
    rt().vsYEARID = "2026";
    rt().vdSDATE = QDate(2026, 4, 1);
    rt().vdEDATE = QDate(2027, 3, 31);
    // One year-end row for account 1 is the only balance added, which is why Nominal expects 1
    // record and the other views 0.
    company().exec("INSERT INTO QEL0014 (BDATE, NACCODE, DRAMT, CRAMT) VALUES (?, 1, 5, 0)",
                   {rt().vdEDATE});
    window = new core::forms::FMain();
    rt().mainWindow = window;
    window->refreshCommandStates();

    const struct {
        int button;
        const char *entry;
        const char *view;
        int rows;
    } lists[] = {{3, "mnuCustomers", "Customer", 0},
                 {5, "mnuSuppliers", "Supplier", 0},
                 {7, "mnuNominalLedger", "Nominal", 1},
                 {9, "mnuBank", "Bank", 0}};
    // Checked before a button is pressed, so the enabled states can't be a side effect of opening
    // a list.
    for (const auto &l : lists) {
        EXPECT_TRUE(window->toolbarButton(l.button)->isEnabled()) << l.button;
        EXPECT_TRUE(window->command(l.entry)->isEnabled()) << l.entry;
    }
    for (const auto &l : lists) {
        window->TBar_ButtonClick(l.button);
        auto *list = qobject_cast<accounts::masters::forms::FList *>(
            core::FormRegistry::instance().loadedForm("FList"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->lblHead->currentText(), l.view);
        EXPECT_EQ(window->panelText(4), l.view);
        EXPECT_EQ(rt().vsListHead, l.view);
        EXPECT_EQ(list->controller().model().rowCount(), l.rows) << l.view;
        EXPECT_EQ(list->lbl1_3->text(), QStringLiteral("(%1 Records Found)").arg(l.rows));
    }
    // The loop ended on Bank, so the panel changing to Customer shows that the menu entry itself
    // acted.
    window->command("mnuCustomers")->trigger();
    EXPECT_EQ(window->panelText(4), "Customer");
    EXPECT_TRUE(rt().vbCustomerListOpen);
}

} // namespace
