/*
 * Checks the rules for account groups directly, through checkAccountGroup and saveAccountGroup,
 * and again through the form built on them. The direct cases fill an AccountGroupEntry, check it,
 * save it and read the stored QEL0010 row back. A broken rule comes back from the check as a value
 * holding a message, the field to focus and a reset flag, while a save the database turns down
 * throws. The form case follows the same entry from the pick list to the Finish button, where the
 * reset flag decides whether the typed input survives.
 */
#include "accounts/masters/AccountGroups.h"
#include "accounts/masters/forms/FAccGroup.h"
#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "lookup/FSubList.h"
#include "platform/Messages.h"
#include "support/ui/CompanyFormFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class AccountGroupsTest : public test::CompanyFormTest {
protected:
    // The form is unloaded before the base fixture takes its part down, and so that the next test
    // starts with a fresh one: the registry is reached through instance() and outlives a single
    // test.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FAccGroup");
        CompanyFormTest::TearDown();
    }
    // A missing row is recorded as a failure but still yields an empty Row, so the caller's next
    // reads report wrong values instead of dereferencing an empty optional.
    platform::Row group(qint64 code) {
        auto r = company().row("SELECT * FROM QEL0010 WHERE ACGRPCODE = ?", {code});
        EXPECT_TRUE(r) << code;
        return r.value_or(platform::Row());
    }
    // The type is the zero-based index of the form's combo box, with -1 for nothing chosen. The
    // primary flag is left at its default, so tests that want a sub-group clear it themselves.
    AccountGroupEntry primary(const char *code, const char *title, int type) {
        AccountGroupEntry e;
        e.code = code;
        e.title = title;
        e.typeIndex = type;
        e.typeCaption = "Group Type";
        return e;
    }
    forms::FAccGroup *form() {
        return qobject_cast<forms::FAccGroup *>(core::FormRegistry::instance().form("FAccGroup"));
    }
};

TEST_F(AccountGroupsTest, ANewPrimaryGroupIsItsOwnPrimaryAndASubGroupTakesItsParentsClass) {
    TARVIK_REQUIRE_DATABASE();
    // The blanks around the code are there to be trimmed: the stored code is expected to be "INC".
    AccountGroupEntry income = primary(" INC ", "Other Income", 3);
    income.grossProfit = true;
    ASSERT_FALSE(checkAccountGroup(company(), income));
    const auto id = saveAccountGroup(company(), year, income);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, 100); // numbered after the delivered groups
    platform::Row g = group(*id);
    EXPECT_EQ(g.text("ACGRPUSRCODE"), "INC");
    EXPECT_EQ(g.integer("SUBACGRPCODE"), 0);
    // A group without a parent stores 0 as its parent and its own number as its primary.
    EXPECT_EQ(g.integer("PRIMEGRPCODE"), *id);
    EXPECT_EQ(g.integer("SUBLEDGERYN"), 1);
    // The stored type is the combo index plus one: index 3 becomes 4 here, and index 2 becomes 3
    // in the form test.
    EXPECT_EQ(g.integer("TYPEOFGRP"), 4);
    EXPECT_EQ(g.integer("GROSSPRFTYN"), 1);

    // No type is set and gross profit is switched off, yet the stored row must show 4 and 1, so
    // both values are taken from the parent and not from the entry.
    AccountGroupEntry sub;
    sub.code = "COMM";
    sub.title = "Commission";
    sub.primary = false;
    sub.parentId = *id;
    sub.grossProfit = false;
    ASSERT_FALSE(checkAccountGroup(company(), sub));
    const auto subId = saveAccountGroup(company(), year, sub);
    ASSERT_TRUE(subId);
    g = group(*subId);
    EXPECT_EQ(g.integer("SUBACGRPCODE"), *id);
    EXPECT_EQ(g.integer("PRIMEGRPCODE"), *id);
    EXPECT_EQ(g.integer("TYPEOFGRP"), 4);
    EXPECT_EQ(g.integer("GROSSPRFTYN"), 1);

    // Under a delivered sub-group, the primary at the top of the tree.
    sub.code = "AIRS";
    // The entry is not marked as shown, so this save adds another group. Its parent is 13 but its
    // primary must be 4: the primary is not simply the immediate parent's number.
    sub.parentId = 13;
    g = group(*saveAccountGroup(company(), year, sub));
    EXPECT_EQ(g.integer("PRIMEGRPCODE"), 4);
}

