/*
 * Drives the application's main window through its menus, toolbar, quick menu, stop file and inner
 * windows, and checks what becomes enabled, opened, refused or moved. A test usually logs a user
 * in, sets the company code, and then calls openWindow, since loading the window is what opens the
 * company database. Questions are answered from a queue in the responder, which also records the
 * messages shown. The program's ending is replaced by a counter. Forms live in a shared registry,
 * so the fixture unloads them between tests, and a form closed by the user can be shown again as
 * the same object.
 */
#include "core/forms/DeveloperPanel.h"
#include "core/forms/FMain.h"
#include "core/forms/FToolbar.h"
#include "core/forms/Shutdown.h"
#include "core/forms/frmLogin.h"
#include "core/session/Login.h"
#include "core/session/StopFileWatch.h"
#include "platform/SchemaUpgrade.h"
#include "support/Rows.h"
#include "support/ui/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QTreeView>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::core::forms;
using platform::Answer;

namespace {

// The fixture offers two users with opposite reach: admin, whose role holds "00", and clerk, whose
// role holds "01" and nothing below or beside it. Refusals are tested with the clerk, and the same
// action is often repeated as admin.
class MainWindowTest : public test::MainWindowTestBase {
protected:
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        if (IsSkipped())
            return;
        // Ending the program only raises the counter, so a test can watch it happen and go on.
        setProgramEnder([this] { ++ended; });
        addUser(1, "admin", "admin-pw");
        giveRole(1, 1); // the administrator role holds "00"
        addUser(7, "clerk", "clerk-pw");
        addRole(2, {"01"}); // travel explorer, but not the folder
        giveRole(7, 2);
    }
    void TearDown() override {
        for (const char *name :
             {"FList", "FInvTravel", "FFolder", "FPettyCash", "FCompany", "FTrialBalance",
              "FAllocation", "FAdminExplorer", "FDayBook", "FAgeIng", "FNetVat", "FInvSubList"})
            FormRegistry::instance().unloadForm(name);
        delete window;
        // The ender installed in SetUp captures this fixture, so it has to be taken out before the
        // fixture is destroyed.
        setProgramEnder({});
        test::MainWindowTestBase::TearDown();
    }
    // The window is loaded but not shown; tests that depend on visibility, focus or layout call
    // show themselves. A test that needs the company database sets vsCOCODE before calling this.
    FMain *openWindow() {
        window = new FMain();
        rt().mainWindow = window;
        window->loadWindow();
        return window;
    }
    FMain *window = nullptr;
    // How many times the program was asked to end.
    int ended = 0;
};

TEST_F(MainWindowTest, AfterLoginOnTheDemoCompanyShowsMenusToolbarAndStatusBar) {
    addCompany("0001", "Demo Travel Ltd", "T");
    ASSERT_TRUE(SilentLogin("admin", "admin-pw"));
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    w->activateWindowState();

    EXPECT_EQ(w->windowTitle(),
              "Demo Travel Ltd ..... Financial Year From 01/Apr/2026 - 31/Mar/2027");
    QStringList menus;
    for (QAction *a : w->menuBar()->actions())
        menus << a->text();
    // The ampersands are part of the text, so this pins the shortcut letters along with the order:
    // "Set&tings" answers to T.
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Modules", "Set&tings", "&Utilities",
                                  "&Window", "&Help"}));
    EXPECT_TRUE(w->command("mnuModules")->isEnabled());
    EXPECT_TRUE(w->command("mnuSettings")->isEnabled());
    EXPECT_TRUE(w->TBar->isEnabled());
    EXPECT_EQ(w->toolbarButton(3)->text(), "Customer");
    EXPECT_EQ(w->txtQuickMenu->toolTip(), "Quick Menu");
    // The anchors in the pattern let through the names Panel1 to Panel6 exactly, so a child named
    // Panel10, for instance, would not be counted.
    EXPECT_EQ(w->StBar->findChildren<QLabel *>(QRegularExpression("^Panel[1-6]$")).size(), 6);
    // The administrator holds the administration right: the developer panel shows.
    EXPECT_TRUE(w->Picture1->isVisible());
    // A command whose form is built is enabled (the documents list of the Invoicing menu).
    EXPECT_TRUE(w->command("mnuSales")->isEnabled());

    QTemporaryDir shots(QDir::temp().filePath("tarvik-shot-XXXXXX"));
    // The folder is kept after the test so that the picture can be looked at; its path is printed
    // below.
    shots.setAutoRemove(false);
    const QString png = QDir(shots.path()).filePath("FMain.png");
    ASSERT_TRUE(w->grab().save(png));
    std::cout << "Main window picture: " << png.toStdString() << std::endl;
}

