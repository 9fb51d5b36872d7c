/*
 * Runs the user, role, module and message catalogue functions straight against a test system
 * database, with no form between. A check function gets the entry first and returns either nothing
 * or a refusal with a message and, where the test looks at it, a field; a save function then
 * writes. For users and roles an optional loaded id tells an edit from a new entry. Results are
 * read back partly through the load functions and partly through plain SQL, so that rows the load
 * functions would not show are counted too.
 */
#include "support/IdentityFixture.h"

#include "company/MessageSettings.h"
#include "company/ModuleTree.h"
#include "company/Roles.h"
#include "company/UserAccounts.h"
#include "core/session/Login.h"
#include "platform/Errors.h"

using namespace tarvik;
using namespace tarvik::company;

namespace {

class AdministrationTest : public test::IdentityTest {
protected:
    // Builds an entry that passes checkUser while its id and name are free. The confirmation
    // copies the password, so a test of a mismatch has to set the two apart afterwards. Dates and
    // times are text, as typed: "05/Apr/2026" is later read back as the date 5 April 2026.
    UserEntry userEntry(const QString &id, const QString &name, const QString &pw = "secret") {
        UserEntry e;
        e.id = id;
        e.name = name;
        e.password = pw;
        e.confirmation = pw;
        e.branch = "HQ";
        e.startDate = "05/Apr/2026";
        e.startTime = "09:00:00 AM";
        e.timeout = "00:30";
        return e;
    }
    // A NULL or non-numeric result becomes 0 through toLongLong, so a zero here does not prove
    // that the query returned a number.
    qint64 count(const char *sql, const QVariantList &params = {}) {
        return system().scalar(QString::fromLatin1(sql), params).toLongLong();
    }
    // Joins message and field into one string, such as "Please Specify the User ID@txtInvNo", so
    // that one comparison covers both. An accepted entry gives an empty string. Leaving out the
    // loaded id means a new user.
    QString refusalOf(const UserEntry &e, std::optional<qint64> loaded = std::nullopt) {
        const auto r = checkUser(system(), e, loaded);
        return r ? r->message + u'@' + r->field : QString();
    }
};

// ---- Users ----

TEST_F(AdministrationTest, NewUserTakesNextIdDefaultFlagsAndRoles) {
    // With no users stored the first id is 1; after user 1 is saved the same call gives 2.
    EXPECT_EQ(nextUserId(system()), 1);
    addRole(2, "Clerks");
    UserEntry e = userEntry("1", " bob ");
    e.roleIds = {"1", "", "2", "2"}; // a blank row skipped, a repeated role written once
    ASSERT_EQ(refusalOf(e), QString());
    EXPECT_EQ(saveUser(system(), e, std::nullopt), 1);
    const auto stored = loadUser(system(), 1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "bob");
    EXPECT_EQ(stored->flags, UserFlags{});
    EXPECT_EQ(stored->flags.values, (std::array<int, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(stored->startDate, QDate(2026, 4, 5));
    EXPECT_EQ(stored->timeout, "00:30");
    EXPECT_EQ(stored->language, "EN");
    // The login is tried with the plain password, which shows that what saveUser stored still
    // matches what the user types.
    EXPECT_TRUE(core::findLoginUser(system(), "bob", "secret"));
    const auto roles = userRoles(system(), 1);
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles[0].role, "Administrator");
    EXPECT_EQ(roles[1].role, "Clerks");
    EXPECT_EQ(nextUserId(system()), 2);
}

TEST_F(AdministrationTest, UserChecksRefuseInOrder) {
    addUser(1, "bob", "pw");
    // Two rows break more than one rule and so fix the order: an empty password beside "x" is also
    // a mismatch, yet the missing password is reported, and likewise for an empty confirmation.
    // The pair " x" and "x " is accepted, so outer spaces do not count when the two are compared.
    struct Case {
        const char *id, *name, *pw, *again, *branch;
        bool edit;
        const char *expected;
    } cases[] = {
        {"", "ann", "x", "x", "HQ", false, "Please Specify the User ID@txtInvNo"},
        {"2", "ann", "x", "x", " ", false, "Please Specify the Default Branch@txtInvNo"},
        {"1", "ann", "x", "x", "HQ", false, "User ID is Already Exists!@txtInvNo"},
        {"2", "  ", "x", "x", "HQ", false, "Please Specify the User Name@txtCust"},
        {"2", " bob ", "x", "x", "HQ", false, "User Name is Already Exists!@txtInvNo"},
        {"2", "ann", "", "x", "HQ", false, "Please Specify the Password@TxtPass"},
        {"2", "ann", "x", "", "HQ", false, "Please Specify the Password@TxtPassconf"},
        {"2", "ann", "x", "y", "HQ", false, "Password is not matching!@TxtPassconf"},
        {"2", "ann", " x", "x ", "HQ", false, ""},
        // An edit keeps its own name and, with both boxes empty, its stored password.
        {"1", "bob", "", "", "HQ", true, ""},
        {"1", "bob", "x", "", "HQ", true, "Please Specify the Password@TxtPassconf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        UserEntry e = userEntry(c.id, c.name);
        e.password = c.pw;
        e.confirmation = c.again;
        e.branch = c.branch;
        EXPECT_EQ(refusalOf(e, c.edit ? std::optional<qint64>(1) : std::nullopt),
                  QString::fromLatin1(c.expected));
    }
    // User 1 may keep the name "bob" but may not take "ann", which now belongs to user 2. The name
    // check leaves out the loaded user alone.
    addUser(2, "ann", "pw");
    EXPECT_EQ(refusalOf(userEntry("1", "ann"), 1), "User Name is Already Exists!@txtInvNo");
}

TEST_F(AdministrationTest, EditSavesTheLoadedUserInPlaceKeepingHashAndFlags) {
    addUser(5, "bob", "old pw", "EN", {1, 1, 0, 1});
    // Both columns are set against the defaults of a new user. They are the last two places of the
    // flags array, so an edit that fell back to defaults would show as 1, 0 there instead of 0, 1.
    system().exec("UPDATE USERS SET RPT_MIS = 0, RPT_OPTIONAL = 1 WHERE UID = 5");
    addUser(6, "carl", "carl pw");
    giveRole(5, 1);
    addRole(3, "Sales");
    // The stored text is kept for comparison, because an edit with both password boxes empty must
    // leave it exactly as it was.
    const QString hashBefore = system().scalar("SELECT UPWD FROM USERS WHERE UID = 5").toString();

    auto stored = loadUser(system(), 5);
    ASSERT_TRUE(stored);
    UserEntry e = userEntry("6", "bobby", ""); // the box names another user: the loaded one counts
    // The flags travel with the entry. The array expected after the save differs from a new user's
    // defaults in the third, ninth and tenth places, so it can only come from the loaded user.
    e.flags = stored->flags;
    e.roleIds = {"3"};
    ASSERT_EQ(refusalOf(e, 5), QString());
    EXPECT_EQ(saveUser(system(), e, 5), 5);

    // Still two users, and user 6 is still "carl": the id in the box neither added a row nor
    // touched the user it names.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERS"), 2);
    EXPECT_EQ(system().scalar("SELECT UNAME FROM USERS WHERE UID = 6").toString(), "carl");
    EXPECT_EQ(system().scalar("SELECT UPWD FROM USERS WHERE UID = 5").toString(), hashBefore);
    stored = loadUser(system(), 5);
    EXPECT_EQ(stored->name, "bobby");
    EXPECT_EQ(stored->flags.values, (std::array<int, 10>{1, 1, 0, 1, 1, 1, 1, 1, 0, 1}));
    // The role list is replaced as a whole. Role 1, given before the edit, is gone because the
    // entry names role 3 alone.
    ASSERT_EQ(userRoles(system(), 5).size(), 1u);
    EXPECT_EQ(userRoles(system(), 5)[0].rid, 3);

    e.password = e.confirmation = "new pw";
    saveUser(system(), e, 5);
    EXPECT_TRUE(core::findLoginUser(system(), "bobby", "new pw"));
}

TEST_F(AdministrationTest, FailedEditLeavesTheUserAsItWas) {
    addUser(5, "bob", "pw");
    // The role rows cannot be written: the user's row, changed first, comes back.
    system().exec("DROP TABLE PERMISSIONSS");
    // The entry lists no roles, yet the save still fails without PERMISSIONSS, so that table is
    // touched even when there is nothing to insert.
    EXPECT_THROW(saveUser(system(), userEntry("5", "bobby", ""), 5), platform::UserError);
    EXPECT_EQ(loadUser(system(), 5)->name, "bob");
}

TEST_F(AdministrationTest, DeletingUserLeavesRoles) {
    addUser(5, "bob", "pw");
    giveRole(5, 1);
    deleteUser(system(), 5);
    EXPECT_FALSE(loadUser(system(), 5));
    // The links between user and roles go with the user, while the role itself stays for others.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PERMISSIONSS WHERE UID = 5"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ROLES WHERE RID = 1"), 1);
}

TEST_F(AdministrationTest, CreateUserSharesTheUsersFormInsert) {
    EXPECT_EQ(createUser(system(), "ann", "pw"), 1);
    const auto ann = loadUser(system(), 1);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->flags, UserFlags{});
    EXPECT_EQ(ann->language, "EN");
}

// ---- Roles ----

TEST_F(AdministrationTest, RoleSaveDropsPrivilegesOfDeletedModules) {
    // Keeps just the root "00", so that the ids used below cannot clash with modules already in
    // the table.
    system().exec("DELETE FROM MODULES WHERE MID <> '00'");
    addModule("02", "");
    addModule("03", "");
    addRole(4, "Clerks");
    grant(4, "02", "All");
    grant(4, "03", "No Edit");
    // Plain SQL removes the module but not the privilege that names it. Role 4 then holds a row
    // for "03" which rolePrivileges must leave out.
    system().exec("DELETE FROM MODULES WHERE MID = '03'");

    const auto shown = rolePrivileges(system(), 4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].mid, "02");
    EXPECT_EQ(shown[0].module, "Module 02");

    RoleEntry e{"4", "Clerks", shown};
    e.privileges.push_back({"02", "Module 02", "View"}); // the same module twice is written twice
    e.privileges.push_back({"", "", ""});
    ASSERT_FALSE(checkRole(system(), e, 4));
    // The save replaces the stored privileges of the role with the entry's list. The list holds
    // "02" with All, "02" with View and a blank row; the blank is skipped, which leaves two rows,
    // and the old row for "03" is not written back.
    saveRole(system(), e, 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRIVILEGESS WHERE RID = 4"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRIVILEGESS WHERE MID = '03'"), 0);
}

