/*
 * Works the administration forms for users, roles, modules and messages through their own controls
 * and then checks the rows left in the system database. A test gets its form by name from the
 * FormRegistry, fills fields, clicks, and reads the message from responder; a question needs its
 * answer queued before the click. A record is loaded by writing its number into the field and
 * sending key 13. Forms and tests share the session in rt(), where the user number and the delete
 * flag decide what is allowed. Forms live in the registry and not in the test, so TearDown()
 * unloads them.
 */
#include "support/BooksAgree.h"
#include "support/KeptPasswordHash.h"
#include "support/ui/CompanyFormFixture.h"

#include "company/forms/FAdminExplorer.h"
#include "company/forms/FMessage.h"
#include "company/forms/FModules.h"
#include "company/forms/FRoles.h"
#include "company/forms/FUsers.h"
#include "core/session/Login.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QApplication>
#include <QTabWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace tarvik;
using namespace tarvik::company::forms;
using core::rt;
using platform::Answer;

namespace {

// The session belongs to user 1, but SetUp() adds no USERS row for it, so tests that count users
// start from zero.
class AdminFormsTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        // grantTreeRight(1) gives its right to this same number; the two have to agree, or the
        // module tree stays denied.
        s().viUID = 1;
        s().vvDEL_D = 1;
        // The user form refuses a blank branch, so one has to exist for the tests that save or
        // load users.
        system().exec("INSERT INTO BRANCH (BRID, BRNAME) VALUES ('HQ', 'Head Office')");
    }
    void TearDown() override {
        // The registry outlives a single test. A form left loaded would bring its old field values
        // into the next one, so the forms go before the base fixture is taken down.
        for (const char *f :
             {"FUsers", "FRoles", "FModules", "FMessage", "FAdminExplorer", "FInvSubList"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(f));
        CompanyFormTest::TearDown();
    }
    static core::RunTimeState &s() { return rt(); }

    // F has to be the class registered under name, because the result of the cast is used
    // directly. The form is made the active window so that QApplication::focusWidget() can report
    // one of its controls.
    template <typename F> F *open(const QString &name) {
        auto *f = qobject_cast<F *>(core::FormRegistry::instance().form(name));
        f->show();
        QApplication::setActiveWindow(f);
        return f;
    }
    // Writes the row directly, past the form and its checks. The password is "pw" for each user
    // added here, stored as a hash.
    void addUser(qint64 uid, const QString &name) {
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD, BRID) VALUES (?, ?, ?, 'HQ')",
                      {uid, name, test::keptPasswordHash("pw")});
    }
    qint64 count(const QString &sql) { return system().scalar(sql).toLongLong(); }
    // The right reaches the user over three tables: role 9, its privilege on module 13.08, and the
    // permission that ties the user to the role. Call it once per test, since the role number is
    // fixed.
    void grantTreeRight(qint64 uid) {
        system().exec("INSERT INTO ROLES (RID, Role) VALUES (9, 'Tree')");
        system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (9, '13.08', 'All')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (?, 9)", {uid});
    }
    // Leaves number, branch and language alone; tests set those themselves when a case needs them.
    void fillUser(FUsers *f, const char *name, const char *pw, const char *again) {
        f->txtCust->setText(QString::fromLatin1(name));
        f->TxtPass->setText(QString::fromLatin1(pw));
        f->TxtPassconf->setText(QString::fromLatin1(again));
    }
};

// ---- Users ----

