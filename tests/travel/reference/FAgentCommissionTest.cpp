/*
 * Drives the staff commission form through its widgets and compares what it shows with COMM100 and
 * COMM200. Picking an agent loads their stored scheme or starts a new one; Save, Edit, Delete and
 * the grid editors then work on it. Messages are answered by a scripted responder, so answers are
 * queued before the click that asks. Schemes that must exist beforehand are stored by
 * storeScheme(), which bypasses the form.
 */
#include "travel/reference/forms/FAgentCommission.h"
#include "ReferenceFormFixture.h"
#include "lookup/FInvSubList.h"
#include "support/Rows.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::Answer;
using travel::reference::forms::FAgentCommission;

namespace {

class FAgentCommissionTest : public test::ReferenceFormTest<FAgentCommission> {
protected:
    // The scheme number starts at 41, which the tests count on, and users 3 and 4 are the agents
    // they pick.
    void beforeForm() override {
        company().exec("UPDATE QEL0001 SET ACOMMNO = 41");
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (5, 'P5', 'Air')");
        test::rows::addParty(company(), 7, "C7", "Acme Travel", 0, 2);
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (3, 'anna', 'x'), "
                      "(4, 'bob', 'x')");
    }
    // The agent as the pick gives it, then the load.
    void pickAgent(const QString &name, qint64 uid) {
        form->txtUser->setText(name);
        // The user's id travels in the Tag property of the name box, so it must be set before
        // SelectDetails runs.
        form->txtUser->setProperty("Tag", QString::number(uid));
        form->SelectDetails();
    }
    void storeScheme(const QString &agent, qint64 uid) {
        // The rule has product code 5 and customer code 0, which lets a test see both a filled and
        // an empty name after loading. Storing it uses up number 41.
        CommissionSchemeEntry e{
            agent, uid, "2", "MONTHLY", {{1, "Air", "", "01/Apr/2026", "30/Apr/2026", "3", 0, 5}}};
        saveCommissionScheme(company(), core::YearContext::fromRunTime(), e, std::nullopt, 1,
                             QDate(2026, 4, 2));
    }
    void pickFirstLine() {
        // The list is modal and blocks the click that opens it. The zero timer fires inside the
        // list's own event loop, so this method has to be called before that click.
        QTimer::singleShot(0, [] {
            if (auto *list = qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget()))
                list->BtnFinish_Click();
        });
    }
    qint64 count(const char *table) { return test::rows::count(company(), table); }
};

TEST_F(FAgentCommissionTest, SaveNeedsAnAgentThenDrawsTheNumberAndKeepsItOnEdit) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_EQ(form->windowTitle(), "Staff Commission Setup");
    EXPECT_EQ(form->cmbPayment->currentText(), "DAILY");
    // With no agent picked, Save stops at the message and writes no scheme.
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{"Please Specify the Agent"});
    EXPECT_EQ(messages.lastTitle(), "Morvane");
    EXPECT_EQ(count("COMM100"), 0);

    messages.clear();
    pickAgent("anna", 3);
    form->txtCommission->setText("2.5");
    form->Gx.setGrd(1, 2, "01/Apr/2026"); // one date only: not stored
    form->Gx.setGrd(2, 2, "01/May/2026");
    form->Gx.setGrd(2, 3, "31/May/2026");
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{"Saved Successfully"});
    EXPECT_EQ(form->acid(), 41);
    // After the save the agent is locked, so the stored scheme cannot be moved to someone else by
    // typing.
    EXPECT_FALSE(form->txtUser->isEnabled());
    // The first grid row is dropped for its missing date, and the second is stored under its own
    // row number 2.
    EXPECT_EQ(platform::toInteger(company().scalar("SELECT SLNO FROM COMM200")), 2);

    // Edit followed by Save rewrites the scheme: the number stays 41 and no second row appears.
    form->BtnEdit->click();
    form->txtCommission->setText("3");
    form->BtnSave->click();
    EXPECT_EQ(form->acid(), 41);
    EXPECT_EQ(count("COMM100"), 1);
    EXPECT_EQ(company().scalar("SELECT Commission FROM COMM100").toDouble(), 3.0);
}

