/*
 * Checks logging in through the login window and through SilentLogin, and what both leave in the
 * run-time state. The fixture stores three users with different rights and languages; a test then
 * types, clicks or passes values and reads the user, language and rights from rt(). The window
 * reports a refusal by a message and by where it puts the focus, while SilentLogin just returns
 * false. Cancelling is watched through a replaced end-program handler, so that the test process
 * goes on.
 */
#include "support/IdentityFixture.h"

#include "core/forms/frmLogin.h"
#include "core/session/Login.h"
#include "core/session/QueryString.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarvik;
using core::rt;
using core::forms::frmLogin;

namespace {

class LoginTest : public test::IdentityTest {
protected:
    void SetUp() override {
        IdentityTest::SetUp();
        if (IsSkipped())
            return;
        // The flags stand in the order add, edit, delete, view. The admin's are all 0 on purpose,
        // to show that user 1 has its rights regardless of the row. A null language, as for the
        // first two users, tests the default.
        addUser(1, QStringLiteral("admin"), QStringLiteral("root pw"), QVariant(), {0, 0, 0, 0});
        addUser(2, QStringLiteral("alice"), QStringLiteral("alice pw"), QVariant(), {0, 1, 0, 1});
        addUser(3, QStringLiteral("o'brien"), QStringLiteral("it's mine"), QStringLiteral("FR"));
        // The handler counts calls instead of ending the process. It captures the fixture, which
        // is why TearDown removes it.
        frmLogin::setEndProgram([this] { ++programEnds; });
    }
    void TearDown() override {
        frmLogin::setEndProgram(nullptr);
        IdentityTest::TearDown();
    }

    // Types into the login window and presses Enter in the password box, as a user does.
    void typeAndEnter(frmLogin &form, const QString &name, const QString &password) {
        QTest::keyClicks(form.txtusername, name);
        // Enter in the name box moves on to the password; the login itself follows from Enter in
        // the password box.
        QTest::keyClick(form.txtusername, Qt::Key_Return);
        QTest::keyClicks(form.txtPass, password);
        QTest::keyClick(form.txtPass, Qt::Key_Return);
    }

    int programEnds = 0;
};

// The trailing blank in some messages matters: a blank name gives the text without it, an unknown
// name the text with it, so the two refusals can be told apart.
struct RefusedCase {
    const char *name;
    const char *password;
    const char *message;
    bool focusOnName;
};

TEST_F(LoginTest, RefusalsSayWhatIsWrongTitledMorvane) {
    const RefusedCase cases[] = {
        {"", "alice pw", "Invalid User Name", true},
        {"   ", "alice pw", "Invalid User Name", true},
        {"alice", "", "Invalid Password", false},
        {"alice", "   ", "Invalid Password", false},
        {"nobody", "alice pw", "Invalid User Name ", true},
        {"alice", "wrong", "Invalid Login", false},
        // Another user's password says no more than a wrong one.
        {"alice", "root pw", "Invalid Login", false},
        {"ALICE", "alice pw", "Invalid User Name ", true},
    };
    // Each case has a new window, so neither text nor focus is carried over from the case before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.password);
        frmLogin form;
        form.show();
        // QApplication::focusWidget() reports a widget only for the active window, so the focus
        // check below depends on this call.
        QApplication::setActiveWindow(&form);
        responder->clear();
        form.txtusername->setText(QString::fromUtf8(c.name));
        form.txtPass->setText(QString::fromUtf8(c.password));
        form.cmdOk->click();
        ASSERT_EQ(responder->records().size(), 1u);
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(responder->lastTitle(), QStringLiteral("Morvane"));
        EXPECT_EQ(responder->records().back().icon, platform::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget(), c.focusOnName ? form.txtusername : form.txtPass);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(rt().vbLoggedIn);
    }
}

// The blanks around name and password do not stop the login. The state gets the user name without
// them but the password exactly as typed, blanks included.
TEST_F(LoginTest, TrimmedNameLogsInAndKeepsTypedPassword) {
    frmLogin form;
    form.show();
    QApplication::setActiveWindow(&form);
    typeAndEnter(form, QStringLiteral("  alice "), QStringLiteral(" alice pw  "));
    EXPECT_TRUE(responder->records().empty()) << responder->lastText().toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(rt().vbLoggedIn);
    EXPECT_EQ(rt().viUID, 2);
    EXPECT_EQ(rt().vsUNAME, QStringLiteral("alice"));
    EXPECT_EQ(rt().vsUPWD, QStringLiteral(" alice pw  "));
    // The language column of this user is null, and EN takes its place.
    EXPECT_EQ(rt().vsLID, QStringLiteral("EN"));
    EXPECT_EQ(rt().vvADD_D, 0);
    EXPECT_EQ(rt().vvEDIT_D, 1);
    EXPECT_EQ(rt().vvDEL_D, 0);
    EXPECT_EQ(rt().vvVIEW_D, 1);
}

// An apostrophe ends a text in SQL, so a name or password holding one must reach the query as
// plain data for this login to succeed.
TEST_F(LoginTest, ApostrophesAndLanguage) {
    frmLogin form;
    form.txtusername->setText(QStringLiteral("o'brien"));
    form.txtPass->setText(QStringLiteral("it's mine"));
    form.cmdOk->click();
    ASSERT_TRUE(rt().vbLoggedIn) << responder->lastText().toStdString();
    EXPECT_EQ(rt().viUID, 3);
    EXPECT_EQ(rt().vsLID, QStringLiteral("FR"));
}