TEST_F(AdminFormsTest, UsersFormCreatesAndKeepsFlags) {
    auto *f = open<FUsers>("FUsers");
    EXPECT_EQ(f->txtInvNo->text(), "1"); // USERS is empty
    EXPECT_EQ(f->windowTitle(), "User Details");

    // A blank branch is refused first.
    fillUser(f, "bob", "pw", "pw");
    // Name and passwords are valid here, so the missing branch is the only reason left for the
    // refusal.
    f->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Please Specify the Default Branch");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERS"), 0);

    f->txtBRID->setText("HQ");
    f->txtMessageID->setText("EN");
    // The name of the language appears as soon as the code is set, without leaving the field.
    EXPECT_EQ(f->txtMessage->text(), "English");
    // Column 0 holds the role number and column 1 its name. The number is what ends up in
    // PERMISSIONSS as RID 1.
    f->Gx.setGrd(1, 0, "1");
    f->Gx.setGrd(1, 1, "Administrator");
    f->BtnSave->click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM USERS WHERE UID = 1 AND UNAME = 'bob'"), 1);
    // None of these were entered in the form: a new user gets all of them switched on except
    // RPT_OPTIONAL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERS WHERE ADD_D = 1 AND EDIT_D = 1 AND DEL_D = 1 "
                    "AND VIEW_D = 1 AND RPT_GEN = 1 AND RPT_BOOK = 1 AND RPT_FINAL = 1 AND "
                    "RPT_STATE = 1 AND RPT_MIS = 1 AND RPT_OPTIONAL = 0"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PERMISSIONSS WHERE UID = 1 AND RID = 1"), 1);
    EXPECT_EQ(f->txtInvNo->text(), "2"); // reset for the next user
    EXPECT_FALSE(f->isEditMode());

    // Flags no control shows survive a save; the password is never shown back.
    system().exec("UPDATE USERS SET DEL_D = 0, RPT_OPTIONAL = 1 WHERE UID = 1");
    f->txtInvNo->setText("1");
    // Key 13 is Return. It loads the user whose number is in the field and switches the form to
    // edit mode.
    f->txtInvNo_KeyDown(13, 0);
    ASSERT_TRUE(f->isEditMode());
    EXPECT_EQ(f->txtCust->text(), "bob");
    EXPECT_TRUE(f->TxtPass->text().isEmpty());
    EXPECT_EQ(f->Gx.Grd(1, 1), "Administrator");
    // Saved with both password fields empty. For an existing user that keeps the stored hash,
    // which is why "pw" still logs in below; for a new user it is refused.
    f->BtnSave->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERS WHERE UID = 1 AND DEL_D = 0 AND RPT_OPTIONAL = 1"),
              1);
    EXPECT_TRUE(core::findLoginUser(system(), "bob", "pw"));
}

TEST_F(AdminFormsTest, UsersFormRefusals) {
    addUser(1, "bob");
    auto *f = open<FUsers>("FUsers");
    // User 1 exists, so the form proposes 2 and the saves below are attempts to add a new user.
    EXPECT_EQ(f->txtInvNo->text(), "2");
    f->txtBRID->setText("HQ");
    // Each case has one thing wrong and names the control that must receive the focus. " bob "
    // clashes with "bob", so blanks around a name do not make it a different one. The empty pair
    // does match, and is refused for being empty.
    const struct {
        const char *name, *pw, *again, *message, *focus;
    } cases[] = {
        {" bob ", "pw", "pw", "User Name is Already Exists!", "txtInvNo"},
        {"ann", "pw", "px", "Password is not matching!", "TxtPassconf"},
        {"ann", "", "", "Please Specify the Password", "TxtPass"},
    };
    // The same form serves all cases, so a refusal has to leave it usable for the next attempt.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        fillUser(f, c.name, c.pw, c.again);
        f->BtnSave->click();
        EXPECT_EQ(responder.lastText(), QString::fromLatin1(c.message));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERS"), 1);
}

TEST_F(AdminFormsTest, DeleteNeedsTheDeleteFlag) {
    addUser(3, "bob");
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (3, 1)");
    auto *users = open<FUsers>("FUsers");
    users->txtInvNo->setText("3");
    users->txtInvNo_KeyDown(13, 0);
    auto *roles = open<FRoles>("FRoles");
    roles->txtInvNo->setText("1");
    roles->txtInvNo_KeyDown(13, 0);

    // Cleared after both records were loaded, so the buttons have to look at the flag when clicked
    // and not when the form opened.
    s().vvDEL_D = 0;
    users->BtnDelete->click();
    EXPECT_EQ(responder.lastText(), "Your Permission To Delete Particular User Details Is Denied");
    roles->BtnDelete->click();
    EXPECT_EQ(responder.lastText(), "Your Permission To Delete Particular Role Setup Is Denied");
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERS"), 1);

    s().vvDEL_D = 1;
    // Queued before the click, because the question is asked and answered while click() is still
    // running.
    responder.queue(Answer::Yes);
    users->BtnDelete->click();
    EXPECT_EQ(responder.lastText(), "Do you Want To Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERS"), 0);
    // The user's permissions go with the user, while the role they pointed to stays.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PERMISSIONSS WHERE UID = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ROLES WHERE RID = 1"), 1);
}

