#include "core/ui/Commands.h"
#include "core/forms/FMain.h"
#include "core/forms/FToolbar.h"
#include "support/ui/MainWindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::core::forms;

namespace {

class CommandsTest : public test::MainWindowTestBase {
protected:
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        if (IsSkipped())
            return;
        addUser(1, "admin", "admin-pw");
        giveRole(1, 1);
        logIn(1, "admin");
        addCompany("0001", "Alpha", "T");
        rt().vsCOCODE = "0001"; // the toolbar and its quick-menu box need a company
        window = mainWindow();
        window->loadWindow();
    }
    void TearDown() override {
        // The registry outlives the test: the real handlers go back.
        for (const Command &real : replaced)
            CommandRegistry::instance().add(real);
        delete FToolbar::instance();
        delete window;
        test::MainWindowTestBase::TearDown();
    }
    // Keeps the command's forms and right; its handler only records that it ran.
    void record(const QString &id) {
        const Command *real = CommandRegistry::instance().find(id);
        ASSERT_NE(real, nullptr) << id.toStdString();
        replaced.push_back(*real);
        Command recorder = *real;
        recorder.handler = [this, id](CommandShell &) { ran << id; };
        CommandRegistry::instance().add(recorder);
    }
    QAction *easyHelpEntry(FToolbar *easy, const QString &entry) {
        for (QAction *a : easy->button("Help")->menu()->actions())
            if (a->data().toString() == entry)
                return a;
        return nullptr;
    }

    FMain *window = nullptr;
    QStringList ran;
    std::vector<Command> replaced;
};

TEST_F(CommandsTest, EveryEntryPointOfACommandRunsItsOneHandler) {
    standIn("FInvTravel");
    window->refreshCommandStates();
    record("travel.reference.travelExplorer");
    record("core.tarvikHelp");
    auto *easy = new FToolbar();

    struct EntryPoint {
        const char *what;
        std::function<void()> trigger;
        const char *command;
    };
    const EntryPoint entryPoints[] = {
        {"menu entry", [&] { window->command("mnuTravel")->trigger(); },
         "travel.reference.travelExplorer"},
        {"toolbar button", [&] { window->toolbarButton(1)->trigger(); },
         "travel.reference.travelExplorer"},
        // H1 first shows the travel explorer through the same command.
        {"quick-menu code",
         [&] {
             window->txtQuickMenu->setText(" h1 ");
             QTest::keyClick(window->txtQuickMenu, Qt::Key_Return);
         },
         "travel.reference.travelExplorer"},
        {"help menu entry", [&] { window->command("TarvikHelp")->trigger(); }, "core.tarvikHelp"},
        {"easy-menu button", [&] { easy->button("Help")->trigger(); }, "core.tarvikHelp"},
        {"easy-menu drop-down", [&] { easyHelpEntry(easy, "Tarvik Help")->trigger(); },
         "core.tarvikHelp"},
    };
    for (const EntryPoint &e : entryPoints) {
        ran.clear();
        e.trigger();
        EXPECT_EQ(ran, QStringList{e.command}) << e.what;
    }
    EXPECT_TRUE(easy->isRolledUp()); // the easy menu still does its own step around the command
}

TEST_F(CommandsTest, ACommandWithoutHandlerOrWithAnUnbuiltFormIsDisabledAndDoesNothing) {
    auto &commands = CommandRegistry::instance();
    standIn("FList");
    window->refreshCommandStates();
    ASSERT_TRUE(window->toolbarButton(3)->isEnabled());
    ASSERT_TRUE(window->command("mnuCustomers")->isEnabled());

    // The customer list loses its handler: its menu entry and toolbar button grey out together.
    replaced.push_back(*commands.find("accounts.masters.customerList"));
    commands.add({"accounts.masters.customerList", {}, "02", {"FList"}});
    window->refreshCommandStates();
    EXPECT_FALSE(window->toolbarButton(3)->isEnabled());
    EXPECT_FALSE(window->command("mnuCustomers")->isEnabled());
    EXPECT_FALSE(commands.run("accounts.masters.customerList", *window));

    // A handler whose form nobody registered: disabled, and running it does nothing at all.
    commands.add("test.unbuilt", [this](CommandShell &) { ran << "unbuilt"; },
                 {"FNotBuiltAnywhere"});
    commands.registerQuickCode("ZZ9", "test.unbuilt");
    EXPECT_FALSE(commands.isEnabled("test.unbuilt"));
    window->QuickMenu("zz9");
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(responder->records().empty());

    // An id nobody registered, and an unknown quick-menu code.
    EXPECT_FALSE(commands.isEnabled("no.such.command"));
    EXPECT_FALSE(commands.run("no.such.command", *window));
    EXPECT_EQ(commands.quickCommand("NOPE"), "");
}

} // namespace
