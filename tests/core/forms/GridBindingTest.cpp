// The grid controller on its widgets: typing and keys in the floating text box, the editor laid
// over the current cell, and a calendar return that runs the owner's forwarded cell handlers.
#include "core/forms/GridBinding.h"
#include "core/session/RunTimeState.h"
#include "core/ui/PopupReturns.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tarvik;
using core::GridEditor;

namespace {

// An owner with a date column (text box and calendar picker), an amount column and a flag
// column (check box), forwarding its cell handlers to the binding as owners do.
class GridOwnerForm : public QWidget {
    Q_OBJECT
public:
    GridOwnerForm() {
        setObjectName(QStringLiteral("FGridOwner"));
        resize(600, 300);
        GrdTrans = new QTableView(this);
        GrdTrans->setObjectName(QStringLiteral("GrdTrans"));
        txtGrid = new QLineEdit(this);
        txtGrid->setObjectName(QStringLiteral("txtGrid"));
        chkGrid = new QCheckBox(this);
        chkGrid->setObjectName(QStringLiteral("chkGrid"));
        BtnHDDATE = new QPushButton(QStringLiteral("..."), this);
        BtnHDDATE->setObjectName(QStringLiteral("BtnHDDATE"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(GrdTrans);

        Gx.TheFormatString = QStringLiteral("<From|>Amount|^Gross");
        Gx.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("H")});
        Gx.SetMoveCols({0, 1, 2, -1});
        Gx.TheSLNORow = -1;
        Gx.InitialRows = 4;
        Gx.column(0).picker = core::GridPicker::Calendar;
        Gx.column(1).commitEachKeystroke = false;
        Gx.column(1).formatOnLeave = core::formatNumber(2);
        Gx.column(1).keyFilter = core::GridKeyFilter::Numeric;
        Gx.column(2).checkTrue = QStringLiteral("Y");
        Gx.column(2).checkFalse = QString();
        Gx.WhenFinish = [this](GridEditor, int r, int c, bool &) {
            finished << QStringLiteral("%1.%2").arg(r).arg(c);
        };
        binding = new core::forms::GridBinding(Gx, this);
        binding->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, chkGrid);
        binding->SetPickerButton(BtnHDDATE);
        Gx.Clear();
    }

    Q_INVOKABLE void GrdTrans_LeaveCell() { binding->LeaveCell(); }
    Q_INVOKABLE void GrdTrans_EnterCell() { binding->EnterCell(); }

    core::STDGRID Gx;
    core::forms::GridBinding *binding = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *BtnHDDATE = nullptr;
    QStringList finished;
};

class GridBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetRunTimeState();
        form = std::make_unique<GridOwnerForm>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        core::monthViewReturnTable().clear();
        core::resetRunTimeState();
    }
    QModelIndex current() const { return form->GrdTrans->currentIndex(); }
    // The cell's rectangle in the form's coordinates.
    QRect cellOnForm(int row, int col) const {
        const QRect r = form->GrdTrans->visualRect(form->Gx.cells().index(row - 1, col));
        return QRect(form->GrdTrans->viewport()->mapTo(form.get(), r.topLeft()), r.size());
    }

    platform::ScriptedResponder messages;
    std::unique_ptr<GridOwnerForm> form;
};

TEST_F(GridBindingTest, TypedTextGoesToItsCellAndEnterMovesTheEditorOn) {
    form->Gx.StartEdit(1, 0);
    ASSERT_TRUE(form->txtGrid->isVisible());
    EXPECT_TRUE(cellOnForm(1, 0).contains(form->txtGrid->geometry().center()));
    EXPECT_TRUE(form->BtnHDDATE->isVisible()); // the date column's calendar button

    QTest::keyClicks(form->txtGrid, QStringLiteral("01/May/2026"));
    EXPECT_EQ(form->Gx.Grd(1, 0), QStringLiteral("01/May/2026")); // each keystroke
    QTest::keyClick(form->txtGrid, Qt::Key_Return);
    EXPECT_EQ(current(), form->Gx.cells().index(0, 1));
    EXPECT_TRUE(cellOnForm(1, 1).contains(form->txtGrid->geometry().center()));
    EXPECT_FALSE(form->BtnHDDATE->isVisible());
    EXPECT_TRUE(form->txtGrid->hasFocus());

    // The amount refuses letters, waits for the leave and is formatted then.
    QTest::keyClicks(form->txtGrid, QStringLiteral("12x.5"));
    EXPECT_EQ(form->txtGrid->text(), QStringLiteral("12.5"));
    EXPECT_EQ(form->Gx.Grd(1, 1), QString());
    QTest::keyClick(form->txtGrid, Qt::Key_Return);
    EXPECT_EQ(form->Gx.Grd(1, 1), QStringLiteral("12.50"));

    // The check box column: the grid keeps the focus, Space ticks, Enter goes to the next row.
    EXPECT_TRUE(form->chkGrid->isVisible());
    EXPECT_FALSE(form->txtGrid->isVisible());
    QTest::keyClick(form->GrdTrans, Qt::Key_Space);
    EXPECT_EQ(form->Gx.Grd(1, 2), QStringLiteral("Y"));
    QTest::keyClick(form->GrdTrans, Qt::Key_Return);
    EXPECT_EQ(current(), form->Gx.cells().index(1, 0));
    EXPECT_EQ(form->Gx.Grd(1, 2), QStringLiteral("Y"));
}