TEST_F(AdminFormsTest, RolePickedFromTheListGoesIntoTheRow) {
    auto *f = open<FUsers>("FUsers");
    // The lookup fills the row being edited, so the cell has to be in edit mode before the list is
    // opened.
    f->Gx.StartEdit(1, 1);
    f->BtnHGrd_Click();
    auto *list = qobject_cast<lookup::FInvSubList *>(core::GetFormByName("FInvSubList"));
    ASSERT_TRUE(list && list->isVisible());
    // Nothing is selected first, so Finish takes the row the list opens on, here role 1.
    list->BtnFinish_Click();
    // Lets pending events run, so that the picked values have arrived before the cells are read.
    QApplication::processEvents();
    EXPECT_EQ(f->Gx.Grd(1, 0), "1");
    EXPECT_EQ(f->Gx.Grd(1, 1), "Administrator");
}

// ---- Roles ----

TEST_F(AdminFormsTest, ModulePickedGetsAllAndDeletedModulesGo) {
    // Role 4 starts with one real module and one privilege whose module does not exist.
    system().exec("INSERT INTO ROLES (RID, Role) VALUES (4, 'Clerks')");
    system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (4, '13.06', 'View'), "
                  "(4, '77', 'All')"); // 77 is no module
    auto *f = open<FRoles>("FRoles");
    EXPECT_EQ(f->windowTitle(), "Role Setup");
    // Only captioned tabs show, activated or not.
    for (int i = 0; i < f->SSTab1->count(); ++i)
        EXPECT_EQ(f->SSTab1->isTabVisible(i), !f->SSTab1->tabText(i).isEmpty()) << i;
    // Roles 1 and 4 exist, so the proposal is 5: it follows the highest number and does not fill
    // the gap at 2 and 3.
    EXPECT_EQ(f->txtInvNo->text(), "5");
    f->txtInvNo->setText("4");
    f->txtInvNo_KeyDown(13, 0);
    EXPECT_EQ(f->txtCust->text(), "Clerks");
    EXPECT_EQ(f->Gx.Grd(1, 0), "13.06");
    // The privilege for 77 is dropped while loading, which leaves row 2 free for the module picked
    // next.
    EXPECT_EQ(f->Gx.Grd(2, 0), "");

    f->Gx.StartEdit(2, 0);
    f->BtnHGrd_Click();
    auto *list = qobject_cast<lookup::FInvSubList *>(core::GetFormByName("FInvSubList"));
    ASSERT_TRUE(list && list->isVisible());
    list->BtnFinish_Click(); // the first module: the root "00"
    // Read before events are processed: the "All" is already there, while number and name are
    // checked only afterwards.
    EXPECT_EQ(f->Gx.Grd(2, 2), "All");
    QApplication::processEvents();
    EXPECT_EQ(f->Gx.Grd(2, 0), "00");
    EXPECT_EQ(f->Gx.Grd(2, 1), "All Modules");
    EXPECT_EQ(f->Gx.Grd(2, 2), "All");

    f->BtnSave->click();
    // The two rows are 13.06 and the new 00. The grid decides what is stored, so 77, which never
    // got into it, is gone from the table after the save.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRIVILEGESS WHERE RID = 4"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRIVILEGESS WHERE RID = 4 AND MID = '77'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRIVILEGESS WHERE RID = 4 AND MID = '00' AND "
                    "PROP = 'All'"),
              1);
}

// ---- Module tree ----

class ModuleTreeFormTest : public AdminFormsTest {
protected:
    // Keeps only the root and builds a small tree in which the dotted number gives the parent:
    // 02.07.01 lies under 02.07, and that under 02. The free numbers between 02.01 and 02.07 are
    // used by the tests below.
    void SetUp() override {
        AdminFormsTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("DELETE FROM MODULES WHERE MID <> '00'");
        system().exec("INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES "
                      "('02', 'Accounts', '', '', ''), ('02.01', 'Ledger', '', '', ''), "
                      "('02.07', 'Banks', '', '', ''), ('02.07.01', 'Cheques', '', '', ''), "
                      "('13', 'Admin', '', '', ''), ('13.08', 'Tree', '', '', '')");
    }
    // Runs `action` and answers the detail dialog it opens with `onDialog`.
    void withDialog(const std::function<void()> &action,
                    const std::function<void(FMDetails &)> &onDialog) {
        dialogSeen = false;
        // Owned here: a dialog that never opens leaves no answer pending for a later test.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Only a details dialog counts. If something else is modal, or nothing is, dialogSeen
            // stays false and onDialog is not run.
            if (auto *d = qobject_cast<FMDetails *>(QApplication::activeModalWidget())) {
                dialogSeen = true;
                onDialog(*d);
                // A refused save leaves the dialog open. It has to be closed here, or the action
                // would never return from it.
                if (d->isVisible())
                    d->done(0);
            }
        });
        // Started before the action, because a modal dialog blocks inside it; the dialog's own
        // event loop is what then fires the timer.
        timer.start(0);
        action();
    }
    bool dialogSeen = false;
};

