/*
 * Drives the user dialog through its widgets against a system database that starts with two users:
 * admin (UID 1), who has role 1, and alice (UID 2), who has none. Most tests put the dialog in a
 * mode, fill its fields, press OK and then read the result from the recorded messages, the
 * keyboard focus, and the USERS rows or the login lookup. The signed-in user is shared state in
 * rt(): SetUp makes it admin before the dialog is built, and some tests change it while the dialog
 * is open. Messages pile up in the responder, so the table-driven loops clear it before each case.
 * The last test bypasses the dialog and calls the account functions directly.
 */
#include "support/IdentityFixture.h"

#include "company/UserAccounts.h"
#include "company/forms/MaintenanceForms.h"
#include "company/forms/frmUser.h"
#include "core/session/Login.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dialect.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace tarvik;
using company::forms::frmUser;
using core::rt;

namespace {

class frmUserTest : public test::IdentityTest {
protected:
    void SetUp() override {
        IdentityTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the code
        // below would go on to add users in a fixture that was never completed.
        if (IsSkipped())
            return;
        addUser(1, QStringLiteral("admin"), QStringLiteral("admin pw"));
        addUser(2, QStringLiteral("alice"), QStringLiteral("alice pw"));
        giveRole(1, 1); // the seeded administrator role holds "00"
        rt().viUID = 1;
        dialog = std::make_unique<frmUser>();
        dialog->show();
        // QApplication::focusWidget() reports the focus of the active window. The tests
        // dereference its result or send keys to it, so the dialog has to be active before they
        // begin.
        QApplication::setActiveWindow(dialog.get());
    }
    void TearDown() override {
        // The dialog is destroyed first, while everything the base fixture provides still exists.
        dialog.reset();
        IdentityTest::TearDown();
    }

    // Reads the UPWD column as it is stored. Tests only compare two reads of it with each other,
    // so they don't depend on the format of the value.
    QString storedHash(const QString &name) {
        return system()
            .scalar(QStringLiteral("SELECT UPWD FROM USERS WHERE UNAME = ?"), {name})
            .toString();
    }
    // Clicks cmdEdit first, to enter the change-password mode, and only then fills the fields.
    // setText replaces the whole content, so text left by a refused case cannot leak into the next
    // one. OK is left to the caller.
    void fillChange(const char *name, const char *oldPw, const char *newPw, const char *again) {
        dialog->cmdEdit->click();
        dialog->txtrsUserName->setText(QString::fromUtf8(name));
        dialog->txtOldPassword->setText(QString::fromUtf8(oldPw));
        dialog->txtrsNewPassword->setText(QString::fromUtf8(newPw));
        dialog->txtReEnterPassword->setText(QString::fromUtf8(again));
    }
    // The counterpart of fillChange for a new user: cmdNew selects the mode, and there is no old
    // password to give.
    void fillNew(const char *name, const char *pw, const char *again) {
        dialog->cmdNew->click();
        dialog->txtusername->setText(QString::fromUtf8(name));
        dialog->txtpass->setText(QString::fromUtf8(pw));
        dialog->txtRe->setText(QString::fromUtf8(again));
    }