TEST_F(MainWindowTest, WithoutACompanyTheCompanyMenusStayDisabled) {
    logIn(7, "clerk");
    FMain *w = openWindow();
    EXPECT_FALSE(w->command("mnuModules")->isEnabled());
    EXPECT_FALSE(w->command("mnuSettings")->isEnabled());
    EXPECT_FALSE(w->command("mnuRewriteFile")->isEnabled());
    EXPECT_FALSE(w->TBar->isEnabled());
    // Selecting a company waits for a company to select, and a refresh does not enable it early.
    EXPECT_FALSE(w->command("mnuSelectComp")->isEnabled());
    // No company exists yet, so asking for the states again must leave the command disabled.
    w->refreshCommandStates();
    EXPECT_FALSE(w->command("mnuSelectComp")->isEnabled());
    addCompany("0001", "Alpha");
    // The company was added after the window had loaded. Activating the window is what makes it
    // notice.
    w->activateWindowState();
    EXPECT_TRUE(w->command("mnuSelectComp")->isEnabled());
    // The clerk lacks the administration right: no developer panel.
    EXPECT_FALSE(w->Picture1->isVisible());
}

TEST_F(MainWindowTest, ToolbarButtonsAskForRightsAndSetTheRegisters) {
    standIn("FList");
    logIn(7, "clerk");
    FMain *w = openWindow();
    w->refreshCommandStates();
    // The button stays enabled for a clerk without the right: the right is asked at the click, not
    // shown by greying the button.
    EXPECT_TRUE(w->toolbarButton(3)->isEnabled());

    // The handler is called directly because, without a company, the toolbar is disabled and a
    // mouse click would not reach the button.
    w->TBar_ButtonClick(3); // the clerk's role has no "02"
    EXPECT_EQ(responder->lastText(), "Permission Denied!");
    EXPECT_EQ(loaded("FList"), nullptr);
    // The panel is still empty, so a refused click must stop before it writes anything.
    EXPECT_EQ(w->panelText(4), "");

    logIn(1, "admin");
    // Another list is opened first, so that the check on the supplier flag below shows it being
    // dropped and not merely never set.
    w->TBar_ButtonClick(5);
    w->TBar_ButtonClick(3);
    auto *list = loaded("FList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lblHead->text(), "Customer");
    EXPECT_EQ(list->listed, 2);
    EXPECT_EQ(w->panelText(4), "Customer");
    EXPECT_TRUE(rt().vbCustomerListOpen);
    EXPECT_FALSE(rt().vbSupplierListOpen); // only the last list opened stays flagged
    EXPECT_TRUE(rt().vbListFromToolbar);

    // Tasks and the bodies of the drop-down buttons do nothing.
    responder->clear();
    for (int index : {11, 21, 27})
        w->TBar_ButtonClick(index);
    EXPECT_TRUE(responder->records().empty());
    // Button 3 had set this flag. Even a button that opens nothing clears it.
    EXPECT_FALSE(rt().vbCustomerListOpen);
}

TEST_F(MainWindowTest, QuickMenuRunsItsCodes) {
    standIn("FInvTravel");
    standIn("FFolder");
    addCompany("0001", "Alpha", "T");
    rt().vsCOCODE = "0001"; // without a company the toolbar and its box are disabled
    logIn(7, "clerk");
    FMain *w = openWindow();

    // The blanks and the small letters are deliberate: the code has to be recognised trimmed and
    // in either case, as "Air" is further down.
    w->txtQuickMenu->setText("  air  ");
    QTest::keyClick(w->txtQuickMenu, Qt::Key_Return);
    EXPECT_TRUE(w->txtQuickMenu->text().isEmpty());
    auto *explorer = loaded("FInvTravel");
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->lblHead->text(), "Folder");
    EXPECT_EQ(explorer->lastSortIndex, -1);
    EXPECT_EQ(w->panelText(4), "Folder");
    // The clerk may list folders (01) but not open one (01.01): it stops at the explorer.
    EXPECT_EQ(responder->lastText(), "Permission Denied!");
    EXPECT_EQ(loaded("FFolder"), nullptr);

    // A blank box ignores Enter; an unknown code just empties the box.
    responder->clear();
    w->txtQuickMenu->setText("   ");
    QTest::keyClick(w->txtQuickMenu, Qt::Key_Return);
    w->QuickMenu("XYZ");
    EXPECT_TRUE(responder->records().empty());

    // The same window serves the new user without being loaded again, so the rights have to be
    // those of the current login.
    logIn(1, "admin");
    w->QuickMenu("H1");
    // The explorer stays loaded between commands and is reused: its heading goes from "Folder" to
    // "Hotel Booking View" and back to "Folder" on the same object.
    EXPECT_EQ(explorer->lblHead->text(), "Hotel Booking View");
    w->QuickMenu("Air");
    EXPECT_NE(loaded("FFolder"), nullptr);
    EXPECT_EQ(explorer->lblHead->text(), "Folder");
}