// Typing into a filled cell replaces its text, in the cell first entered and in the one Enter
// moves to.
TEST_F(GridBindingTest, TypingReplacesAFilledCell) {
    form->Gx.setGrd(1, 0, QStringLiteral("01/May/2026"));
    form->Gx.setGrd(1, 1, QStringLiteral("250.00"));
    form->Gx.StartEdit(1, 0);
    ASSERT_TRUE(form->txtGrid->hasFocus());
    QTest::keyClicks(form->txtGrid, QStringLiteral("02/Jun/2026"));
    EXPECT_EQ(form->Gx.Grd(1, 0), QStringLiteral("02/Jun/2026"));
    QTest::keyClick(form->txtGrid, Qt::Key_Return);
    QTest::keyClicks(form->txtGrid, QStringLiteral("75"));
    QTest::keyClick(form->txtGrid, Qt::Key_Return);
    EXPECT_EQ(form->Gx.Grd(1, 1), QStringLiteral("75.00"));
}

TEST_F(GridBindingTest, ACellChosenOnTheGridCommitsTheOpenEditorFirst) {
    form->Gx.StartEdit(1, 1);
    QTest::keyClicks(form->txtGrid, QStringLiteral("7"));
    form->GrdTrans->setCurrentIndex(form->Gx.cells().index(2, 0));
    EXPECT_EQ(form->Gx.Grd(1, 1), QStringLiteral("7.00"));
    EXPECT_EQ(form->Gx.Row(), 3);
    EXPECT_TRUE(cellOnForm(3, 0).contains(form->txtGrid->geometry().center()));
}