TEST_F(AccountGroupsTest, RefusalsComeInTheirOrder) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        AccountGroupEntry entry;
        const char *message;
        const char *focus;
        // True where the form is to be emptied after the message, false where the input stays for
        // a correction.
        bool reset;
    };
    AccountGroupEntry locked = primary("X", "X", 0);
    locked.editable = false;
    AccountGroupEntry noType = primary("X", "X", -1);
    AccountGroupEntry noParent = primary("X", "X", 0);
    noParent.primary = false;
    // A title alone does not count as a parent; without a parentId the entry is refused.
    noParent.parentTitle = "typed, not picked";
    // Code "21" already belongs to the delivered group Sundry Debtors.
    AccountGroupEntry duplicate = primary("21", "Debtors Again", 0);
    AccountGroupEntry primaryEdit = primary("1", "Assets", 0);
    primaryEdit.shown = true;
    primaryEdit.groupId = 1;
    // Each entry breaks one rule and is otherwise filled in, so the message shows which rule was
    // hit. A title of a single blank counts as empty. The messages are compared character by
    // character, trailing blanks included.
    const Case cases[] = {
        {locked, "Permission denied...", "txtAcGroup", true},
        {primary("", "X", 0), "Group Code Should Not Be Empty!", "txtAcGroupCode", false},
        {primary("X", " ", 0), "Group Name Should Not Be Empty!", "txtAcGroup", false},
        {noType, "Group TypeShould Not Be Empty!", "cmbPrimary", false},
        {noParent, "Sub Group  Should Not Be Empty!", "txtAcGroup", false},
        {duplicate, "Permission denied same code found. ", "txtAcGroupCode", false},
        {primaryEdit, "Permission denied, related sub group found. ", "txtAcGroup", true},
    };
    for (const Case &c : cases) {
        const auto refusal = checkAccountGroup(company(), c.entry);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.focus);
        EXPECT_EQ(refusal->reset, c.reset) << c.message;
    }
    // A shown group saved under its own unchanged code is not a duplicate.
    AccountGroupEntry own = primary("INC", "Other Income", 3);
    const qint64 id = *saveAccountGroup(company(), year, own);
    AccountGroupEntry sub = primary("SUB", "Sub", 0);
    sub.primary = false;
    sub.parentId = id;
    const qint64 subId = *saveAccountGroup(company(), year, sub);
    // Setting shown and groupId turns the entry into an edit of the stored row. Its code "SUB" is
    // now in the table, but on this very group, so the duplicate check has to leave that row out.
    sub.shown = true;
    sub.groupId = subId;
    sub.title = "Renamed";
    EXPECT_FALSE(checkAccountGroup(company(), sub));
    saveAccountGroup(company(), year, sub);
    EXPECT_EQ(group(subId).text("ACGRPNAME"), "Renamed");
    // The edit keeps the group's number and leaves one row under it.
    EXPECT_EQ(count("QEL0010", "ACGRPCODE = ?", {subId}), 1);
}

TEST_F(AccountGroupsTest, AnEditThatFailsKeepsTheStoredGroup) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 parent = *saveAccountGroup(company(), year, primary("INC", "Income", 3));
    AccountGroupEntry sub = primary("SUB", "Sub", 0);
    sub.primary = false;
    sub.parentId = parent;
    const qint64 subId = *saveAccountGroup(company(), year, sub);
    // Another user took the code meanwhile: the database refuses the replaced row.
    sub.shown = true;
    sub.groupId = subId;
    // "INC" is held by the parent. The check is left out on purpose, so that the refusal has to
    // come from the save.
    sub.code = "INC";
    sub.title = "Lost?";
    EXPECT_THROW(saveAccountGroup(company(), year, sub), platform::UserError);
    // Title and code must both be the old ones: a save that fails halfway may neither lose the
    // group nor leave a mixture of old and new values.
    EXPECT_EQ(group(subId).text("ACGRPNAME"), "Sub");
    EXPECT_EQ(group(subId).text("ACGRPUSRCODE"), "SUB");
}