    std::unique_ptr<frmUser> dialog;
};

// One row of input and expected answer, shared by the change-password and the new-user tables.
struct Refusal {
    // The new-user table has no old password: there oldPw carries the password to set, again its
    // repetition, and newPw stays "" and is not read.
    const char *name, *oldPw, *newPw, *again;
    const char *message;
    const char *title;
    const char *focus; // "" when the focus does not move
};

TEST_F(frmUserTest, ChangePasswordRefusalsChangeNothing) {
    // A lone space counts as blank, both for the name and for the new password. The row with
    // "admin pw" gives a password that is valid, but for another user, so it shows that name and
    // password are checked as a pair. In the last row the old password is right, which leaves the
    // mismatch between "new" and "other" as the only reason to refuse.
    const Refusal cases[] = {
        {" ", "alice pw", "new", "new", "Please specify the User Name", "Morvane", "txtrsUserName"},
        {"alice", "", "new", "new", "Please specify the Old Password", "Morvane", "txtOldPassword"},
        {"alice", "alice pw", " ", "", "Please specify the Password", "Morvane",
         "txtrsNewPassword"},
        {"alice", "wrong", "new", "new", "Invalid User", "Morvane", ""},
        {"alice", "admin pw", "new", "new", "Invalid User", "Morvane", ""},
        {"alice", "alice pw", "new", "other", "Re-Type the Password", "Tarvik", ""},
    };
    // Read once before the loop and compared once after it, so a write by any of the cases would
    // show.
    const QString before = storedHash(QStringLiteral("alice"));
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.message);
        responder->clear();
        fillChange(c.name, c.oldPw, c.newPw, c.again);
        dialog->cmdOk->click();
        // Exactly one message is expected. The assertion stops the test here because the next
        // lines read the last record, which must exist.
        ASSERT_EQ(responder->records().size(), 1u);
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(responder->lastTitle(), QString::fromUtf8(c.title));
        // An empty string begins with its terminating zero, so rows with "" skip the focus check.
        if (*c.focus) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.focus));
        }
        // A refusal leaves the name in its field just as it was entered, spaces included, so the
        // user can correct it.
        EXPECT_EQ(dialog->txtrsUserName->text(), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(storedHash(QStringLiteral("alice")), before);
}

TEST_F(frmUserTest, ChangePasswordUpdatesOnlyTheVerifiedUser) {
    const QString adminBefore = storedHash(QStringLiteral("admin"));
    // The outer spaces differ from field to field on purpose. " fresh pw " matches "fresh pw" only
    // if both are trimmed, while the space inside the password has to survive for the login lookup
    // below.
    fillChange(" alice ", " alice pw ", " fresh pw ", "fresh pw");
    dialog->cmdOk->click();
    // Success is silent: no message appears, the fields are emptied and the dialog stays open for
    // the next change.
    EXPECT_TRUE(responder->records().empty()) << responder->lastText().toStdString();
    EXPECT_TRUE(dialog->txtrsUserName->text().isEmpty());
    EXPECT_TRUE(dialog->txtReEnterPassword->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(core::findLoginUser(system(), QStringLiteral("alice"), QStringLiteral("fresh pw")));
    // The old password must stop working, not merely be joined by the new one.
    EXPECT_FALSE(
        core::findLoginUser(system(), QStringLiteral("alice"), QStringLiteral("alice pw")));
    EXPECT_EQ(storedHash(QStringLiteral("admin")), adminBefore);
}

TEST_F(frmUserTest, NewUserFollowsTheUsersFormRules) {
    // Here the third column is unused. The name " alice " is found to exist already only if it is
    // trimmed before the lookup.
    const Refusal cases[] = {
        {"", "pw", "", "pw", "Please specify the User Name", "Morvane", "txtusername"},
        {"bob", "", "", "", "Please specify the Password", "Morvane", "txtpass"},
        {"bob", "pw", "", "px", "Re-Type the Password", "Tarvik", ""},
        {" alice ", "pw", "", "pw", "User Name is Already Exists!", "Morvane", "txtusername"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.message);
        responder->clear();
        fillNew(c.name, c.oldPw, c.again);
        dialog->cmdOk->click();
        ASSERT_EQ(responder->records().size(), 1u);
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(responder->lastTitle(), QString::fromUtf8(c.title));
        if (*c.focus) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.focus));
        }
    }
    // Still admin and alice: none of the refused cases inserted a row.
    EXPECT_EQ(platform::toInteger(system().scalar(QStringLiteral("SELECT COUNT(*) FROM USERS"))),
              2);

    responder->clear();
    // The two entries differ as typed (" bob pw" and "bob pw ") and agree once trimmed, so this is
    // accepted and stored as "bob pw".
    fillNew(" bob ", " bob pw", "bob pw ");
    dialog->cmdOk->click();
    EXPECT_TRUE(responder->records().empty()) << responder->lastText().toStdString();
    EXPECT_TRUE(dialog->txtusername->text().isEmpty());
    const auto bob = core::findLoginUser(system(), QStringLiteral("bob"), QStringLiteral("bob pw"));
    // The result is dereferenced next, so a failed lookup has to end the test here.
    ASSERT_TRUE(bob);
    // UIDs 1 and 2 are taken, so bob receives 3, and the row is then read by that number.
    EXPECT_EQ(bob->uid, 3);
    const auto row = system().row(QStringLiteral("SELECT * FROM USERS WHERE UID = 3"));
    // A new user starts with these flags set to 1, while RPT_OPTIONAL below starts at 0.
    for (const char *flag : {"ADD_D", "EDIT_D", "DEL_D", "VIEW_D", "RPT_GEN", "RPT_MIS"})
        EXPECT_EQ(row->integer(QString::fromLatin1(flag)), 1) << flag;
    EXPECT_EQ(row->integer(QStringLiteral("RPT_OPTIONAL")), 0);
}