TEST_F(ModuleTreeFormTest, NewProposesTheNextChildAndStoresIt) {
    grantTreeRight(1);
    auto *f = open<FModules>("FModules");
    ASSERT_TRUE(f->node("02.07.01"));
    // The two entries are 02 and 13; the root is not listed among them.
    EXPECT_EQ(f->ListView1->count(), 2); // the top level
    f->showChildren("02");
    // Direct children only: 02.01 and 02.07 are counted, 02.07.01 is not.
    EXPECT_EQ(f->ListView1->count(), 2);
    QString mid, name;
    withDialog([&] { f->fnNewModule(1); },
               [&](FMDetails &d) {
                   // Copied out of the dialog, because it is closed by the time the values are
                   // compared below.
                   mid = d.TxtMID->text();
                   name = d.TxtModu->text();
                   EXPECT_TRUE(d.TxtMID->isReadOnly());
                   d.ComOForm->setCurrentText("FUsers");
                   // The control names depend on the form chosen, so the list is filled after the
                   // form is set and before a control is looked up or picked.
                   d.fillControls();
                   EXPECT_GE(d.ComCont->findText("txtInvNo"), 0);
                   d.ComCont->setCurrentText("txtCust");
                   d.BtnSave->click();
               });
    // One above the highest child, 02.07, and not the first free number, 02.02. The proposed name
    // is the parent's name followed by the new number.
    EXPECT_EQ(mid, "02.08");
    EXPECT_EQ(name, "Accounts 02.08");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MODULES WHERE MID = '02.08' AND MODU = 'Accounts 02.08' "
                    "AND OForm = 'FUsers' AND CONT = 'txtCust'"),
              1);
    // The new node and the third list entry show up in the open form without reloading it.
    ASSERT_TRUE(f->node("02.08"));
    EXPECT_EQ(f->node("02.08")->parent(), f->node("02"));
    EXPECT_EQ(f->ListView1->count(), 3);

    // A name taken is refused in the dialog; nothing stored.
    withDialog([&] { f->fnNewModule(1); },
               [&](FMDetails &d) {
                   d.TxtModu->setText("Banks");
                   d.BtnSave->click();
                   EXPECT_EQ(responder.lastText(), "Module Name is Already Exists!");
               });
    // 02.09 is the number this second dialog would have stored, the next after 02.08.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MODULES WHERE MID = '02.09'"), 0);
}

TEST_F(ModuleTreeFormTest, EntryLimitAndAccessDenied) {
    auto *f = open<FModules>("FModules");
    f->showChildren("02");
    withDialog([&] { f->fnNewModule(1); }, [](FMDetails &) {});
    // The right is checked before any dialog opens, so a denied user never gets to see one.
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(responder.lastText(), "Access Denied!");
    EXPECT_EQ(responder.lastTitle(), "Tarvik");

    grantTreeRight(1);
    // The next number would be 100, which no longer fits two digits. The row is added behind the
    // open form's back, so the limit must not rest on what the tree showed when it opened.
    system().exec("INSERT INTO MODULES (MID, MODU) VALUES ('02.99', 'Last')");
    responder.clear();
    withDialog([&] { f->fnNewModule(1); }, [](FMDetails &) {});
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(responder.lastText(), "Entry Limit!");
}