TEST_F(FAgentCommissionTest, PickingAnAgentLoadsOrStartsTheirScheme) {
    TARVIK_REQUIRE_DATABASE();
    storeScheme("anna", 3);
    pickAgent("anna", 3);
    EXPECT_TRUE(form->isSchemeSaved());
    EXPECT_FALSE(form->txtUser->isEnabled());
    EXPECT_EQ(form->txtCommission->text(), "2.00");
    EXPECT_EQ(form->cmbPayment->currentText(), "MONTHLY");
    // Grid columns run: 0 product, 1 customer, 2 and 3 the dates, 4 percent, 5 customer code, 6
    // product code.
    EXPECT_EQ(form->Gx.Grd(1, 0), "Air");
    EXPECT_EQ(form->Gx.Grd(1, 1), ""); // code 0: no customer name
    EXPECT_EQ(form->Gx.Grd(1, 2), "01/Apr/2026");
    EXPECT_EQ(form->Gx.Grd(1, 4), "3.00");
    EXPECT_EQ(form->Gx.Grd(1, 5), "0");
    EXPECT_EQ(form->Gx.Grd(1, 6), "5");
    // One stored rule does not shrink the grid; it keeps its 13 rows for further entry.
    EXPECT_EQ(form->Gx.Rows(), 13);

    // Another agent without a scheme: a new scheme for them, with an empty grid.
    pickAgent("bob", 4);
    // Nothing of anna's scheme may remain here: a leftover saved state would make the next Save
    // overwrite hers.
    EXPECT_FALSE(form->isSchemeSaved());
    EXPECT_TRUE(form->txtUser->isEnabled());
    EXPECT_EQ(form->txtUser->text(), "bob");
    EXPECT_EQ(form->txtCommission->text(), "");
    EXPECT_EQ(form->Gx.Grd(1, 0), "");
    EXPECT_TRUE(form->resetsOnCancel());
    form->BtnSave->click();
    // Number 41 belongs to the stored scheme of anna, so this save draws 42.
    EXPECT_EQ(form->acid(), 42);
}

TEST_F(FAgentCommissionTest, DeleteAsksThenRemovesTheSchemeAndItsRules) {
    TARVIK_REQUIRE_DATABASE();
    storeScheme("anna", 3);
    form->BtnDelete->click(); // no scheme shown: nothing
    EXPECT_TRUE(messages.texts().isEmpty());
    pickAgent("anna", 3);
    // The first answer is No, to show that the scheme survives a declined question before Yes
    // removes it.
    messages.queue(Answer::No);
    form->BtnDelete->click();
    EXPECT_EQ(messages.lastText(), "Are you sure you want to Delete?");
    EXPECT_EQ(messages.lastTitle(), "Morvane");
    EXPECT_EQ(count("COMM100"), 1);
    messages.queue(Answer::Yes);
    form->BtnDelete->click();
    EXPECT_EQ(count("COMM100"), 0);
    // The rules must go with their scheme, or they would stay behind without an owner.
    EXPECT_EQ(count("COMM200"), 0);
    EXPECT_EQ(form->txtUser->text(), "");
    EXPECT_EQ(form->Gx.Grd(1, 0), "");
}

TEST_F(FAgentCommissionTest, SaveAndDeleteNeedTheirRight) {
    TARVIK_REQUIRE_DATABASE();
    storeScheme("anna", 3);
    // The rights are taken away after the scheme is stored, so what is tested is changing an
    // existing one.
    asUserWith({});
    pickAgent("anna", 3);
    // Yes is queued so that the surviving scheme cannot be explained by a declined question.
    messages.queue(Answer::Yes);
    form->BtnDelete->click();
    EXPECT_EQ(count("COMM100"), 1);
    form->BtnEdit->click();
    form->BtnSave->click();
    EXPECT_EQ(count("COMM100"), 1);
    // UID still has the 1 that storeScheme() passed, so the refused Save did not rewrite the row.
    EXPECT_EQ(platform::toInteger(company().scalar("SELECT UID FROM COMM100")), 1);
}

