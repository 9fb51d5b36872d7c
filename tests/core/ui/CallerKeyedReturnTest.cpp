/*
 * Checks the engine that carries the row picked in a popup back to the form that opened it. A
 * ReturnTable holds lists of steps under a form name and a key; run looks up the list for a
 * ReturnContext and carries out its steps, which write controls and grid cells, move the focus,
 * close the popup or call members by name. The tests drive it with a sample caller form and look
 * at the form afterwards. They also cover what happens when a step fails and which names a table
 * reports that it reaches.
 */
#include "support/ui/PopupCallerForm.h"

#include "core/ui/CallerKeyedReturn.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik::core;
using tarvik::test::PopupCallerForm;

namespace {

// Provides a shown caller form, an empty table and a flag for the closing of the popup. Each test
// fills the table itself and runs it with a context made by context().
struct CallerFixture : ::testing::Test {
    PopupCallerForm form{
        QStringLiteral("FEngineCaller"),
        {QStringLiteral("txtName"), QStringLiteral("txtCode"), QStringLiteral("txtNext")}};
    ReturnTable table;
    bool closed = false;

    void SetUp() override {
        form.show();
        // Grid writes go to the current row, so the tests find them in row 1; column 2 is where
        // the leave event is later reported.
        form.GrdTrans->setCurrentCell(1, 2);
    }
    // The key selects the row of the table, while cells are the values of the picked popup row
    // that the steps copy from.
    ReturnContext context(const QString &key, QStringList cells) {
        ReturnContext c = makeReturnContext(QStringLiteral("FEngineCaller"), key, nullptr);
        c.cells = std::move(cells);
        // No real popup exists, so closing it just sets the flag. The callback holds this, so the
        // context must not outlive the fixture.
        c.closePopup = [this] { closed = true; };
        return c;
    }
    QString cell(int row, int col) const {
        auto *item = form.GrdTrans->item(row, col);
        // A QTableWidget cell that was never filled has no item; it reads as empty text here.
        return item ? item->text() : QString();
    }
};

// Reads a number from the start of the text and drops the rest: "-3x" gives "-3", and "LHR", with
// no number in front, gives "0". Leading zeros and a closing zero after the point disappear.
TEST(CallerKeyedReturnValue, ValueOfCellIsItsLeadingNumber) {
    const std::pair<const char *, const char *> cases[] = {
        {"0012", "12"}, {"", "0"}, {"LHR", "0"}, {"17.50", "17.5"}, {"-3x", "-3"}, {" 42 ", "42"}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(valueText(QString::fromLatin1(text)), QString::fromLatin1(value)) << text;
}

// src::key() is the last cell of the picked row and not the lookup key "Pick": here it is "99",
// and key(-1) is the cell before it, "x". cellFromLast counts columns the same way, so 0 is column
// 4 and -1 is column 3 of the grid.
TEST_F(CallerFixture, WritesControlsTagsAndGridCellsOfTheCurrentRow) {
    table.add(QStringLiteral("FEngineCaller"), {QStringLiteral("Pick")},
              {step::write(to::text(QStringLiteral("txtName")), src::cell(0)),
               step::write(to::tag(QStringLiteral("txtName")), src::key()),
               step::write(to::text(QStringLiteral("txtCode")), src::valueOf(src::cell(3))),
               step::write(to::cell(QStringLiteral("GrdTrans"), 0), src::cell(1)),
               step::write(to::cellFromLast(QStringLiteral("GrdTrans"), 0), src::key()),
               step::write(to::cellFromLast(QStringLiteral("GrdTrans"), -1), src::key(-1))});
    auto ctx = context(QStringLiteral("Pick"), {"Alpha", "A1", "", "00017", "x", "99"});
    EXPECT_EQ(table.run(ctx, FailurePolicy::StopAtFirstFailure), ReturnTable::Outcome::Done);
    EXPECT_EQ(form.box(QStringLiteral("txtName"))->text(), QStringLiteral("Alpha"));
    // The tag is kept as a dynamic property of the widget, apart from its text.
    EXPECT_EQ(form.box(QStringLiteral("txtName"))->property("Tag").toString(),
              QStringLiteral("99"));
    EXPECT_EQ(form.box(QStringLiteral("txtCode"))->text(), QStringLiteral("17"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("A1"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("99"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("x"));
}

// Both the form name and the key are compared with their case. A known form with an unlisted key
// gives NoRow, and an unknown form gives NoBlock. A second row added under the same key does not
// replace the first.
TEST_F(CallerFixture, KeysMatchExactlyAndTheFirstRowWins) {
    table.add(
        QStringLiteral("FEngineCaller"), {QStringLiteral("SelectCust")},
        {step::write(to::text(QStringLiteral("txtName")), src::literal(QStringLiteral("first")))});
    table.add(
        QStringLiteral("FEngineCaller"), {QStringLiteral("SelectCust")},
        {step::write(to::text(QStringLiteral("txtName")), src::literal(QStringLiteral("second")))});
    auto differentCase = context(QStringLiteral("selectcust"), {"a", "b"});
    EXPECT_EQ(table.run(differentCase, FailurePolicy::StopAtFirstFailure),
              ReturnTable::Outcome::NoRow);
    EXPECT_TRUE(form.box(QStringLiteral("txtName"))->text().isEmpty());
    auto otherForm = context(QStringLiteral("SelectCust"), {"a"});
    otherForm.formName = QStringLiteral("fenginecaller");
    EXPECT_EQ(table.run(otherForm, FailurePolicy::StopAtFirstFailure),
              ReturnTable::Outcome::NoBlock);
    auto exact = context(QStringLiteral("SelectCust"), {"a"});
    table.run(exact, FailurePolicy::StopAtFirstFailure);
    EXPECT_EQ(form.box(QStringLiteral("txtName"))->text(), QStringLiteral("first"));
}

// The closing steps belong to the form and not to a key. The unlisted key still appends one "+"
// although the outcome is NoRow, and the listed key appends another, which makes "++".
TEST_F(CallerFixture, ClosingStepsRunAfterTheRowAndForUnlistedKeys) {
    table.add(QStringLiteral("FEngineCaller"), {QStringLiteral("Known")},
              {step::write(to::text(QStringLiteral("txtName")), src::cell(0))});
    table.setClosing(QStringLiteral("FEngineCaller"),
                     {step::write(to::appendText(QStringLiteral("txtCode")),
                                  src::literal(QStringLiteral("+")))});
    auto unknown = context(QStringLiteral("Unknown"), {"n"});
    EXPECT_EQ(table.run(unknown, FailurePolicy::StopAtFirstFailure), ReturnTable::Outcome::NoRow);
    auto known = context(QStringLiteral("Known"), {"n"});
    EXPECT_EQ(table.run(known, FailurePolicy::StopAtFirstFailure), ReturnTable::Outcome::Done);
    EXPECT_EQ(form.box(QStringLiteral("txtName"))->text(), QStringLiteral("n"));
    EXPECT_EQ(form.box(QStringLiteral("txtCode"))->text(), QStringLiteral("++"));
}

TEST_F(CallerFixture, AFailingStepEndsTheRowButKeepsEarlierWrites) {
    // A hidden box cannot take the focus, which makes the third step fail on purpose.
    form.box(QStringLiteral("txtNext"))->hide();
    const std::vector<Step> steps{step::write(to::text(QStringLiteral("txtName")), src::cell(0)),
                                  step::close(), step::focus(QStringLiteral("txtNext")),
                                  step::write(to::text(QStringLiteral("txtCode")), src::cell(1))};
    table.add(QStringLiteral("FEngineCaller"), {QStringLiteral("K")}, steps);
    auto stop = context(QStringLiteral("K"), {"name", "code"});
    // Nothing is rolled back: the name is written and the popup is closed before the failure,
    // while the step after it no longer runs.
    EXPECT_EQ(table.run(stop, FailurePolicy::StopAtFirstFailure), ReturnTable::Outcome::Failed);
    EXPECT_EQ(form.box(QStringLiteral("txtName"))->text(), QStringLiteral("name"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form.box(QStringLiteral("txtCode"))->text().isEmpty());

    auto each = context(QStringLiteral("K"), {"name", "code"});
    // With this policy the failed focus is passed over and the last step still writes the code.
    table.run(each, FailurePolicy::IgnoreEachFailure);
    EXPECT_EQ(form.box(QStringLiteral("txtCode"))->text(), QStringLiteral("code"));
}

// DbError passes through run under both policies, so even IgnoreEachFailure does not swallow it,
// and the step behind the throwing one is not reached.
TEST_F(CallerFixture, ADatabaseErrorInAStepReachesTheCaller) {
    // Only a step that cannot be done ends the row quietly; a failing statement is the caller's.
    table.add(QStringLiteral("FEngineCaller"), {QStringLiteral("K")},
              {step::write(to::text(QStringLiteral("txtName")), src::cell(0)),
               step::custom([](ReturnContext &) {
                   throw tarvik::platform::DbError(QStringLiteral("no such table: QEL0011"),
                                                   QStringLiteral("SELECT 1 FROM QEL0011"));
               }),
               step::write(to::text(QStringLiteral("txtCode")), src::cell(1))});
    for (FailurePolicy policy :
         {FailurePolicy::StopAtFirstFailure, FailurePolicy::IgnoreEachFailure}) {
        auto ctx = context(QStringLiteral("K"), {"name", "code"});
        EXPECT_THROW(table.run(ctx, policy), tarvik::platform::DbError);
        EXPECT_EQ(form.box(QStringLiteral("txtName"))->text(), QStringLiteral("name"));
        EXPECT_TRUE(form.box(QStringLiteral("txtCode"))->text().isEmpty());
    }
}

// Collects the names from the steps without running them, so no form is needed. Literal values,
// popup cells and the key condition add no name.
TEST(ReturnRowNames, StepsRecordTheNamesTheyReachPerForm) {
    ReturnTable t;
    // to::keyBox() stands for the control named by the row's key, here txtKey. Both branches of
    // when() are counted, since either may run, and refire stands for the grid together with its
    // leave and enter handlers.
    t.addGuarded(QStringLiteral("FOne"), {QStringLiteral("txtKey")},
                 guard::controlTextIs(QStringLiteral("cmbKind"), QStringLiteral("A")),
                 {step::write(to::keyBox(), src::controlTextOf(QStringLiteral("txtFrom"))),
                  step::write(to::cellFromLast(QStringLiteral("Grd"), -1), src::cell(0)),
                  step::when(guard::keyIs(QStringLiteral("1")),
                             {step::run(QStringLiteral("fnShow"), {src::cell(1)})},
                             {step::focus(QStringLiteral("txtBox"))}),
                  step::refire(QStringLiteral("GrdTrans"))});
    // The 2 is the index of the element in a control array, and it is kept in the reported name.
    t.add(QStringLiteral("FTwo"), {},
          {step::write(to::text(QStringLiteral("lblX"), 2), src::key())});
    t.setClosing(QStringLiteral("FOne"),
                 {step::write(to::popupControl(QStringLiteral("txtGrpId")), src::key())});

    using K = ReachedName::Kind;
    // Runs from the guard through the row's steps to the closing step. The number given with a
    // member is how many arguments the step passes: one for fnShow, none for the cell handlers.
    const ReachedNames expected{
        {K::Control, QStringLiteral("cmbKind")},
        {K::Control, QStringLiteral("txtKey")},
        {K::Control, QStringLiteral("txtFrom")},
        {K::Grid, QStringLiteral("Grd")},
        ReachedName::member(QStringLiteral("fnShow"), 1),
        {K::Control, QStringLiteral("txtBox")},
        ReachedName::member(QStringLiteral("GrdTrans_LeaveCell"), 0),
        {K::Grid, QStringLiteral("GrdTrans")},
        ReachedName::member(QStringLiteral("GrdTrans_EnterCell"), 0),
        {K::PopupControl, QStringLiteral("txtGrpId")},
    };
    EXPECT_EQ(t.reachedNames(QStringLiteral("FOne")), expected);
    EXPECT_EQ(t.reachedNames(QStringLiteral("FTwo")),
              (ReachedNames{ReachedName::control(QStringLiteral("lblX"), 2)}));
    // The closing steps set for FOne do not list that form a second time.
    EXPECT_EQ(t.forms(), (QStringList{"FOne", "FTwo"}));
}

// The order of the steps shows in the recorded calls: the box is written first, so the key handler
// already sees "Rome". Key code 13 is Enter, and refire without a name works on GrdTrans.
TEST_F(CallerFixture, CallerHandlersAndMembersRunByName) {
    table.add(QStringLiteral("FEngineCaller"), {QStringLiteral("Grid")},
              {step::write(to::text(QStringLiteral("txtGrid")), src::cell(0)), step::refire(),
               step::enterIn(QStringLiteral("txtGrid")),
               step::run(QStringLiteral("DISPLAYReprsentative"), {src::valueOf(src::cell(3))})});
    auto ctx = context(QStringLiteral("Grid"), {"Rome", "", "", "0012"});
    EXPECT_EQ(table.run(ctx, FailurePolicy::StopAtFirstFailure), ReturnTable::Outcome::Done);
    EXPECT_EQ(form.calls,
              (QStringList{"Leave 1,2", "Enter 1,3", "KeyDown 13 0 Rome", "Display 12"}));
    // Arguments of different types can be mixed, here a text and a number, and the member's return
    // value comes back to the caller.
    EXPECT_EQ(invokeMember(&form, QStringLiteral("CommOnFromSupplier"), {QStringLiteral("7"), 3})
                  .toString(),
              QStringLiteral("7/3"));
    // Members are looked up by their name at run time, so a misspelt one shows up as ReturnFailed
    // when it is called and not when the code is built.
    EXPECT_THROW(invokeMember(&form, QStringLiteral("NoSuchMember")), ReturnFailed);
}

// The elements share one object name and differ in their "Index" property, which is what the
// step's number 1 is matched against.
TEST_F(CallerFixture, ControlArrayElementsAreFoundByIndex) {
    for (int i = 0; i < 3; ++i) {
        auto *e = new QLineEdit(&form);
        e->setObjectName(QStringLiteral("txtBookedBy"));
        e->setProperty("Index", i);
    }
    table.add(QStringLiteral("FEngineCaller"), {QStringLiteral("SelectBranch")},
              {step::write(to::text(QStringLiteral("txtBookedBy"), 1), src::key())});
    auto ctx = context(QStringLiteral("SelectBranch"), {"Head office", "", "7"});
    table.run(ctx, FailurePolicy::StopAtFirstFailure);
    QStringList texts;
    for (QLineEdit *e : form.findChildren<QLineEdit *>(QStringLiteral("txtBookedBy")))
        texts << QStringLiteral("%1=%2").arg(e->property("Index").toInt()).arg(e->text());
    // Sorting makes the comparison independent of the order in which findChildren returns the
    // boxes.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"0=", "1=7", "2="}));
}

// A sent key goes to whatever has the focus when it is delivered, so the focus step has to come
// before it.
TEST_F(CallerFixture, QueuedEnterReachesTheFocusedBoxAfterTheStep) {
    QLineEdit *next = form.box(QStringLiteral("txtNext"));
    int entered = 0;
    QObject::connect(next, &QLineEdit::returnPressed, [&] { ++entered; });
    form.activateWindow();
    // Without an active window the box would not get the keyboard focus that the key press depends
    // on.
    QApplication::setActiveWindow(&form);
    table.add(QStringLiteral("FEngineCaller"), {QStringLiteral("K")},
              {step::focus(QStringLiteral("txtNext")), step::send(QStringLiteral("{ENTER}"))});
    auto ctx = context(QStringLiteral("K"), {"x"});
    table.run(ctx, FailurePolicy::StopAtFirstFailure);
    EXPECT_EQ(entered, 0); // queued, not yet delivered
    // Waiting lets the event loop deliver the key. The loop ends as soon as it arrives and gives
    // up after 50 rounds of 20 ms, about one second.
    for (int i = 0; i < 50 && entered == 0; ++i)
        QTest::qWait(20);
    EXPECT_EQ(entered, 1);
}

} // namespace
