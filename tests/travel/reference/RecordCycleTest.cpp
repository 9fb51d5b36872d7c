/*
 * Drives the cycle of a record window: new, show stored, edit, save and delete. A small window
 * with real Qt boxes stands under a RecordCycle, which opens and closes the inputs, moves the
 * focus and reports through messages that the tests read back. Writes are passed in as functions,
 * so a test can count them or let them throw without touching a table. A save asks for the right
 * first, then runs the check, then the write.
 */
#include "core/ui/RecordCycle.h"

#include "ReferenceFixture.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarvik;
using core::RecordCycle;
using core::RecordRefusal;
using core::RecordRefused;
using platform::Answer;
using platform::UserError;

namespace {

// A window with a key, two boxes and a button, as a reference window has them.
struct CycleWindow : QWidget {
    // The boxes are children of the window, which deletes them. Their object names matter because
    // a refusal names the box that gets the focus.
    CycleWindow() {
        for (QLineEdit **box : {&txtKey, &txtName, &txtNote}) {
            *box = new QLineEdit(this);
        }
        txtKey->setObjectName(QStringLiteral("txtKey"));
        txtName->setObjectName(QStringLiteral("txtName"));
        txtNote->setObjectName(QStringLiteral("txtNote"));
        btnPick = new QPushButton(this);
        btnPick->setObjectName(QStringLiteral("btnPick"));
        txtKey->move(0, 0);
        txtName->move(0, 30);
        txtNote->move(0, 60);
        btnPick->move(0, 90);
    }
    void fill(const QString &key, const QString &name) {
        txtKey->setText(key);
        txtName->setText(name);
        txtNote->setText(QStringLiteral("note"));
    }
    QLineEdit *txtKey = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtNote = nullptr;
    QPushButton *btnPick = nullptr;
};

class RecordCycleTest : public test::ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        // Leaves when the base has skipped the test, since its own return does not end this
        // function.
        if (IsSkipped())
            return;
        window = std::make_unique<CycleWindow>();
        // The cycle works on raw pointers to the window and its key box, so the window has to be
        // built first.
        cycle = std::make_unique<core::RecordCycle>(window.get(), window->txtKey);
        window->show();
        QApplication::setActiveWindow(window.get());
        // A box reports focus only in the active window, so every focus test depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The cycle goes before the window it points to. This also runs after a skipped SetUp, when
    // both pointers are still null and reset does nothing.
    void TearDown() override {
        cycle.reset();
        window.reset();
        ReferenceTest::TearDown();
    }

    // The order of the list is the order of the refusals: the key comes before the name. A text of
    // blanks counts as blank.
    std::optional<core::RecordRefusal> check() const {
        return core::firstBlank(
            {{window->txtKey->text(), QStringLiteral("Key please"), QStringLiteral("txtKey")},
             {window->txtName->text(), QStringLiteral("Name please"), QStringLiteral("txtName")}});
    }
    // The check is passed as a function, so the boxes are read while the save runs. An empty right
    // leaves the save without a question of rights.
    bool save(const std::function<void()> &write, const QString &right = {}) {
        return cycle->save([this] { return check(); }, write, right);
    }

    std::unique_ptr<CycleWindow> window;
    std::unique_ptr<core::RecordCycle> cycle;
};

TEST_F(RecordCycleTest, NewRecordOpensStoredRecordShowsReadOnlyEditOpensAgain) {
    TARVIK_REQUIRE_DATABASE();
    // Filled beforehand so that there is something for the new record to clear.
    window->fill(QStringLiteral("A"), QStringLiteral("Alpha"));
    cycle->newRecord();
    EXPECT_TRUE(window->txtKey->text().isEmpty());
    EXPECT_TRUE(window->txtNote->text().isEmpty());
    EXPECT_TRUE(cycle->inputsOpen());
    EXPECT_FALSE(cycle->loaded());
    EXPECT_TRUE(window->txtKey->hasFocus());

    window->fill(QStringLiteral("A"), QStringLiteral("Alpha"));
    // Stands for a window that has just loaded a record: the inputs close and the focus goes to
    // the control passed in.
    cycle->showStored(window->btnPick);
    EXPECT_TRUE(cycle->loaded());
    EXPECT_FALSE(window->txtName->isEnabled());
    EXPECT_TRUE(window->btnPick->isEnabled()); // buttons stay usable
    EXPECT_TRUE(window->btnPick->hasFocus());

    int writes = 0;
    EXPECT_FALSE(save([&] { ++writes; })) << "a stored record is not saved until Edit";
    EXPECT_EQ(writes, 0);
    // The save of a closed record is ignored silently, without a refusal message.
    EXPECT_TRUE(messages.texts().isEmpty());

    cycle->edit(window->txtName);
    EXPECT_TRUE(window->txtName->isEnabled());
    EXPECT_FALSE(window->txtKey->isReadOnly()) << "the key may change unless the window fixes it";
    EXPECT_TRUE(window->txtName->hasFocus());
    EXPECT_TRUE(save([&] { ++writes; }));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Saved Successfully"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("Morvane"));
    // After a save the record counts as stored: it is closed again but keeps its contents, so a
    // second save would need another edit.
    EXPECT_TRUE(cycle->loaded());
    EXPECT_FALSE(cycle->inputsOpen());
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Alpha"));
}