TEST_F(MainWindowTest, PettyCashWithoutRightsChangesNoRegister) {
    standIn("FPettyCash");
    logIn(7, "clerk");
    FMain *w = openWindow();
    w->TBar_ButtonMenuClick("PettyCash");
    EXPECT_EQ(responder->lastText(), "Permission Denied!");
    // Empty panels after a refusal show that the right is asked before the two texts are written.
    // The admin's click below proves that this same entry does write them.
    EXPECT_EQ(w->panelText(4), "");
    EXPECT_EQ(w->panelText(5), "");
    logIn(1, "admin");
    w->TBar_ButtonMenuClick("PettyCash");
    EXPECT_EQ(w->panelText(4), "Petty Cash");
    EXPECT_EQ(w->panelText(5), "Petty Cash Transaction");
}

TEST_F(MainWindowTest, StopFileEndsTheProgramUnlessStartedWithStart) {
    logIn(1, "admin");
    FMain *w = openWindow();
    const QString home = platform::programFolder();
    QFile stop(QDir(home).filePath("endsql.TXT"));
    // The file is created empty and closed; its presence alone has to count, whatever it holds.
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    const QString answer = QDir(home).filePath("ENDGDS.TXT");

    // The odd capitals check that the word is recognised without regard to case.
    w->setCommandLine("sTaRt");
    // The tick is called by hand, so the test does not wait for the timer.
    w->stopFileTick();
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(QFile::exists(answer));

    w->setCommandLine("Open=Folder;FolderNo=10025");
    w->stopFileTick();
    // The stop file is the same one that was passed over above; the command line alone has
    // changed. One tick ends the program once and leaves the answer file behind.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QFile::exists(answer));
    EXPECT_EQ(w->TimerEnd->interval(), 1000); // it looks about once a second
}

TEST_F(MainWindowTest, ExitAsksInAnAccountsInstallationAndOnlyHidesBehindTheEasyMenu) {
    logIn(1, "admin");
    FMain *w = openWindow();
    w->show();
    // The answer is queued before the command runs, because the question is asked and answered
    // inside trigger.
    responder->queue(Answer::No);
    w->command("mnuExit")->trigger();
    EXPECT_EQ(responder->lastText(), "DO YOU REALLY WANT TO EXIT FROM THIS PROGRAM [Y/N] ? ");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ended, 0);

    rt().vbEasyMenu = true;
    rt().vbFullMenu = true;
    responder->clear();
    w->command("mnuExit")->trigger();
    // Behind the easy menu no question may appear, so none is answered here. The window hides,
    // vbFullMenu is reset, and the count of endings stays at 0.
    EXPECT_TRUE(responder->records().empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(rt().vbFullMenu);
    EXPECT_EQ(ended, 0);
}

TEST_F(MainWindowTest, ClearAllDataAsksAndEmptiesEveryTableAtOnce) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    ASSERT_TRUE(rt().voConData.isOpen()) << responder->texts().join(" / ").toStdString();
    // The added row makes sure the table holds at least one record; otherwise the count of 0 after
    // Yes could come from a table that was empty from the start.
    rt().voConData.exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Call', 'U')");
    const int actions = rt().voConData.scalar("SELECT COUNT(*) FROM Action").toInt();

    responder->queue(Answer::No);
    w->Command1->click();
    EXPECT_EQ(rt().voConData.scalar("SELECT COUNT(*) FROM Action").toInt(), actions);

    responder->queue(Answer::Yes);
    w->Command1->click();
    // Three steps are tied together here: the Yes is taken from the queue, the table is emptied,
    // and "OK" is the last message.
    EXPECT_EQ(responder->lastText(), "OK");
    EXPECT_EQ(rt().voConData.scalar("SELECT COUNT(*) FROM Action").toInt(), 0);
    EXPECT_GT(w->Combo2->count(), 0);
    // The schema version is not data: the company still opens without upgrading again.
    EXPECT_EQ(platform::schema::version(rt().voConData, platform::schema::Family::Company),
              platform::schema::newestVersion(platform::schema::Family::Company));
}