TEST_F(AdministrationTest, RoleChecksAndDelete) {
    EXPECT_EQ(nextRoleId(system()), 2); // the seeded administrator role is 1
    const auto msg = [&](const char *id, const char *name, std::optional<qint64> loaded) {
        const auto r = checkRole(system(), {id, name, {}}, loaded);
        return r ? r->message : QString();
    };
    EXPECT_EQ(msg("", "x", std::nullopt), "Please Specify the Role ID");
    EXPECT_EQ(msg("1", "x", std::nullopt), "Role ID is Already Exists!");
    EXPECT_EQ(msg("2", " ", std::nullopt), "Please Specify the Role Name");
    EXPECT_EQ(msg("2", " Administrator ", std::nullopt), "Role Name is Already Exists!");
    // With role 1 loaded, its own id and name are no duplicates; the same values on a new entry
    // would be refused.
    EXPECT_EQ(msg("1", "Administrator", 1), "");

    addUser(7, "bob", "pw");
    giveRole(7, 1);
    // The privileges of the role go with it, but the PERMISSIONSS row that links user 7 to it
    // stays.
    deleteRole(system(), 1);
    EXPECT_FALSE(roleName(system(), 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRIVILEGESS WHERE RID = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PERMISSIONSS WHERE UID = 7"), 1);
}

// ---- Module tree ----

TEST_F(AdministrationTest, NextChildFollowsTheLastChild) {
    system().exec("DELETE FROM MODULES WHERE MID <> '00'");
    EXPECT_EQ(nextChildModuleId(system(), "00"), "01");
    // The next id is one above the highest direct child, and gaps are not filled: under "02" the
    // children end at 02.07, so 02.08 follows although 03 to 06 are free. The grandchild 02.07.01
    // does not count. Under "00" the free "01" is passed over as well.
    for (const char *mid : {"02", "02.01", "02.02", "02.07", "02.07.01"})
        addModule(mid, "");
    EXPECT_EQ(nextChildModuleId(system(), "00"), "03");
    EXPECT_EQ(nextChildModuleId(system(), "02"), "02.08");
    EXPECT_EQ(nextChildModuleId(system(), "02.01"), "02.01.01");
    EXPECT_EQ(proposedModuleName("Accounts", "02.08"), "Accounts 02.08");
    // The parent is the id without its last part. An id of one part has the root "00" as parent,
    // and the root has none, given as an empty string.
    EXPECT_EQ(parentModuleId("02.07.01"), "02.07");
    EXPECT_EQ(parentModuleId("02"), "00");
    EXPECT_EQ(parentModuleId("00"), "");

    addModule("02.98", "");
    EXPECT_EQ(nextChildModuleId(system(), "02"), "02.99");
    addModule("02.99", "");
    // Caught by hand instead of with EXPECT_THROW because the message is checked too. Each part of
    // an id has two digits, so 99 is the last child.
    try {
        nextChildModuleId(system(), "02");
        ADD_FAILURE() << "a hundredth child";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), "Entry Limit!");
    }
}