TEST_F(ModuleTreeFormTest, DeleteRemovesTheSubtree) {
    grantTreeRight(1);
    auto *f = open<FModules>("FModules");
    // With no answer queued and no message recorded, the root must be turned down before the
    // question is reached.
    f->TreeView1->setCurrentItem(f->node("00"));
    f->fnTreeDelete(); // the root stays, unasked
    EXPECT_TRUE(responder.records().empty());
    f->TreeView1->setCurrentItem(f->node("02"));
    responder.queue(Answer::Yes);
    f->fnTreeDelete();
    EXPECT_EQ(responder.lastText(), "Are you sure you want to delete 'Accounts'");
    // The pattern covers 02, 02.01, 02.07 and 02.07.01, so grandchildren have to go along with the
    // children.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MODULES WHERE MID LIKE '02%'"), 0);
    EXPECT_FALSE(f->node("02"));
    EXPECT_FALSE(f->node("02.07.01"));
    EXPECT_EQ(f->ListView1->count(), 1); // the top level: 13
}

TEST_F(ModuleTreeFormTest, EditOntoAnotherIdIsRefused) {
    grantTreeRight(1);
    auto *f = open<FModules>("FModules");
    f->TreeView1->setCurrentItem(f->node("02.01"));
    withDialog([&] { f->fnEditModule(1); },
               [&](FMDetails &d) {
                   EXPECT_EQ(d.mode, "E");
                   // 02.07 belongs to Banks. The refusal leaves the dialog open, and the second
                   // save goes through in that same dialog with the free number 02.05.
                   d.TxtMID->setText("02.07");
                   d.BtnSave->click();
                   EXPECT_EQ(responder.lastText(), "Module ID is Already Exists!");
                   d.TxtMID->setText("02.05");
                   d.TxtModu->setText("General Ledger");
                   d.BtnSave->click();
               });
    // A changed number moves the module: the old row is gone and no copy stays behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MODULES WHERE MID = '02.01'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MODULES WHERE MID = '02.05' AND MODU = "
                    "'General Ledger'"),
              1);
    ASSERT_TRUE(f->node("02.05"));
    EXPECT_EQ(f->node("02.05")->text(0), "General Ledger");
}

// ---- Explorer ----

TEST_F(AdminFormsTest, ExplorerCountsAndOpensRecords) {
    // Numbers run from 0 to 11, so user 0 is among them and, with the list in number order, row i
    // shows user i. The selectRow() calls below rely on that.
    for (int i = 0; i < 12; ++i)
        addUser(i, QStringLiteral("user%1").arg(i));
    auto *f = open<FAdminExplorer>(core::AdminExplorerFormName);
    f->setHeading("Users");
    f->ShowListView();
    EXPECT_EQ(f->lbl1_3->text(), "(12 Records Found)");
    EXPECT_EQ(f->windowTitle(), "Exploring - Users . . .");
    f->pct2->click();
    // The label changes but the rows do not, as no filter had left any of the 12 out.
    EXPECT_EQ(f->lbl1_3->text(), "(All Records)");
    EXPECT_EQ(f->controller().model().rowCount(), 12);

    // The Modules button opens the tree and leaves the list.
    f->Toolbar1->findChild<QAction *>("Modules")->trigger();
    EXPECT_TRUE(core::FormRegistry::instance().loadedForm("FModules"));
    EXPECT_EQ(f->heading(), "Users");
    EXPECT_EQ(f->controller().model().rowCount(), 12);

    // Opening user 0 needs the module-tree right; user 3 opens for anybody.
    f->selectRow(0);
    // Return in the list opens the selected record, the same way a user would do it from the
    // keyboard.
    QTest::keyClick(f->ListV, Qt::Key_Return);
    EXPECT_EQ(responder.lastText(), "Access Denied!");
    // loadedForm() only reports what is already loaded, so asking does not create the form. The
    // refusal came before FUsers was loaded at all.
    EXPECT_FALSE(core::FormRegistry::instance().loadedForm("FUsers"));
    f->selectRow(3);
    QTest::keyClick(f->ListV, Qt::Key_Return);
    auto *users = qobject_cast<FUsers *>(core::FormRegistry::instance().loadedForm("FUsers"));
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->isEditMode());
    EXPECT_EQ(users->txtCust->text(), "user3");

    grantTreeRight(1);
    // The same row that was denied now opens, so the right is looked up at each attempt and the
    // earlier refusal is not remembered.
    f->selectRow(0);
    QTest::keyClick(f->ListV, Qt::Key_Return);
    // Fetched again instead of reusing the old pointer, since opening another record need not keep
    // the same form object.
    users = qobject_cast<FUsers *>(core::FormRegistry::instance().loadedForm("FUsers"));
    ASSERT_TRUE(users);
    EXPECT_EQ(users->txtCust->text(), "user0");

    // Unlike Modules, this button switches the explorer itself: heading, label and rows all
    // change.
    f->Toolbar1->findChild<QAction *>("Roles")->trigger();
    EXPECT_EQ(f->heading(), "Roles");
    EXPECT_EQ(f->lbl1_3->text(), "(All Records)");
    EXPECT_EQ(f->controller().model().cell(0, 1), "Administrator");
}