// Inside the editor the text box's own keys work: Ctrl+A and Shift+Home select, typing then
// replaces the selection; a mouse click on another cell commits the editor and moves there.
TEST_F(GridBindingTest, EditorKeysSelectAndAClickOnAnotherCellCommits) {
    form->Gx.setGrd(1, 1, QStringLiteral("250.00"));
    form->Gx.StartEdit(1, 1);
    ASSERT_TRUE(form->txtGrid->hasFocus());
    QTest::keyClick(form->txtGrid, Qt::Key_End);
    QTest::keyClick(form->txtGrid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->txtGrid->selectedText(), QStringLiteral("250.00"));
    QTest::keyClicks(form->txtGrid, QStringLiteral("9"));
    EXPECT_EQ(form->txtGrid->text(), QStringLiteral("9"));
    QTest::keyClicks(form->txtGrid, QStringLiteral("75"));
    QTest::keyClick(form->txtGrid, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(form->txtGrid->selectedText(), QStringLiteral("975"));
    QTest::keyClicks(form->txtGrid, QStringLiteral("12"));
    EXPECT_EQ(form->txtGrid->text(), QStringLiteral("12"));

    const QRect other = form->GrdTrans->visualRect(form->Gx.cells().index(2, 1));
    QTest::mouseClick(form->GrdTrans->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(form->Gx.Grd(1, 1), QStringLiteral("12.00"));
    EXPECT_EQ(form->Gx.Row(), 3);
    EXPECT_EQ(form->Gx.Col(), 1);
    EXPECT_TRUE(cellOnForm(3, 1).contains(form->txtGrid->geometry().center()));
}

// As a spreadsheet: a click on a filled cell and typing replace its text; F2, a double-click in
// the editor or a click in it edit at the caret; Esc takes back the cell and closes the editor,
// and typing on the grid then opens it again with the text replaced.
TEST_F(GridBindingTest, AClickedCellIsEditedAsASpreadsheetCell) {
    form->Gx.setGrd(1, 1, QStringLiteral("200.00"));
    form->Gx.setGrd(2, 1, QStringLiteral("250.00"));
    const auto click = [&](int row, int col) {
        const QRect r = form->GrdTrans->visualRect(form->Gx.cells().index(row - 1, col));
        QTest::mouseClick(form->GrdTrans->viewport(), Qt::LeftButton, {}, r.center());
    };
    click(1, 1);
    ASSERT_TRUE(form->txtGrid->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("230"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->Gx.Grd(1, 1), QStringLiteral("230.00"));

    click(2, 1);
    QTest::keyClick(form->txtGrid, Qt::Key_F2);
    QTest::keyClicks(form->txtGrid, QStringLiteral("9"));
    EXPECT_EQ(form->txtGrid->text(), QStringLiteral("250.009"));
    QTest::keyClick(form->txtGrid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->txtGrid->selectedText(), QStringLiteral("250.009"));
    QTest::mouseDClick(form->txtGrid, Qt::LeftButton, {}, QPoint(2, form->txtGrid->height() / 2));
    EXPECT_FALSE(form->txtGrid->hasSelectedText());
    QTest::keyClick(form->txtGrid, Qt::Key_Escape);
    EXPECT_EQ(form->Gx.Grd(2, 1), QStringLiteral("250.00"));
    EXPECT_FALSE(form->txtGrid->isVisible());
    EXPECT_EQ(current(), form->Gx.cells().index(1, 1));
    EXPECT_TRUE(form->GrdTrans->hasFocus());
    QTest::keyClicks(form->GrdTrans, QStringLiteral("7"));
    ASSERT_TRUE(form->txtGrid->isVisible());
    EXPECT_EQ(form->txtGrid->text(), QStringLiteral("7"));
    QTest::keyClick(form->txtGrid, Qt::Key_Return);
    EXPECT_EQ(form->Gx.Grd(2, 1), QStringLiteral("7.00"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(GridBindingTest, CalendarReturnWritesTheEditorAndRunsTheForwardedHandlers) {
    core::sameNamedDateRows(core::monthViewReturnTable(), {QStringLiteral("FGridOwner")},
                            {QStringLiteral("txtGrid")},
                            {core::step::refire(QStringLiteral("GrdTrans"))});
    form->Gx.StartEdit(2, 0);
    form->finished.clear();

    core::returnPickedDate(QStringLiteral("FGridOwner"), QStringLiteral("txtGrid"),
                           QStringLiteral("05/Apr/2026"), nullptr);

    EXPECT_EQ(form->Gx.Grd(2, 0), QStringLiteral("05/Apr/2026"));
    EXPECT_EQ(form->Gx.Row(), 2);
    EXPECT_EQ(form->Gx.Col(), 1);
    EXPECT_TRUE(form->txtGrid->isVisible());
    EXPECT_TRUE(cellOnForm(2, 1).contains(form->txtGrid->geometry().center()));
    // The owner's handlers and the grid's own move each finish the date cell: owners bear it.
    ASSERT_FALSE(form->finished.isEmpty());
    EXPECT_EQ(form->finished.first(), QStringLiteral("2.0"));
}

TEST_F(GridBindingTest, ScrollingHidesTheEditorWithoutLosingWhatWasTyped) {
    form->Gx.AddOptional(60);
    form->Gx.StartEdit(1, 1);
    QTest::keyClicks(form->txtGrid, QStringLiteral("3"));
    form->GrdTrans->verticalScrollBar()->setValue(form->GrdTrans->verticalScrollBar()->maximum());
    EXPECT_FALSE(form->txtGrid->isVisible());
    EXPECT_EQ(form->Gx.Grd(1, 1), QStringLiteral("3"));
}

TEST_F(GridBindingTest, ResizeColumnsSharesTheGridWidth) {
    form->GrdTrans->resize(424, 200); // 6,360 twips
    core::forms::ResizeColumns(form->GrdTrans, 360, {15, 35, 50});
    EXPECT_EQ(form->GrdTrans->columnWidth(0), 60);  // 900 twips
    EXPECT_EQ(form->GrdTrans->columnWidth(1), 140); // 2,100
    EXPECT_EQ(form->GrdTrans->columnWidth(2), 200); // 3,000
}

} // namespace

#include "GridBindingTest.moc"