TEST_F(AdministrationTest, DeletingModuleRemovesItsSubtreeOnly) {
    system().exec("DELETE FROM MODULES WHERE MID <> '00'");
    for (const char *mid : {"02", "02.01", "02.01.05", "03", "03.02", "12"})
        addModule(mid, "");
    // The result counts the module itself: 02, 02.01 and 02.01.05 make 3. The root is refused
    // quietly, with 0 and nothing removed.
    EXPECT_EQ(deleteModuleTree(system(), "02"), 3);
    EXPECT_EQ(deleteModuleTree(system(), "00"), 0);
    QStringList left;
    for (const ModuleRow &m : readModules(system()))
        left << m.mid;
    EXPECT_EQ(left, (QStringList{"00", "03", "03.02", "12"}));
    std::vector<QString> top;
    // Direct children alone: 03.02 is left out because it hangs under 03, and the root is not
    // listed as its own child.
    for (const ModuleRow &m : childModules(system(), "00"))
        top.push_back(m.mid);
    EXPECT_EQ(top, (std::vector<QString>{"03", "12"}));
}

TEST_F(AdministrationTest, ModuleChecksAndReplace) {
    system().exec("DELETE FROM MODULES WHERE MID <> '00'");
    addModule("02", "FUsers", "txtCust");
    addModule("03", "");
    const auto msg = [&](ModuleRow m, ModuleEdit mode, const QString &old = {}) {
        const auto r = checkModule(system(), m, mode, old);
        return r ? r->message + u'@' + r->field : QString();
    };
    EXPECT_EQ(msg({" ", "x"}, ModuleEdit::Add), "Please Specify the Module ID@TxtMID");
    EXPECT_EQ(msg({"02", "x"}, ModuleEdit::Add), "Module ID is Already Exists!@TxtMID");
    EXPECT_EQ(msg({"04", ""}, ModuleEdit::Add), "Please Specify the Module Name@TxtModu");
    EXPECT_EQ(msg({"04", "Module 03"}, ModuleEdit::Add), "Module Name is Already Exists!@TxtModu");
    // On an edit a name that another module bears is accepted, whereas adding refuses it. Changing
    // the id is still checked: module 02 cannot move to 03.
    EXPECT_EQ(msg({"02", "Module 03"}, ModuleEdit::Edit, "02"), "");
    EXPECT_EQ(msg({"03", "Moved"}, ModuleEdit::Edit, "02"), "Module ID is Already Exists!@TxtMID");

    // The form is the fourth value of a ModuleRow, after the control name, while addModule takes
    // the form first.
    replaceModule(system(), "02", {"04", "Renamed", "txtCust", "FUsers", ""});
    EXPECT_FALSE(readModule(system(), "02"));
    ASSERT_TRUE(readModule(system(), "04"));
    EXPECT_EQ(readModule(system(), "04")->form, "FUsers");
}