// Users 0 and 1 get 1 for add and delete although their rows hold 0. User 2 gets the 0 from the
// row, and -5 and 99, which have no row, end with 1 as well.
TEST_F(LoginTest, UserOneAndUserZeroKeepEveryFlag) {
    struct Case {
        qint64 uid;
        int expected;
    };
    system().exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD, ADD_D, EDIT_D, DEL_D, "
                                 "VIEW_D) VALUES (0, 'super', 'x', 0, 0, 0, 0)"));
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 0}, Case{-5, 1}, Case{99, 1}}) {
        rt().viUID = c.uid;
        // The 7 is neither of the expected results, so a flag that was not assigned would show.
        rt().vvADD_D = rt().vvDEL_D = 7;
        core::assignUserRights(system(), rt());
        EXPECT_EQ(rt().vvADD_D, c.expected) << c.uid;
        EXPECT_EQ(rt().vvDEL_D, c.expected) << c.uid;
        // This holds for user 2 too, whose row has 1 for edit.
        EXPECT_EQ(rt().vvEDIT_D, 1) << c.uid;
    }
}

// Unlike the window, this path does not trim: one blank before the name or after the password is
// enough for a refusal. A failed attempt leaves the state without a user and shows no message.
TEST_F(LoginTest, SilentLoginTakesValuesAsGiven) {
    EXPECT_FALSE(core::SilentLogin(QStringLiteral(" alice"), QStringLiteral("alice pw")));
    EXPECT_FALSE(core::SilentLogin(QStringLiteral("alice"), QStringLiteral("alice pw ")));
    EXPECT_FALSE(core::SilentLogin(QStringLiteral("alice"), QStringLiteral("root pw")));
    EXPECT_FALSE(rt().vbLoggedIn);
    EXPECT_EQ(rt().viUID, 0);
    EXPECT_TRUE(core::SilentLogin(QStringLiteral("admin"), QStringLiteral("root pw")));
    EXPECT_TRUE(rt().vbLoggedIn);
    EXPECT_EQ(rt().viUID, 1);
    EXPECT_EQ(rt().vsUPWD, QStringLiteral("root pw"));
    EXPECT_EQ(rt().vvDEL_D, 1); // user 1 keeps its flags whatever its row holds
    EXPECT_TRUE(responder->records().empty());
}

// The login values come out of a string of key=value entries ended by semicolons, so the blank and
// apostrophes in them must survive the parsing. No window may appear on the way.
TEST_F(LoginTest, SilentLoginFromAParameterString) {
    core::QueryString query;
    query.setQuery(QStringLiteral("Open=Folder;FolderNo=F12;User.ID=o'brien;User.Pwd=it's mine;"));
    ASSERT_TRUE(core::SilentLogin(query.Item(QStringLiteral("User.ID")),
                                  query.Item(QStringLiteral("User.Pwd"))));
    EXPECT_EQ(rt().viUID, 3);
    EXPECT_EQ(rt().vsLID, QStringLiteral("FR"));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(responder->records().empty());
}

// Escape acts as cancel. Before any login it calls the handler once; after alice has logged in,
// cancelling just closes the window, so the count stays at 1 and she remains the user.
TEST_F(LoginTest, CancelEndsTheProgramOnlyBeforeTheFirstLogin) {
    {
        frmLogin form;
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(programEnds, 1);
    }
    ASSERT_TRUE(core::SilentLogin(QStringLiteral("alice"), QStringLiteral("alice pw")));
    frmLogin form;
    form.show();
    form.cmdCancel->click();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(rt().viUID, 2);
}

// The rights must be replaced together with the name: alice's add flag is 0, so the 1 at the end
// belongs to the admin.
TEST_F(LoginTest, SecondLoginReplacesTheUser) {
    ASSERT_TRUE(core::SilentLogin(QStringLiteral("alice"), QStringLiteral("alice pw")));
    frmLogin form;
    form.txtusername->setText(QStringLiteral("admin"));
    form.txtPass->setText(QStringLiteral("root pw"));
    form.cmdOk->click();
    EXPECT_EQ(rt().viUID, 1);
    EXPECT_EQ(rt().vsUNAME, QStringLiteral("admin"));
    EXPECT_EQ(rt().vvADD_D, 1);
}

// OK becomes the default button once the focus reaches the password box. Were it the default
// earlier, Enter in the name box could submit the form with an empty password and bring up a
// message.
TEST_F(LoginTest, ShapesHiddenAndOkNotDefaultUntilThePassword) {
    frmLogin form;
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_FALSE(form.Shape1[0]->isVisible());
    EXPECT_FALSE(form.Shape1[1]->isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Login"));
    form.txtusername->setFocus();
    EXPECT_FALSE(form.cmdOk->isDefault());
    QTest::keyClick(form.txtusername, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.txtPass);
    EXPECT_TRUE(form.cmdOk->isDefault());
    EXPECT_TRUE(responder->records().empty());
}

} // namespace