TEST_F(AccountGroupsTest, TheFormShowsAPickedGroupAndRefusesToChangeASystemGroup) {
    TARVIK_REQUIRE_DATABASE();
    forms::FAccGroup *f = form();
    ASSERT_NE(f, nullptr);
    // The pick list's edit row calls the form with the chosen group's code.
    auto *list = qobject_cast<lookup::FSubList *>(core::GetFormByName("FSubList"));
    ASSERT_NE(list, nullptr);
    bool found = false;
    // The click below returns after the list has been dealt with, as the assertion on found relies
    // on. The picking is therefore queued first and runs once events are processed during the
    // click.
    QTimer::singleShot(0, list, [list, &found] {
        // Row 0 is passed over as the heading; the search ends at gridRows() if the title is not
        // there.
        int row = 1;
        while (row < list->gridRows() && list->textMatrix(row, 0) != "Sundry Debtors")
            ++row;
        found = row < list->gridRows();
        if (!found) {
            // Closing the list lets the click return, so a missing group fails the test instead of
            // hanging it.
            list->unload();
            return;
        }
        list->setCurrentLine(row);
        QTest::keyClick(list->GridSubList, Qt::Key_Return);
    });
    f->cmdH2Grd_Click();
    ASSERT_TRUE(found);
    EXPECT_TRUE(f->isShown());
    EXPECT_FALSE(f->isEditable());
    EXPECT_EQ(f->txtAcGroupCode->text(), "21");
    EXPECT_EQ(f->txtAcGroup->text(), "Sundry Debtors");
    EXPECT_FALSE(f->chkPrimary->isChecked());
    EXPECT_EQ(f->txtSubGroup->text(), "Current Assets");

    // Finish on a group that is not editable is the refusal with reset: the message appears, the
    // fields are emptied and the form no longer counts as showing a group.
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Permission denied...");
    EXPECT_FALSE(f->isShown());
    EXPECT_EQ(f->txtAcGroup->text(), "");
    EXPECT_EQ(f->txtFind->text(), "F");

    // A new primary group through the form; the form is empty again after it.
    f->txtAcGroupCode->setText("TRV");
    // The apostrophe would end a quoted SQL text, so reading it back intact shows that the title
    // survives the save.
    f->txtAcGroup->setText("Travel O'Neill");
    f->cmbPrimary->setCurrentIndex(2);
    f->OptYes->setChecked(true);
    f->BtnFinish_Click();
    const auto stored = company().row("SELECT * FROM QEL0010 WHERE ACGRPUSRCODE = 'TRV'");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text("ACGRPNAME"), "Travel O'Neill");
    EXPECT_EQ(stored->integer("TYPEOFGRP"), 3);
    EXPECT_EQ(stored->integer("GROSSPRFTYN"), 1);
    EXPECT_EQ(stored->integer("PRIMEGRPCODE"), stored->integer("ACGRPCODE"));
    EXPECT_EQ(f->txtAcGroupCode->text(), "");

    // The form was emptied by the save, so all fields are filled again and the repeated code is
    // the one thing wrong. This refusal has no reset, hence the title stays.
    f->txtAcGroupCode->setText("TRV");
    f->txtAcGroup->setText("Twice");
    f->cmbPrimary->setCurrentIndex(0);
    f->BtnFinish_Click();
    EXPECT_EQ(responder.lastText(), "Permission denied same code found. ");
    EXPECT_EQ(f->txtAcGroup->text(), "Twice"); // kept for a correction
}

} // namespace