TEST_F(AdministrationTest, ModuleTreeRightDecides) {
    addUser(3, "clerk", "pw");
    addUser(4, "admin", "pw");
    addRole(5, "Tree");
    // The right hangs on module 13.08 and reaches user 4 through role 5. User 3 has no role and so
    // no right.
    grant(5, "13.08", "All");
    giveRole(4, 5);
    EXPECT_FALSE(mayChangeModuleTree(system(), 3));
    EXPECT_TRUE(mayChangeModuleTree(system(), 4));
}

// ---- Message catalogue ----

TEST_F(AdministrationTest, CatalogueTextSavedOnlyWhereItsLanguageHasARow) {
    system().exec("INSERT INTO Languages (LID, LNAME) VALUES ('FR', 'French')");
    system().exec("INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, HELPID, MSGTYPE, SYSMSG) "
                  "VALUES (901, 'EN', 'Saved', 'Saved it', '7', NULL, 'Y')");
    // Without a language the English row is read. A NULL MSGTYPE comes back as "Information", and
    // the "Y" in SYSMSG as true. French exists as a language but has no row for 901, so asking for
    // it gives nothing.
    const auto en = readCatalogueText(system(), 901);
    ASSERT_TRUE(en);
    EXPECT_EQ(en->msgType, "Information");
    EXPECT_EQ(en->languageName, "English");
    EXPECT_TRUE(en->systemMessage);
    EXPECT_FALSE(readCatalogueText(system(), 901, "French"));
    EXPECT_EQ(catalogueLanguages(system()), (QStringList{"English", "French"}));

    // The apostrophe in the new text has to survive the save unchanged.
    CatalogueEdit edit{"901", "English", "Saved", "It's saved", "8", "Critical"};
    EXPECT_FALSE(checkCatalogueEdit(edit));
    // The user id 4 and the date are stamped on the row as UID and LUPDATE.
    saveCatalogueText(system(), edit, 4, QDate(2026, 5, 1));
    const auto after = system().row("SELECT DISPLAY, MSGTYPE, UID, LUPDATE FROM QMES100 "
                                    "WHERE ID = 901");
    EXPECT_EQ(after->text("DISPLAY"), "It's saved");
    EXPECT_EQ(after->text("MSGTYPE"), "Critical");
    EXPECT_EQ(after->integer("UID"), 4);
    EXPECT_EQ(after->date("LUPDATE"), QDate(2026, 5, 1));

    edit.languageName = "French";
    // A save updates an existing row and does not add one for a missing language, so the count
    // below stays at 1.
    EXPECT_THROW(saveCatalogueText(system(), edit, 4, QDate(2026, 5, 1)), platform::UserError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QMES100 WHERE ID = 901"), 1);

    const auto refusal = [](const char *id, const char *display) {
        const auto r = checkCatalogueEdit({id, "English", "", display, "", ""});
        return r ? r->message : QString();
    };
    EXPECT_EQ(refusal(" ", "x"), "Please Specify Message ID");
    EXPECT_EQ(refusal("901", " "), "Please Specify Description");
}

} // namespace