TEST_F(frmUserTest, NewUserNeedsTheAdministrationRight) {
    // The dialog was built while viUID was 1. The refusal expected below therefore depends on the
    // right being looked up for the current user, not remembered from construction.
    rt().viUID = 2; // alice holds no role
    // The input is valid in itself, so the missing right is the only reason left to refuse it.
    fillNew("bob", "pw", "pw");
    dialog->cmdOk->click();
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Permission Denied!")});
    EXPECT_FALSE(core::userNameExists(system(), QStringLiteral("bob")));
}

TEST_F(frmUserTest, ClearDatabaseWordOpensNothing) {
    // Alt+D reveals the password frame and moves the focus into its field.
    QTest::keyClick(dialog.get(), Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(dialog->frmClear->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtClearPass);
    // This word is no user's password here and gets the same answer as any wrong entry. The next
    // test repeats it with admin logged in.
    QTest::keyClicks(dialog->txtClearPass, QStringLiteral("harbour"));
    QTest::keyClick(dialog->txtClearPass, Qt::Key_Return);
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Incorrect Password")});
    EXPECT_TRUE(dialog->txtClearPass->text().isEmpty());
    // Esc hides only the frame, then closes the dialog.
    QTest::keyClick(dialog->txtClearPass, Qt::Key_Escape);
    EXPECT_FALSE(dialog->frmClear->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(frmUserTest, ClearDatabaseOpensForItsRightWithTheUsersOwnPassword) {
    // Registration comes before any case runs, because the form is opened and later unloaded
    // through the registry under the name FClearDatabase.
    company::forms::registerMaintenanceForms();
    rt().vsYEARID = QStringLiteral("2026"); // the form lists the open year's tables
    addUser(3, QStringLiteral("carol"), QStringLiteral("carol pw"));
    addRole(7, QStringLiteral("Cleaner"));
    // Role 7 holds this single right, so carol shows that the right alone is enough without the
    // administrator role.
    grant(7, QStringLiteral("13.10"), QStringLiteral("All"));
    giveRole(3, 7);
    struct Case {
        // Opening takes both the right and the signed-in user's own password. Carol has the right
        // but fails with admin's password; alice gives her own password but lacks the right. The
        // spaces around "admin pw" in the first row are ignored.
        qint64 uid;
        const char *name, *typed;
        bool opens;
    } cases[] = {
        {1, "admin", "  admin pw ", true}, // the administrator role holds every right
        {3, "carol", "carol pw", true},
        {3, "carol", "admin pw", false}, // another user's password
        {2, "alice", "alice pw", false}, // no right
        {1, "admin", "harbour", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        responder->clear();
        // The same dialog serves all the cases, so the login state is switched underneath it
        // before each attempt.
        rt().vbLoggedIn = true;
        rt().viUID = c.uid;
        rt().vsUNAME = QString::fromLatin1(c.name);
        QString opened;
        // The form runs modally: note it and close it as soon as it shows.
        QTimer::singleShot(0, [&] {
            // The timer fires as soon as an event loop runs, which for an accepted password is the
            // form's own modal loop. Closing the form there lets the key press below return. The
            // user dialog is excluded so that it is never mistaken for the opened form.
            if (QWidget *w = QApplication::activeModalWidget(); w && w != dialog.get()) {
                opened = w->objectName();
                w->close();
            }
        });
        QTest::keyClick(dialog.get(), Qt::Key_D, Qt::AltModifier);
        QTest::keyClicks(dialog->txtClearPass, QString::fromLatin1(c.typed));
        QTest::keyClick(dialog->txtClearPass, Qt::Key_Return);
        // When the password is refused no modal loop starts, so a timer still pending is run here.
        // Its lambda refers to this pass's variables and must not fire after they are gone.
        QApplication::processEvents();
        EXPECT_TRUE(dialog->txtClearPass->text().isEmpty());
        if (c.opens) {
            EXPECT_EQ(opened, QStringLiteral("FClearDatabase"));
            EXPECT_TRUE(responder->texts().isEmpty());
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Incorrect Password")});
        }
        // Makes the next case open the form afresh. It runs after refused cases too, where no form
        // was opened.
        core::FormRegistry::instance().unloadForm(QStringLiteral("FClearDatabase"));
    }
}

TEST_F(frmUserTest, KeysAndEnterOrder) {
    QTest::keyClick(dialog.get(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(dialog->mode(), frmUser::Mode::ChangePassword);
    EXPECT_EQ(dialog->tabUser->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtrsUserName);
    for (QWidget *next :
         std::initializer_list<QWidget *>{dialog->txtOldPassword, dialog->txtrsNewPassword,
                                          dialog->txtReEnterPassword, dialog->cmdOk}) {
        // The key goes to whichever widget has the focus, so each step starts where the last one
        // ended: name, old password, new password, repetition, OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(dialog.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(dialog->mode(), frmUser::Mode::NewUser);
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtusername);
    EXPECT_EQ(dialog->txtpass->maxLength(), 20);
    EXPECT_EQ(dialog->txtusername->maxLength(), 25);
    EXPECT_EQ(dialog->txtpass->echoMode(), QLineEdit::Password);
}

// Every text value of every table of the system database, for the clear-password scan.
QStringList allSystemTexts(const platform::Db &db) {
    QStringList out;
    // A table name cannot be bound as a parameter, so it is joined into the statement; the names
    // come from the database's own list. Numbers and dates are turned into text too, so no column
    // is left out.
    for (const QString &table : platform::dialect::listTables(db))
        for (const auto &row : db.rows(QStringLiteral("SELECT * FROM ") + table))
            for (int i = 0; i < row.size(); ++i)
                out << row.at(i).toString();
    return out;
}

TEST_F(frmUserTest, NoPasswordIsStoredInTheClear) {
    // Both passwords are long and unusual, so a match in the scan cannot be a coincidence.
    const QString first = QStringLiteral("Set-up pw 1");
    const QString second = QStringLiteral("Changed pw 2");
    company::createUser(system(), QStringLiteral("carol"), first);
    // The login and the change both run before the scan, so whatever either of them writes to the
    // system database is scanned as well.
    ASSERT_TRUE(core::SilentLogin(QStringLiteral("carol"), first));
    fillChange("carol", "Set-up pw 1", "Changed pw 2", "Changed pw 2");
    dialog->cmdOk->click();
    ASSERT_TRUE(responder->records().empty()) << responder->lastText().toStdString();
    ASSERT_TRUE(core::findLoginUser(system(), QStringLiteral("carol"), second));
    for (const QString &value : allSystemTexts(system())) {
        // Uses contains rather than equality, to catch a password embedded in a longer text.
        EXPECT_FALSE(value.contains(first)) << value.toStdString();
        EXPECT_FALSE(value.contains(second)) << value.toStdString();
        EXPECT_FALSE(value.contains(QStringLiteral("alice pw"))) << value.toStdString();
    }
}

TEST_F(frmUserTest, NextUserIdAndDuplicateNames) {
    // With UIDs 1 and 2 present the next is 3; once the table is emptied, numbering starts again
    // at 1.
    EXPECT_EQ(company::nextUserId(system()), 3);
    system().exec(QStringLiteral("DELETE FROM USERS"));
    EXPECT_EQ(company::nextUserId(system()), 1);
    EXPECT_EQ(company::createUser(system(), QStringLiteral("x"), QStringLiteral("y")), 1);
    // A name already in use and a UID without a row (77) are both reported by exception, not by a
    // return value.
    EXPECT_THROW(company::createUser(system(), QStringLiteral("x"), QStringLiteral("z")),
                 platform::UserError);
    EXPECT_THROW(company::changePassword(system(), 77, QStringLiteral("z")), platform::UserError);
}

} // namespace
