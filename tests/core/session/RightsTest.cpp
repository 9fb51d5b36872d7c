/*
 * Checks how privileges stored in the system database decide whether a user may open a module and
 * which controls of its form stay usable. The fixture gives user 5 the role 7 and ties several
 * module codes to one sample form; each test then grants words to the role and calls
 * CheckUserRights. The outcome is read in three places: the returned flag, the message box
 * recorded by the responder, and the enabled state of the form's controls.
 */
#include "support/IdentityFixture.h"

#include "core/session/Rights.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace tarvik;
using core::CheckUserRights;
using core::rt;

namespace {

// A form with one control of each kind that the rights check treats differently.
QWidget *makeRecordForm() {
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    // The layout makes each widget a child of the form as it is added, so the order of these calls
    // is the order of the letters in states(). A control inserted here shifts every expected
    // string below.
    auto add = [&](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    };
    add(new QLineEdit, "txtCode");
    add(new QLineEdit, "txtName");
    add(new QComboBox, "cmbStatus");
    add(new QCheckBox, "chkActive");
    add(new QPushButton, "BtnSave");
    add(new QLabel, "lblHead");
    add(new QTableWidget(2, 2), "GrdLines");
    add(new QLineEdit, "txtFolderSearch");
    auto *frame = static_cast<QGroupBox *>(add(new QGroupBox, "fraDetails"));
    auto *inner = new QVBoxLayout(frame);
    // This box sits one level deeper, to show that the check reaches controls inside a frame. The
    // frame itself stays enabled, so a "d" for txtNote is the box's own state and not one
    // inherited from its parent.
    auto *inFrame = new QLineEdit;
    inFrame->setObjectName(QStringLiteral("txtNote"));
    inner->addWidget(inFrame);
    // A control array: two elements under one name.
    add(new QLineEdit, "txtPhone");
    // Qt allows two objects with the same name, and states() reports both, one letter each.
    add(new QLineEdit, "txtPhone");
    return form;
}

const char *const formName = "FRecord";

// Shared setup for the rights tests: one user, one role, one form and the module rows that name
// it. No privilege is granted here, so a test that grants nothing would be refused.
class RightsTest : public test::IdentityTest {
protected:
    void SetUp() override {
        IdentityTest::SetUp();
        if (IsSkipped())
            return;
        core::FormRegistry::instance().registerForm(QString::fromLatin1(formName), makeRecordForm);
        addRole(7, QStringLiteral("Clerks"));
        giveRole(5, 7);
        rt().viUID = 5;
        addModule(QStringLiteral("99"), QString::fromLatin1(formName));
        // The third argument names the single control that an "Edit" privilege on this sub-module
        // gives back.
        addModule(QStringLiteral("99.01"), QString::fromLatin1(formName),
                  QStringLiteral("txtName"));
        addModule(QStringLiteral("99.02"), QString::fromLatin1(formName),
                  QStringLiteral("txtPhone"));
        // Without a control name the row stands for the whole form.
        addModule(QStringLiteral("99.03"), QString::fromLatin1(formName));
        // The fixture registers no form called FAlert, so this module leads to a form that cannot
        // be worked on.
        addModule(QStringLiteral("98"), QStringLiteral("FAlert"));
    }
    void TearDown() override {
        // The form outlives a single check, so it is unloaded here; otherwise controls disabled by
        // one test would still be disabled in the next.
        core::FormRegistry::instance().unloadForm(QString::fromLatin1(formName));
        IdentityTest::TearDown();
    }