TEST_F(MainWindowTest, ALoginAsAnotherUserClosesTheWindowsAndReadsTheRightsAgain) {
    addCompany("0001", "Alpha", "T");
    addUser(8, "tickets", "tickets-pw");
    // The second user's single right does not reach the administration, so everything the admin
    // could open must be gone after the change of login.
    addRole(3, {"01.13.01"});
    giveRole(8, 3);
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->show();
    ASSERT_TRUE(w->developerPanel()->isDeveloper());
    ASSERT_TRUE(w->runCommand("company.administration"));
    // The login may either delete this form or just hide it. QPointer turns null on deletion, so
    // the later check can accept both without touching a dead object.
    QPointer<QWidget> users = FormRegistry::instance().loadedForm(AdminExplorerFormName);
    ASSERT_TRUE(users && users->isVisible());
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);

    // Set up before the command, because the login dialog is modal and trigger does not return
    // until it closes. The timer fires inside the dialog's own event loop, finds it as the active
    // modal widget, and fills it in.
    QTimer::singleShot(0, [] {
        auto *login = qobject_cast<frmLogin *>(QApplication::activeModalWidget());
        ASSERT_NE(login, nullptr);
        login->txtusername->setText("tickets");
        login->txtPass->setText("tickets-pw");
        login->cmdOk->click();
    });
    w->command("mnuLogin")->trigger();
    ASSERT_EQ(rt().vsUNAME, "tickets");
    EXPECT_FALSE(w->developerPanel()->isDeveloper());
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_TRUE(!users || !users->isVisible());
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());

    // The panel's commands ask the right themselves, whoever reaches them.
    responder->clear();
    const int actions = rt().voConData.scalar("SELECT COUNT(*) FROM Action").toInt();
    for (const char *id : {DeveloperPanel::ClearAllDataCommand, DeveloperPanel::StartTacpCommand,
                           DeveloperPanel::GalileoDuplicateCommand}) {
        w->runCommand(QString::fromLatin1(id));
        EXPECT_EQ(responder->lastText(), "Permission Denied!") << id;
    }
    w->Command1->click();
    // Four refusals: one for each of the three commands in the loop and one for the button, which
    // has to ask just as they do.
    EXPECT_EQ(responder->texts().count("Permission Denied!"), 4);
    EXPECT_EQ(rt().voConData.scalar("SELECT COUNT(*) FROM Action").toInt(), actions);
}

TEST_F(MainWindowTest, AFormThatClosesItselfTakesItsSubWindowAlong) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(rt().voConData.isOpen());

    QWidget *tb = w->showForm("FTrialBalance");
    ASSERT_TRUE(tb);
    auto *grid = tb->findChild<QTableView *>("GridTrial");
    ASSERT_TRUE(grid);
    // Readable as first shown: its own size, the heading row and the first rows in view.
    EXPECT_GE(tb->width(), 715);
    const QStringList headings{"Sl.No", "A/c Code", "Particulars", "Debit", "Credit"};
    // The headings are ordinary cells in row 0 of the model, not a header view, so the data begins
    // at row 1.
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(grid->model()->index(0, c).data().toString(), headings[c]);
    // The row at the top edge of the viewport is row 0, which means the grid has not been scrolled
    // on opening.
    EXPECT_EQ(grid->rowAt(0), 0);

    QTest::keyClick(grid, Qt::Key_Escape);
    // Removing the frame may be left to the event loop, so it is given a turn before the list of
    // sub-windows is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tb->isVisible());
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
    // Shown again, it is framed again.
    EXPECT_EQ(w->showForm("FTrialBalance"), tb);
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(tb->isVisible());
}

