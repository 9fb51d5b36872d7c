/*
 * Works the airline class form as a user would, by typing into the grid editors and pressing its
 * buttons, and reads FLIGHTCLASS back to see what was stored. Read() loads an airline: one with
 * classes opens in View mode and needs Edit, one without opens in New mode and can be typed into
 * at once. Save and a confirmed Delete clear the form again. Scripted messages stand in for the
 * user's answers and have to be queued before the click that asks.
 */
#include "travel/reference/forms/FAirClass.h"
#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"
#include "travel/reference/FlightClasses.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace tarvik;
using platform::Answer;
using platform::Icon;
using travel::reference::forms::FAirClass;

namespace {

class FAirClassTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        app::registerSubsystems();
        // The reset clears what an earlier test left behind, so the two connections must be
        // assigned after it.
        core::resetRunTimeState();
        core::rt().voConSystem = system();
        core::rt().voConData = company();
        company().exec(QStringLiteral("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME, "
                                      "AIRCOUNTRY) VALUES (1, 'LH', 'Lufthansa', 'Germany')"));
        company().exec(QStringLiteral("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME, "
                                      "AIRCOUNTRY) VALUES (2, 'BA', 'British Airways', 'UK')"));
        // British Airways starts with three classes and Lufthansa with none, which gives the tests
        // both starting modes.
        addClasses("BA", 3);
        form = std::make_unique<FAirClass>();
        form->show();
        QApplication::setActiveWindow(form.get());
        // Simulated keys depend on focus, which needs an active window; the assertion stops the
        // test here instead of letting it fail later on missing input.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        // The form goes before the state and the database it works with. After a skipped SetUp the
        // pointer is null and reset() does nothing.
        form.reset();
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }

    // The class letters count up from A, so a count of 3 gives A, B and C with the names Class 0
    // to Class 2.
    void addClasses(const char *airId, int count) {
        for (int i = 0; i < count; ++i)
            company().exec(QStringLiteral("INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) "
                                          "VALUES (?, ?, ?)"),
                           {QString::fromLatin1(airId), QString(QChar(u'A' + i)),
                            QStringLiteral("Class %1").arg(i)});
    }
    // Gives "type=name" texts in the order readFlightClasses returns them, which need not be the
    // order of entry.
    QStringList stored(const char *airId) {
        QStringList out;
        for (const auto &r :
             travel::reference::readFlightClasses(company(), QString::fromLatin1(airId)))
            out << r.classType + u'=' + r.name;
        return out;
    }
    // Return is what leaves the cell and sets off its checks; without it the text just sits in the
    // editor.
    void typeInto(QWidget *w, const QString &text) {
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }

    // Members are destroyed in reverse order, so the responder outlives the form that may still
    // call it.
    platform::ScriptedResponder messages;
    std::unique_ptr<FAirClass> form;
};