// A user or a role saved says so, and the open administration list shows it at once.
TEST_F(AdminFormsTest, SavedUsersAndRolesAreSaidAndListedAtOnce) {
    addUser(1, QStringLiteral("ann"));
    auto *list = open<FAdminExplorer>(core::AdminExplorerFormName);
    list->setHeading("Users");
    list->ShowListView();
    ASSERT_EQ(list->controller().model().rowCount(), 1);
    auto *users = open<FUsers>("FUsers");
    // The form has already proposed a free number, so this save adds a second user instead of
    // changing ann.
    fillUser(users, "bob", "pw", "pw");
    users->txtBRID->setText("HQ");
    users->txtMessageID->setText("EN");
    users->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Saved Successfully");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    // The list was not touched after the save, so the form must have told it to reload.
    EXPECT_EQ(list->controller().model().rowCount(), 2);

    list->setHeading("Roles");
    list->ShowListView();
    // Some roles exist from the start, so the check below compares with this count instead of a
    // fixed number.
    const int roles = list->controller().model().rowCount();
    auto *roleForm = open<FRoles>("FRoles");
    roleForm->txtCust->setText("Agents");
    roleForm->Gx.setGrd(1, 0, "00");
    roleForm->Gx.setGrd(1, 1, "All Modules");
    roleForm->Gx.setGrd(1, 2, "All");
    // The user save above left the same text, "Saved Successfully". Without clearing it, a role
    // save that says nothing would still pass.
    responder.clear();
    roleForm->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Saved Successfully");
    EXPECT_EQ(list->controller().model().rowCount(), roles + 1);
    test::expectBooksAgree(company(), year);
}

// ---- Message editor ----

TEST_F(AdminFormsTest, MessageEditorShowsChecksAndSaves) {
    // 901 is marked as a system message and has a type; 902 is an ordinary one whose type is NULL.
    system().exec("INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, HELPID, MSGTYPE, SYSMSG) "
                  "VALUES (901, 'EN', 'Saved', 'Saved it', '7', 'Critical', 'Y'), "
                  "(902, 'EN', 'Plain', 'A plain one', '', NULL, 'N')");
    auto *f = open<FMessage>("FMessage");
    EXPECT_EQ(f->windowTitle(), "Message Settings");
    EXPECT_EQ(f->CmbLanguage->currentText(), "English");
    // Setting the number is enough to load the message, no key is needed. For a system message the
    // notice shows and the type is locked, while the display text can be read.
    f->txtMsgID->setText("901");
    EXPECT_TRUE(f->labMessage->isVisible());
    EXPECT_FALSE(f->CmbMsgType->isEnabled());
    EXPECT_EQ(f->txtDisplay->text(), "Saved it");
    f->txtMsgID->setText("902");
    EXPECT_FALSE(f->labMessage->isVisible());
    EXPECT_TRUE(f->CmbMsgType->isEnabled());
    // A type stored as NULL is shown as Information.
    EXPECT_EQ(f->CmbMsgType->currentText(), "Information");

    f->txtDisplay->clear();
    f->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Please Specify Description");

    // The apostrophe would end a string literal if the text were pasted into the SQL, so it has to
    // come back unchanged from the table.
    f->txtDisplay->setText("Don't stop");
    f->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Saved Successfully");
    // A successful save empties the form, so the values checked next can come only from the table.
    EXPECT_TRUE(f->txtMsgID->text().isEmpty());
    EXPECT_TRUE(f->txtDisplay->text().isEmpty());
    EXPECT_EQ(system().scalar("SELECT DISPLAY FROM QMES100 WHERE ID = 902").toString(),
              "Don't stop");
    // The save also stamps the row with the session's user, the viUID of 1 set in SetUp().
    EXPECT_EQ(system().scalar("SELECT UID FROM QMES100 WHERE ID = 902").toLongLong(), 1);
}

} // namespace