TEST_F(MainWindowTest, WindowsOpenAtTheirOwnSizeAndGrowForTheirFrames) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(rt().voConData.isOpen());

    // The day book chose 12000 by 7000 twips.
    QWidget *book = w->showForm("FDayBook");
    ASSERT_TRUE(book);
    // At 96 dots per inch a pixel is 15 twips, so 12000 by 7000 gives 800 by 466, the fraction of
    // 466.67 being dropped.
    EXPECT_GE(book->width(), 800);
    EXPECT_GE(book->height(), 466);

    // The receipts and payments window shows its bank frame without squashing the boxes.
    ASSERT_TRUE(w->runCommand("accounts.cashbank.supplierAgeing"));
    QWidget *ageing = FormRegistry::instance().loadedForm("FAgeIng");
    ASSERT_TRUE(ageing && ageing->findChild<QWidget *>("FrameBank")->isVisible());
    QCoreApplication::processEvents();
    for (QLineEdit *box : ageing->findChildren<QLineEdit *>()) {
        // Hidden boxes are passed over, as the layout need not have given them a proper size.
        if (box->isVisible()) {
            EXPECT_GE(box->height(), box->minimumSizeHint().height())
                << box->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, MaximizingTheAllocationKeepsWhatWasEntered) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(rt().voConData.isOpen());
    test::rows::addParty(rt().voConData, 100, "100", "Alba Tours", 0, 2);
    // The panel text is set before the form opens, with the value that the toolbar's Customer
    // button leaves there.
    w->setPanelText(4, "Customer");
    QWidget *f = w->showForm("FAllocation");
    ASSERT_TRUE(f);
    auto *code = f->findChild<QLineEdit *>("txtAcCode");
    auto *name = f->findChild<QLineEdit *>("txtName");
    // No Return follows: the name has to be found while the code is being typed.
    QTest::keyClicks(code, "100");
    ASSERT_EQ(name->text(), "Alba Tours");
    auto *grid = f->findChild<QTableView *>("flxTran");
    const int rows = grid->model()->rowCount();

    auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    ASSERT_TRUE(sub);
    // Maximising and restoring resize and reactivate the form. If either made it load itself
    // again, the code, the name or the number of grid rows would change.
    sub->showMaximized();
    QCoreApplication::processEvents();
    sub->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(code->text(), "100");
    EXPECT_EQ(name->text(), "Alba Tours");
    EXPECT_EQ(grid->model()->rowCount(), rows);
}

TEST_F(MainWindowTest, TheWindowMenuListsTheOpenWindowsAndArrangesThem) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    w->activateWindow();
    // The active sub-window and the focus widget both depend on the main window being the
    // application's active window, so this is forced and not left to the desktop.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(rt().voConData.isOpen());
    QList<QWidget *> forms;
    // The order of opening matters: forms[0], forms[1] and forms[2] are named by it below, and the
    // last one opened starts out active.
    for (const char *name : {"FTrialBalance", "FDayBook", "FAllocation"})
        forms << w->showForm(name);
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 3);
    const auto active = [w] {
        QMdiSubWindow *sub = w->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    };

    auto *menu = w->findChild<QMenu *>("mnuWindow");
    ASSERT_TRUE(menu);
    // The list of windows is rebuilt on this signal, so sending it fills the menu without popping
    // it up.
    emit menu->aboutToShow();
    QStringList listed;
    // The property marks the entries that stand for windows and sets them apart from the menu's
    // fixed commands.
    for (QAction *a : menu->actions())
        if (a->property("openWindow").isValid() && !a->isSeparator())
            listed << a->text() + (a->isChecked() ? "*" : "");
    ASSERT_EQ(listed.size(), 3) << listed.join(", ").toStdString();
    EXPECT_TRUE(listed[2].endsWith('*'));
    // Listed again, the menu holds each window once.
    emit menu->aboutToShow();
    EXPECT_EQ(menu->findChildren<QAction *>("mnuOpenWindow2").size(), 1);
    menu->findChild<QAction *>("mnuOpenWindow2")->trigger();
    // From here the steps are: entry 2 gives forms[1], next gives forms[2], Ctrl+Tab wraps round
    // to forms[0], and Ctrl+Shift+Tab wraps back to forms[2].
    EXPECT_EQ(active(), forms[1]);
    w->findChild<QAction *>("mnuNextWindow")->trigger();
    EXPECT_EQ(active(), forms[2]);
    // The keys, typed where the focus is: Ctrl+Tab the next window, Ctrl+Shift+Tab back.
    const auto typeInto = [&](QKeyCombination key) {
        // If nothing has the focus, the key goes to the active form instead.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : active();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    };
    typeInto(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(active(), forms[0]);
    typeInto(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    EXPECT_EQ(active(), forms[2]);

    // A maximized window is restored and the three are laid side by side, then one above the
    // other, then cascaded.
    w->mdiArea()->activeSubWindow()->showMaximized();
    ASSERT_TRUE(w->runCommand("core.tileVertically"));
    QList<int> lefts;
    for (QMdiSubWindow *sub : w->mdiArea()->subWindowList()) {
        EXPECT_FALSE(sub->isMaximized());
        lefts << sub->x();
    }
    // The list is not in order of position, so the values are sorted first. The strict comparisons
    // then prove that no two windows share the same left edge; the tops are checked in the same
    // way.
    std::sort(lefts.begin(), lefts.end());
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
    ASSERT_TRUE(w->runCommand("core.tileHorizontally"));
    QList<int> tops;
    for (QMdiSubWindow *sub : w->mdiArea()->subWindowList())
        tops << sub->y();
    std::sort(tops.begin(), tops.end());
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[2]);
    EXPECT_FALSE(w->isMinimized());
    ASSERT_TRUE(w->runCommand("core.cascade"));
    QList<int> cascaded;
    for (QMdiSubWindow *sub : w->mdiArea()->subWindowList())
        cascaded << sub->y();
    std::sort(cascaded.begin(), cascaded.end());
    EXPECT_LT(cascaded[0], cascaded[1]);
    EXPECT_LT(cascaded[1], cascaded[2]);

    // Ctrl+F6 is the menu table's Cash Receipts, not the next window.
    typeInto(Qt::CTRL | Qt::Key_F6);
    // The three windows are still there and the command has added a fourth, which becomes the
    // active one.
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 4);
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->objectName(), "FTran");
}