TEST_F(RecordCycleTest, KeyFixedOnEditIsReadOnlyButEnabledUntilTheNextRecord) {
    TARVIK_REQUIRE_DATABASE();
    // With this setting the key locks on edit only. It becomes read-only and stays enabled, and
    // the next new record lifts the lock.
    cycle->setKeyFixedOnEdit(true);
    cycle->newRecord();
    EXPECT_FALSE(window->txtKey->isReadOnly()) << "a new record takes any key";
    window->fill(QStringLiteral("A"), QStringLiteral("Alpha"));
    cycle->showStored();
    cycle->edit(window->txtName);
    EXPECT_TRUE(window->txtKey->isEnabled());
    EXPECT_TRUE(window->txtKey->isReadOnly());
    cycle->newRecord();
    EXPECT_FALSE(window->txtKey->isReadOnly());
}

TEST_F(RecordCycleTest, ChecksRefuseInOrderWithTheFocusOnTheBoxAndWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *key;
        const char *name;
        const char *message;
        const char *focus;
    };
    // With both boxes blank only the key is reported, so a refusal stops at the first fault.
    const Case cases[] = {
        {"", "", "Key please", "txtKey"},
        {"  ", "Alpha", "Key please", "txtKey"},
        {"A", " ", "Name please", "txtName"},
    };
    for (const Case &c : cases) {
        // Starts the focus on a box that none of the cases names, so finding it elsewhere shows
        // that the refusal moved it.
        cycle->newRecord(window->txtNote);
        window->fill(QString::fromLatin1(c.key), QString::fromLatin1(c.name));
        messages.clear();
        int writes = 0;
        EXPECT_FALSE(save([&] { ++writes; }));
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_TRUE(cycle->inputsOpen()) << "a refused save keeps the inputs open";
        // The text typed so far must stay, blanks included, for the user to correct.
        EXPECT_EQ(window->txtName->text(), QString::fromLatin1(c.name));
    }
}

TEST_F(RecordCycleTest, RefusalsAndErrorsOfTheWriteKeepTheRecordOpen) {
    TARVIK_REQUIRE_DATABASE();
    cycle->newRecord();
    window->fill(QStringLiteral("A"), QStringLiteral("Alpha"));
    // Puts the focus away from the key, so the refusal thrown by the write has to bring it there.
    window->txtNote->setFocus();
    EXPECT_FALSE(save([] {
        throw core::RecordRefused(
            {QStringLiteral("ID is Already Exists!"), QStringLiteral("txtKey")});
    }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("ID is Already Exists!"));
    EXPECT_TRUE(window->txtKey->hasFocus());
    EXPECT_FALSE(cycle->loaded());

    // A plain error names no box. Its text is shown, and the record stays open and unsaved so that
    // the save can be tried again.
    EXPECT_FALSE(save([] { throw UserError(QStringLiteral("disk full")); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("disk full"));
    EXPECT_TRUE(cycle->inputsOpen());
    EXPECT_FALSE(cycle->loaded());
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Alpha"));
}

TEST_F(RecordCycleTest, RightsComeFirstForSaveAndDelete) {
    TARVIK_REQUIRE_DATABASE();
    // The user holds one right only, and neither of the two asked for below.
    asUserWith({QStringLiteral("01.15.03.01")});
    cycle->newRecord();
    window->fill(QString(), QString()); // the check would refuse: the right is asked first
    int writes = 0;
    EXPECT_FALSE(save([&] { ++writes; }, QStringLiteral("01.15.03.03")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Permission Denied!")});
    // Without a loaded record the delete would end before any question of rights, so the record is
    // marked as loaded first.
    cycle->setLoaded(true);
    EXPECT_FALSE(cycle->remove([&] { ++writes; }, QStringLiteral("01.15.03.04")));
    EXPECT_EQ(writes, 0);
}

TEST_F(RecordCycleTest, DeleteOnlyALoadedRecordAfterYes) {
    TARVIK_REQUIRE_DATABASE();
    int erased = 0;
    cycle->newRecord();
    window->fill(QStringLiteral("A"), QStringLiteral("Alpha"));
    // A new record that was never stored has nothing to delete, even with its boxes filled.
    EXPECT_FALSE(cycle->remove([&] { ++erased; }));
    EXPECT_TRUE(messages.texts().isEmpty()) << "nothing loaded: no question";

    cycle->showStored();
    // The answer is queued before the call because the question is asked inside it.
    messages.queue(Answer::No);
    EXPECT_FALSE(cycle->remove([&] { ++erased; }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Are you sure you want to Delete?"));
    EXPECT_EQ(window->txtKey->text(), QStringLiteral("A"));

    messages.queue(Answer::Yes);
    EXPECT_TRUE(cycle->remove([&] { ++erased; }));
    // The count of 1 covers all three attempts: neither the unloaded record nor the answer No ran
    // the delete.
    EXPECT_EQ(erased, 1);
    EXPECT_FALSE(cycle->loaded());
    // After a delete the window is empty again and holds no loaded record.
    EXPECT_TRUE(window->txtKey->text().isEmpty());
    EXPECT_TRUE(window->txtName->text().isEmpty());
}

} // namespace