TEST_F(FAgentCommissionTest, TheGridEditorsKeepTheRulesOfTheirColumns) {
    TARVIK_REQUIRE_DATABASE();
    pickAgent("anna", 3);
    // Emptying the customer resets its hidden code to "0".
    form->Gx.setGrd(1, 1, "Acme Travel");
    // Name and code are set as a pair, the way a customer pick would leave them.
    form->Gx.setGrd(1, 5, "7");
    form->Gx.StartEdit(1, 1);
    ASSERT_TRUE(form->txtGrid->isVisible());
    EXPECT_TRUE(form->cmdCutomer->isVisible());
    // The text box serves several columns, and the pick button beside it depends on the column:
    // the customer's here, not the product's.
    EXPECT_FALSE(form->cmdProduct->isVisible());
    form->txtGrid->clear();
    // Leaving the cell is what carries the editor's text into the grid, so nothing is compared
    // before this call.
    form->GrdTrans_LeaveCell();
    EXPECT_EQ(form->Gx.Grd(1, 1), "");
    EXPECT_EQ(form->Gx.Grd(1, 5), "0");
    // A blanked product keeps its name; the percent is written "0.00".
    form->Gx.setGrd(2, 0, "Air");
    form->Gx.StartEdit(2, 0);
    form->txtGrid->clear();
    form->GrdTrans_LeaveCell();
    // Unlike the customer, an emptied product is discarded and the old name stays.
    EXPECT_EQ(form->Gx.Grd(2, 0), "Air");
    form->Gx.StartEdit(2, 4);
    form->txtGrid->setText("7.5");
    form->GrdTrans_LeaveCell();
    EXPECT_EQ(form->Gx.Grd(2, 4), "7.50");
    // The date columns show the calendar button; Right never reaches the code columns.
    form->Gx.StartEdit(2, 3);
    EXPECT_TRUE(form->BtnHDDATE->isVisible());
    form->Gx.StartEdit(2, 4);
    // The cursor goes to the end of the text first, since there Right would leave the cell instead
    // of moving within it. Column 4 is the last one before the codes in 5 and 6.
    form->txtGrid->end(false);
    QTest::keyClick(form->txtGrid, Qt::Key_Right);
    EXPECT_EQ(form->Gx.Col(), 4);
    // Delete keeps the row count.
    messages.queue(Answer::Yes);
    form->Gx.StartEdit(2, 1);
    QTest::keyClick(form->txtGrid, Qt::Key_Delete);
    EXPECT_EQ(messages.lastText(), "Do you want to Delete the Current Row");
    EXPECT_EQ(form->Gx.Rows(), 13);
    // Row 2 held "Air"; the delete empties it, while the grid stays at 13 rows.
    EXPECT_EQ(form->Gx.Grd(2, 0), "");
}

TEST_F(FAgentCommissionTest, AProductPickFillsTheRuleAndMovesToTheCustomer) {
    TARVIK_REQUIRE_DATABASE();
    pickAgent("anna", 3);
    form->Gx.StartEdit(1, 0);
    ASSERT_TRUE(form->cmdProduct->isVisible());
    pickFirstLine();
    form->cmdProduct->click();
    EXPECT_EQ(form->Gx.Grd(1, 0), "Air");
    // The pick fills the code as well as the name, since the code is what links the rule to the
    // product, and then moves on to column 1.
    EXPECT_EQ(form->Gx.Grd(1, 6), "5");
    EXPECT_EQ(form->Gx.Col(), 1);
}

TEST_F(FAgentCommissionTest, TheAgentPickWritesTheNameAndIdAndLoads) {
    TARVIK_REQUIRE_DATABASE();
    storeScheme("anna", 3);
    pickFirstLine(); // the first user by name: anna
    form->cmdRep->click();
    EXPECT_EQ(form->txtUser->text(), "anna");
    EXPECT_EQ(form->txtUser->property("Tag").toString(), "3");
    // The pick itself triggers the load, with no further call from the test.
    EXPECT_TRUE(form->isSchemeSaved());
}

} // namespace