    QWidget *form() { return core::GetFormByName(QString::fromLatin1(formName)); }
    // "E" enabled, "d" disabled, for the controls in the form's order.
    QString states() {
        QString out;
        for (QWidget *w : form()->findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                out += w->isEnabled() ? u'E' : u'd';
        return out;
    }
    // Controls: txtCode txtName cmbStatus chkActive BtnSave lblHead GrdLines txtFolderSearch
    //           fraDetails txtNote txtPhone txtPhone
    static QString allEnabled() { return QStringLiteral("EEEEEEEEEEEE"); }
    // Requires exactly one recorded message, so a test that expects a second refusal has to clear
    // the responder first.
    bool denied() {
        return responder->records().size() == 1 &&
               responder->lastText() == QStringLiteral("Permission Denied!") &&
               responder->lastTitle() == QStringLiteral("Tarvik") &&
               responder->records().back().icon == platform::Icon::Critical;
    }
};

// A privilege on "00" outranks the rest: even the word "No Edit" on it disables nothing, and
// "12.34.56" passes although the fixture adds no such module.
TEST_F(RightsTest, RootPrivilegePassesEverythingWithNothingDisabled) {
    grant(7, QStringLiteral("00"), QStringLiteral("No Edit"));
    EXPECT_TRUE(CheckUserRights(QStringLiteral("99")));
    EXPECT_TRUE(CheckUserRights(QStringLiteral("12.34.56")));
    EXPECT_TRUE(responder->records().empty());
    EXPECT_EQ(states(), allEnabled());
}

TEST_F(RightsTest, RootPrivilegeCountsOnlyThroughItsModuleRow) {
    grant(7, QStringLiteral("00"), QStringLiteral("All"));
    system().exec(QStringLiteral("DELETE FROM MODULES WHERE MID = '00'"));
    EXPECT_FALSE(CheckUserRights(QStringLiteral("99")));
    EXPECT_TRUE(denied());
}

// "No Add" and "No View" pass here just like "All"; the word "No Edit" is the one that has an
// effect on the controls.
TEST_F(RightsTest, WordsOtherThanNoEditAllowWithNothingDisabled) {
    for (const char *word : {"All", "Add", "No Add", "Edit", "View", "No View"}) {
        SCOPED_TRACE(word);
        // Removes the word of the previous round, so that each word is tested alone.
        system().exec(QStringLiteral("DELETE FROM PRIVILEGESS"));
        grant(7, QStringLiteral("99"), QString::fromLatin1(word));
        EXPECT_TRUE(CheckUserRights(QStringLiteral("99")));
        EXPECT_EQ(states(), allEnabled());
    }
    EXPECT_TRUE(responder->records().empty());
}

TEST_F(RightsTest, RefusedWithoutAPrivilegeOnTheModule) {
    grant(7, QStringLiteral("99.01"), QStringLiteral("All")); // a sub-module is not the module
    grant(7, QStringLiteral("97"), QStringLiteral("All"));    // no MODULES row
    EXPECT_FALSE(CheckUserRights(QStringLiteral("99")));
    EXPECT_TRUE(denied());
    responder->clear();
    EXPECT_FALSE(CheckUserRights(QStringLiteral("97")));
    EXPECT_TRUE(denied());
    // A user without any role.
    responder->clear();
    // User 42 has no role, so the "All" that role 7 holds on 99.01 does not help.
    rt().viUID = 42;
    EXPECT_FALSE(CheckUserRights(QStringLiteral("99.01")));
    EXPECT_TRUE(denied());
}

// "No Edit" still lets the user in; it disables the input controls and then lets "Edit" rows of
// sub-modules switch single controls on again.
TEST_F(RightsTest, NoEditDisablesInputsAndSubModuleEditEnablesOne) {
    grant(7, QStringLiteral("99"), QStringLiteral("No Edit"));
    grant(7, QStringLiteral("99.01"), QStringLiteral("Edit"));
    grant(7, QStringLiteral("99.02"), QStringLiteral("View")); // only "Edit" rows enable
    EXPECT_TRUE(CheckUserRights(QStringLiteral("99")));
    EXPECT_TRUE(responder->records().empty());
    // txtCode d, txtName E (Edit row), cmbStatus d, chkActive d, button/label/grid/search/frame
    // left alone, txtNote (inside the frame) d, both txtPhone d.
    EXPECT_EQ(states(), QStringLiteral("dEddEEEEEddd"));
}

// Both txtPhone boxes are disabled first. The name then finds the first of them, so the string
// ends in "Ed".
TEST_F(RightsTest, EditRowNamingAnArrayEnablesItsFirstElement) {
    grant(7, QStringLiteral("99"), QStringLiteral("No Edit"));
    grant(7, QStringLiteral("99.02"), QStringLiteral("Edit"));
    EXPECT_TRUE(CheckUserRights(QStringLiteral("99")));
    EXPECT_EQ(states(), QStringLiteral("ddddEEEEEdEd"));
}

// Module 99.03 names the form but no control, and its "Edit" undoes the whole disabling.
TEST_F(RightsTest, EditRowWithoutControlEnablesTheWholeFormAgain) {
    grant(7, QStringLiteral("99"), QStringLiteral("No Edit"));
    grant(7, QStringLiteral("99.03"), QStringLiteral("Edit"));
    EXPECT_TRUE(CheckUserRights(QStringLiteral("99")));
    EXPECT_EQ(states(), allEnabled());
}

TEST_F(RightsTest, NoEditOnAFormOutsideTheRegistryChangesNothing) {
    grant(7, QStringLiteral("98"), QStringLiteral("No Edit"));
    EXPECT_TRUE(CheckUserRights(QStringLiteral("98")));
    // The sample form must not have been loaded as a side effect of checking another module.
    EXPECT_EQ(core::FormRegistry::instance().loadedForm(QString::fromLatin1(formName)), nullptr);
}

TEST_F(RightsTest, EveryCallReadsTheTablesAgain) {
    grant(7, QStringLiteral("99"), QStringLiteral("All"));
    EXPECT_TRUE(CheckUserRights(QStringLiteral("99")));
    // Takes the role away between two calls. The second call is refused, so no answer may be
    // cached from the first.
    system().exec(QStringLiteral("DELETE FROM PERMISSIONSS WHERE UID = 5"));
    EXPECT_FALSE(CheckUserRights(QStringLiteral("99")));
}

} // namespace