TEST_F(FAirClassTest, ClassesAreTypedUpperCasedCheckedAndSaved) {
    TARVIK_REQUIRE_DATABASE();
    form->Read(QStringLiteral("LH")); // no classes yet: editable at once
    EXPECT_EQ(form->mode(), QStringLiteral("New"));
    form->Gx.StartEdit(1, 1);
    ASSERT_TRUE(form->TT->isVisible());
    typeInto(form->TT, QStringLiteral("y"));
    // The typed y is stored as Y, and Return opens the name editor in the same row.
    EXPECT_EQ(form->Gx.Grd(1, 1), QStringLiteral("Y"));
    ASSERT_TRUE(form->CC->isVisible());
    typeInto(form->CC, QStringLiteral("Economy"));
    // Return in the name goes on to the class column of the next row.
    EXPECT_EQ(form->Gx.Row(), 2);
    EXPECT_EQ(form->Gx.Grd(1, 0), QStringLiteral("1")); // numbered when the name was left

    // The same class again: told at once, the cursor stays, and Save refuses it.
    typeInto(form->TT, QStringLiteral("y"));
    ASSERT_EQ(messages.records().size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Class already exists"));
    EXPECT_EQ(messages.records().back().icon, Icon::Critical);
    // The cursor staying in row 2, column 1 lets the user correct the class where it was typed.
    EXPECT_EQ(form->Gx.Row(), 2);
    EXPECT_EQ(form->Gx.Col(), 1);
    EXPECT_TRUE(form->TT->isVisible());
    // Save checks the grid again by itself, with its own message, because the earlier warning does
    // not remove the duplicate.
    form->BtnSave->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Duplicate Value Detected"));
    EXPECT_TRUE(stored("LH").isEmpty());

    // Mended, with a name typed but never left: Save takes it, says so and clears the form.
    QTest::keyClicks(form->TT, QStringLiteral("c"));
    // Two Backspaces empty the box whether the c was added to the y or replaced it.
    QTest::keyClick(form->TT, Qt::Key_Backspace);
    QTest::keyClick(form->TT, Qt::Key_Backspace);
    typeInto(form->TT, QStringLiteral("c"));
    // No Return follows, so the name exists in the open editor alone and Save has to fetch it from
    // there.
    QTest::keyClicks(form->CC, QStringLiteral("Business"));
    messages.clear();
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Data Saved Succesfully")});
    // The classes come back sorted by letter, although Y was entered first.
    EXPECT_EQ(stored("LH"), (QStringList{"C=Business", "Y=Economy"}));
    EXPECT_TRUE(form->txtAir->text().isEmpty());
    EXPECT_TRUE(form->airId().isEmpty());
    EXPECT_EQ(form->Gx.iCount(), 0);
    EXPECT_EQ(form->mode(), QStringLiteral("New"));
}

TEST_F(FAirClassTest, RowsWithoutAClassAreNotSavedAndAClassNeedsItsName) {
    TARVIK_REQUIRE_DATABASE();
    form->Read(QStringLiteral("LH"));
    // Row 1 has a name and no class, row 2 a class and no name. The first is passed over, the
    // second stops the save.
    form->Gx.setGrd(1, 2, QStringLiteral("A name alone"));
    form->Gx.setGrd(2, 1, QStringLiteral("J"));
    form->BtnSave->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Please specify class name"));
    EXPECT_EQ(form->Gx.Row(), 2); // the cursor is put into that row's name
    EXPECT_EQ(form->Gx.Col(), 2);
    EXPECT_TRUE(stored("LH").isEmpty());

    form->Gx.setGrd(2, 2, QStringLiteral("Business"));
    form->BtnSave->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Data Saved Succesfully"));
    // After the name is added, J is the single class stored; the row with a name alone left
    // nothing behind.
    EXPECT_EQ(stored("LH"), QStringList{QStringLiteral("J=Business")});
}

TEST_F(FAirClassTest, ALoadedAirlineWithClassesOpensNoEditorUntilEdit) {
    TARVIK_REQUIRE_DATABASE();
    form->Read(QStringLiteral("BA"));
    EXPECT_EQ(form->mode(), QStringLiteral("View"));
    // The heading row makes up the count: 1 + 3 + 6 = 10.
    EXPECT_EQ(form->Gx.Rows(), 10); // three classes, six empty rows below
    EXPECT_EQ(form->Gx.Grd(3, 0), QStringLiteral("3"));
    form->Gx.StartEdit(1, 1);
    // In View mode StartEdit opens nothing, so loaded classes cannot be changed by accident.
    EXPECT_FALSE(form->TT->isVisible());

    form->BtnEdit->click();
    form->Gx.StartEdit(1, 1);
    EXPECT_TRUE(form->TT->isVisible());
    // The editor starts with the text of the cell, here the first class A.
    EXPECT_EQ(form->TT->text(), QStringLiteral("A"));
}

TEST_F(FAirClassTest, TheGridGrowsForManyClassesAndNeverShrinks) {
    TARVIK_REQUIRE_DATABASE();
    addClasses("LH", 12);
    form->Read(QStringLiteral("LH"));
    // Twelve classes and the heading row need 13 rows.
    EXPECT_EQ(form->Gx.Rows(), 13);
    form->Read(QStringLiteral("BA"));
    EXPECT_EQ(form->Gx.Rows(), 13);
    // The grid keeps its size for the three classes of BA, so row 4, filled by LH a moment ago,
    // has to be emptied.
    EXPECT_EQ(form->Gx.Grd(4, 1), QString());
}

TEST_F(FAirClassTest, TheAirlineIsPickedFromTheList) {
    TARVIK_REQUIRE_DATABASE();
    // The click below blocks while the modal list is open, so the call that closes it has to be
    // scheduled first; it then runs in the list's event loop.
    QTimer::singleShot(0, [] {
        if (auto *list = qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget()))
            list->BtnFinish_Click(); // the first line: British Airways
    });
    form->cmdAir->click();
    EXPECT_EQ(form->txtAir->text(), QStringLiteral("British Airways"));
    EXPECT_EQ(form->airId(), QStringLiteral("BA"));
    // The pick loads the airline too: its second class is B and the mode is View.
    EXPECT_EQ(form->Gx.Grd(2, 1), QStringLiteral("B"));
    EXPECT_EQ(form->mode(), QStringLiteral("View"));
}

TEST_F(FAirClassTest, DeleteNeedsAnAirlineAndAsksFirst) {
    TARVIK_REQUIRE_DATABASE();
    // Classes without an airline have a null AIRID. Delete with nothing selected must not take
    // them for its target, so they are counted before and after.
    const auto general =
        company().scalar(QStringLiteral("SELECT COUNT(*) FROM FLIGHTCLASS WHERE AIRID IS NULL"));
    form->BtnDelete->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please Select Airways")});
    EXPECT_EQ(
        company().scalar(QStringLiteral("SELECT COUNT(*) FROM FLIGHTCLASS WHERE AIRID IS NULL")),
        general);

    form->Read(QStringLiteral("BA"));
    messages.clear();
    messages.queue(Answer::No);
    form->BtnDelete->click();
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("Confirm Delete ?"));
    // After No the three classes are still there; the second click, answered Yes, removes them.
    EXPECT_EQ(stored("BA").size(), 3);
    messages.queue(Answer::Yes);
    form->BtnDelete->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Data Deleted Succesfully"));
    EXPECT_TRUE(stored("BA").isEmpty());
    EXPECT_TRUE(form->airId().isEmpty());
}

TEST_F(FAirClassTest, CancelClearsALoadedAirlineThenAsksToExit) {
    TARVIK_REQUIRE_DATABASE();
    form->Read(QStringLiteral("BA"));
    form->BtnCancel->click();
    // The first Cancel gives up the loaded airline without a question. Only with an empty form
    // does the next one ask about leaving.
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(form->airId().isEmpty());
    messages.queue(Answer::No);
    form->BtnCancel->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Do you wish to exit ?"));
    // No keeps the window open, and the same button asks again on the next click.
    EXPECT_TRUE(form->isVisible());
    messages.queue(Answer::Yes);
    form->BtnCancel->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FAirClassTest, TheMainWindowEntryFindsTheForm) {
    TARVIK_REQUIRE_DATABASE();
    // The registry finds forms by this text, so renaming the form or its registration alone would
    // break the lookup.
    EXPECT_TRUE(core::FormRegistry::instance().isRegistered(QStringLiteral("FAirClass")));
}

} // namespace