// The travel explorer opened from the menu lists the folders of its first view at once, as the
// customer explorer lists its customers.
TEST_F(MainWindowTest, TheTravelExplorerListsItsFoldersWhenItFirstShows) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    rt().vdProgramDate = QDate(2026, 10, 5); // start-up's working date
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(rt().voConData.isOpen());
    // One folder lies on the working date, 5 October 2026, and one three days later, on 8 October.
    // The first view must take in both.
    for (const auto &[folder, date] :
         {std::pair{"500", rt().vdProgramDate}, std::pair{"501", rt().vdProgramDate.addDays(3)}})
        rt().voConData.exec("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, FOLDERDATE, "
                            "STATUS) VALUES (?, 'Alba Tours', ?, 1)",
                            {QString::fromLatin1(folder), date});
    auto *entry = w->findChild<QAction *>("mnuTravel");
    ASSERT_TRUE(entry);
    entry->trigger();
    QCoreApplication::processEvents();
    QWidget *explorer = FormRegistry::instance().loadedForm("FInvTravel");
    ASSERT_TRUE(explorer && explorer->isVisible());
    auto *list = explorer->findChild<QTreeView *>("ListV");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model()->rowCount(), 2);
    // The brackets belong to the label's object name. Its caption has to agree with the number of
    // rows in the list.
    EXPECT_EQ(explorer->findChild<QLabel *>("lbl1(3)")->text(), "(2 Records Found)");
}

// A pick list closed by Return gives the main window back to the form that opened it; the trial
// balance behind it, which takes the focus whenever it is activated, stays behind.
TEST_F(MainWindowTest, AClosedPickListLeavesItsOpenerActive) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(rt().voConData.isOpen());
    test::rows::addParty(rt().voConData, 100, "100", "Alba Tours", 0, 2);
    // Opened first, so that it lies behind the allocation and is the window that could wrongly
    // come forward.
    QWidget *trial = w->showForm("FTrialBalance");
    ASSERT_TRUE(trial);
    w->setPanelText(4, "Customer");
    QWidget *allocation = w->showForm("FAllocation");
    ASSERT_TRUE(allocation);
    const auto current = [w] {
        // currentSubWindow, unlike activeSubWindow, still answers while another top-level window
        // such as the pick list is active.
        QMdiSubWindow *sub = w->mdiArea()->currentSubWindow();
        return sub ? sub->widget() : nullptr;
    };
    ASSERT_EQ(current(), allocation);

    QTest::mouseClick(allocation->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QWidget *list = FormRegistry::instance().loadedForm("FInvSubList");
    ASSERT_TRUE(list && list->isVisible());
    QApplication::setActiveWindow(list);
    // Nothing is selected by hand: Return takes the row the list opened on, and Alba Tours has to
    // be the name that arrives in the form.
    QTest::keyClick(list->findChild<QTableView *>("GridSubList"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(allocation->findChild<QLineEdit *>("txtName")->text(), "Alba Tours");
    // The desktop gives the main window back once the dialog is gone.
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();

    EXPECT_EQ(current(), allocation);
    QWidget *focus = QApplication::focusWidget();
    // The name is read only when the check fails, and it can fail only if focus is not null.
    EXPECT_FALSE(focus && trial->isAncestorOf(focus)) << focus->objectName().toStdString();
}

// A window opens whole inside the work area, however large it made itself.
TEST_F(MainWindowTest, WindowsOpenInsideTheWorkArea) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    // Made small on purpose: the day book asks for at least 800 pixels of width, which with its
    // frame is more than this work area offers.
    w->resize(800, 560);
    w->show();
    ASSERT_TRUE(rt().voConData.isOpen());
    const QRect area = w->mdiArea()->viewport()->rect();
    for (const char *name : {"FDayBook", "FNetVat", "FTrialBalance", "FAllocation"}) {
        QWidget *form = w->showForm(name);
        ASSERT_TRUE(form) << name;
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        ASSERT_TRUE(sub) << name;
        // Both rectangles are in the viewport's coordinates, and contains is true only if the
        // whole frame lies inside.
        EXPECT_TRUE(area.contains(sub->geometry())) << name;
    }
}

// The rule is a static function of numbers, so it is tested without the fixture or a window.
TEST(MainWindowRules, ResizeRules) {
    struct Case {
        FMain::Geometry in;
        bool minimised;
        FMain::Geometry out;
    };
    const int screen = 1000;
    // The geometry is top, width, height. One call makes one correction: 466 by 266 first becomes
    // 533 by 266, and a second call makes it 533 by 333. A negative top is replaced along with
    // both sizes, the height becoming 1000 - 66 = 934, unless the window is minimised, which is
    // asked first.
    const Case cases[] = {
        {{-10, 900, 700}, false, {33, 733, screen - 66}}, // dragged above the screen
        {{10, 466, 266}, false, {10, 533, 266}},          // width first, height next time
        {{10, 533, 266}, false, {10, 533, 333}},          {{10, 900, 700}, false, {10, 900, 700}},
        {{-10, 100, 100}, true, {-10, 100, 100}}, // minimised: left alone
    };
    for (const Case &c : cases) {
        const auto g = FMain::resizeRule(c.in, c.minimised, screen);
        EXPECT_EQ(g.top, c.out.top);
        EXPECT_EQ(g.width, c.out.width);
        EXPECT_EQ(g.height, c.out.height);
    }
}

} // namespace

TEST_F(MainWindowTest, AReportWindowAskedAgainOpensAtTheSizeItFirstHad) {
    addCompany("0001", "Alpha", "T");
    logIn(1, "admin");
    rt().vsCOCODE = "0001";
    FMain *w = openWindow();
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(rt().voConData.isOpen());
    // The frame is looked up afresh at each use, because closing the form drops its sub-window and
    // showing it again makes another; a kept pointer could dangle.
    auto frameOf = [](QWidget *form) { return qobject_cast<QMdiSubWindow *>(form->parentWidget()); };

    QWidget *tb = w->showForm("FTrialBalance");
    ASSERT_TRUE(tb);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frameOf(tb));
    const QSize first = frameOf(tb)->size();

    // Closed by its own key, then closed from its minimised frame: each time it comes back whole.
    QTest::keyClick(tb->findChild<QTableView *>("GridTrial"), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->showForm("FTrialBalance"), tb);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frameOf(tb));
    EXPECT_EQ(frameOf(tb)->size(), first);

    // The frame is closed while minimised, so its last size is not the one to be restored. The
    // form has to come back unminimised and at the size noted in first.
    frameOf(tb)->showMinimized();
    QCoreApplication::processEvents();
    frameOf(tb)->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->showForm("FTrialBalance"), tb);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frameOf(tb));
    EXPECT_FALSE(frameOf(tb)->isMinimized());
    EXPECT_EQ(frameOf(tb)->size(), first);
    EXPECT_TRUE(tb->isVisible());
}
