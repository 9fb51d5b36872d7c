// The editable-grid controller driven by key sequences, without widgets: each case starts from a
// small grid like the booking classes' (No | Class | Name) and checks the cells, the current cell
// and the hooks raised.
#include "core/grid/STDGRID.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

using namespace tarvik;
using core::GridEditor;
using core::STDGRID;
using platform::Answer;

namespace {

// The letters are the codes that SetObjToArray takes, so a hook in the log reads like the column
// set-up. A column without a code is logged as "-".
QString kindLetter(GridEditor e) {
    switch (e) {
    case GridEditor::Text:
        return QStringLiteral("T");
    case GridEditor::Combo:
        return QStringLiteral("L");
    case GridEditor::Check:
        return QStringLiteral("H");
    case GridEditor::Button:
        return QStringLiteral("B");
    default:
        return QStringLiteral("-");
    }
}

// A grid with its hooks noted as "BS:T1.1" (BeforeStart of the text box on row 1, column 1),
// "WS", "WE", "BF", "WF", "WA" and "PK" (a picker pressed).
struct Harness {
    STDGRID g;
    QStringList log;
    bool freezeStart = false;
    QString freezeFinishOn; // BeforeFinish freezes on this value

    // Column 0 has no editor, column 1 is a text box and column 2 a combo box; Enter travels over
    // columns 1 and 2. InitialRows counts the heading row, so the 4 rows are the heading and data
    // rows 1 to 3.
    Harness() {
        g.TheFormatString = QStringLiteral("<No|<Class|<Name");
        g.SetObjToArray({QString(), QStringLiteral("T"), QStringLiteral("L")});
        // The combo box takes free text such as "Economy"; with comboIsList set, a text outside
        // its items would be emptied on leaving.
        g.column(2).comboIsList = false;
        g.SetMoveCols({1, 2, -1});
        // TheIDRow holds a column number: a row counts as filled when its cell in column 1 is.
        g.TheIDRow = 1;
        g.InitialRows = 4;
        // The hooks keep copies of this lambda and of the this pointer, so a Harness must not be
        // copied or moved once built.
        auto note = [this](const char *what, GridEditor o, int r, int c) {
            log << QStringLiteral("%1:%2%3.%4")
                       .arg(QLatin1String(what), kindLetter(o))
                       .arg(r)
                       .arg(c);
        };
        // The hook is noted before the freeze is set, so a frozen cell still logs its BS but no WS
        // after it.
        g.BeforeStart = [this, note](GridEditor o, int r, int c, bool &f) {
            note("BS", o, r, c);
            f = freezeStart;
        };
        g.WhenStart = [note](GridEditor o, int r, int c) { note("WS", o, r, c); };
        g.WhenEditing = [note](GridEditor o, int r, int c) { note("WE", o, r, c); };
        g.BeforeFinish = [this, note](GridEditor o, int r, int c, QVariant &v, bool &f) {
            note("BF", o, r, c);
            // v is the grid's own value, so the change reaches the cell. The freeze test below
            // sees the upper-case text, which is why typing "dup" is caught by "DUP".
            if (c == 1)
                v = v.toString().toUpper();
            if (!freezeFinishOn.isEmpty() && v.toString() == freezeFinishOn)
                f = true;
        };
        g.WhenFinish = [note](GridEditor o, int r, int c, bool &) { note("WF", o, r, c); };
        g.WhenAction = [note](GridEditor o, int r, int c) { note("WA", o, r, c); };
        g.WhenPick = [this](core::GridPicker, int r, int c, bool &handled) {
            log << QStringLiteral("PK:%1.%2").arg(r).arg(c);
            handled = true;
        };
        g.Clear();
    }

    // The focus is on the editor while a text box or combo box shows, else on the grid.
    bool editorHasFocus() const {
        const auto &e = g.editor();
        return e.visible && (e.kind == GridEditor::Text || e.kind == GridEditor::Combo);
    }

    // Sends a key where the focus would send it: to the grid when no text or combo box is open,
    // else to the editor. When editorKey() returns false the controller has left the key to the
    // text box, so the caret move the box would make is imitated and reported back through
    // editorCaret().
    void press(int key, const QString &text = {}) {
        if (!editorHasFocus()) {
            g.gridKey(key, Qt::NoModifier, text);
            return;
        }
        if (g.editorKey(key))
            return;
        // What the text box does itself with an arrow it is left.
        const auto &e = g.editor();
        // With a selection an arrow only drops it and lands on its left or right edge; without one
        // the caret moves by one. With "abc" all selected, Left gives position 0 and Right gives
        // 3.
        const int at = e.selLength > 0
                           ? (key == Qt::Key_Left ? e.selStart : e.selStart + e.selLength)
                           : e.caret;
        if (key == Qt::Key_Left)
            g.editorCaret(std::max(at - (e.selLength > 0 ? 0 : 1), 0), 0, 0);
        else if (key == Qt::Key_Right)
            g.editorCaret(std::min(at + (e.selLength > 0 ? 0 : 1), int(e.text.size())), 0, 0);
    }

    // Typing replaces the selection, as in a text box.
    void type(const QString &typed) {
        const auto &e = g.editor();
        QString t = e.text;
        if (e.kind == GridEditor::Combo) // the controller keeps no caret for a combo box
            t += typed;
        else if (e.selLength > 0)
            t.replace(e.selStart, e.selLength, typed);
        else
            t.insert(e.caret, typed);
        // The new text is reported before the caret, because the position belongs to that text; it
        // is the end of the whole text, wherever the typing went in.
        const int caret = int(t.size());
        if (e.kind == GridEditor::Combo)
            g.comboTextChanged(t);
        else
            g.editorTextChanged(t);
        g.editorCaret(caret, 0, 0);
    }

    // Plays a script of tokens parted by spaces, so typed text can't hold a space itself. "T:y"
    // types into the open editor, "C:2.1" makes row 2, column 1 current, and "Key:q" presses one
    // character, which must follow the colon. An unknown token fails the test instead of being
    // passed over.
    void run(const QString &sequence) {
        for (const QString &token : sequence.split(u' ', Qt::SkipEmptyParts)) {
            const QString arg = token.section(u':', 1);
            const QString name = token.section(u':', 0, 0);
            if (name == u"T")
                type(arg);
            else if (name == u"C")
                g.gridCellChanged(arg.section(u'.', 0, 0).toInt(), arg.section(u'.', 1).toInt());
            else if (name == u"Enter")
                press(Qt::Key_Return);
            else if (name == u"Esc")
                press(Qt::Key_Escape);
            else if (name == u"Left")
                press(Qt::Key_Left);
            else if (name == u"Right")
                press(Qt::Key_Right);
            else if (name == u"Up")
                press(Qt::Key_Up);
            else if (name == u"Down")
                press(Qt::Key_Down);
            else if (name == u"Del")
                press(Qt::Key_Delete);
            else if (name == u"Space")
                press(Qt::Key_Space, QStringLiteral(" "));
            else if (name == u"Key")
                press(arg.at(0).unicode(), arg);
            else if (name == u"Btn")
                g.buttonClicked();
            else if (name == u"Chk")
                g.checkClicked(!g.editor().checked);
            else if (name == u"Scroll")
                g.gridScrolled();
            else if (name == u"Pick")
                g.pickerClicked();
            else
                ADD_FAILURE() << "unknown token " << token.toStdString();
        }
    }
};

// One script with its start cell and its expected end. The last three members have defaults, so a
// case may stop after editorOpen, but it then still claims that no message box was shown.
struct KeyCase {
    const char *name;
    // A plain function pointer, so a lambda used here can't capture anything; all it needs must
    // come through the Harness.
    void (*setup)(Harness &); // before the cursor is put on the start cell
    int startRow, startCol;
    const char *keys;
    int row, col;      // the current cell afterwards
    const char *cells; // "r.c=text;..." checked after the keys
    const char *hooks; // the hooks raised by the keys ("" none); nullptr: not checked
    bool editorOpen;
    int rows = 0;             // Rows() afterwards; 0: not checked
    const char *message = ""; // the one message box shown ("": none)
    Answer answer = Answer::Ok;
};

// Fills rows 1 to 3 with 1/A, 2/B and 3/C. Deleting row 2 must then leave A and C, numbered 1 and
// 2.
void classes(Harness &h) {
    for (int r = 1; r <= 3; ++r) {
        h.g.setGrd(r, 0, QString::number(r));
        h.g.setGrd(r, 1, QString(QChar(u'A' + r - 1)));
    }
}

// In the first case typing y raises WE. Enter raises BF, which makes it "Y", then another WE and
// WF for the cell being left, and at last BS and WS for the combo box it moves to.
const KeyCase keyCases[] = {
    {"EnterGoesClassThenName", nullptr, 1, 1, "T:y Enter", 1, 2, "1.1=Y",
     "WE:T1.1 BF:T1.1 WE:T1.1 WF:T1.1 BS:L1.2 WS:L1.2", true},
    {"EnterFromNameGoesToNextClass", nullptr, 1, 1, "T:y Enter T:Economy Enter", 2, 1,
     "1.1=Y;1.2=Economy", nullptr, true},
    {"EnterOnLastRowsLastMoveColumnAppends", nullptr, 3, 2, "Enter", 4, 1, "", nullptr, true, 5},
    {"WithoutForceNewRowEnterStaysOnTheRow", [](Harness &h) { h.g.ForceNewRow = false; }, 3, 2,
     "Enter", 3, 1, "", nullptr, true, 4},
    {"EnterOutsideTheMoveListStays", nullptr, 1, 0, "Enter", 1, 0, "", "WF:-1.0 BS:-1.0 WS:-1.0",
     false},
    {"ColumnWithoutCodeOpensNothingButStarts", nullptr, 1, 1, "C:1.0", 1, 0, "",
     "BF:T1.1 WF:T1.1 BS:-1.0 WS:-1.0", false},
    {"FrozenCellOpensNoEditorAndDeleteStillEmptiesIt",
     [](Harness &h) {
         // The freeze is set before StartEdit, so the start cell opens no editor. Del therefore
         // goes to the grid, which empties the cell even so.
         h.g.setGrd(1, 1, QStringLiteral("Q"));
         h.freezeStart = true;
     },
     1, 1, "Del", 1, 1, "1.1=", "", false},
    {"BeforeFinishUpperCasesAndItsFreezeKeepsTheCursor",
     [](Harness &h) { h.freezeFinishOn = QStringLiteral("DUP"); }, 1, 1, "T:dup Enter", 1, 1,
     "1.1=DUP", "WE:T1.1 BF:T1.1 WE:T1.1 WF:T1.1 BS:T1.1 WS:T1.1", true},
    {"LeftWithWholeTextSelectedOnlyMovesTheCaret",
     [](Harness &h) {
         // Column 2 becomes a text box because only a text box reports a caret. The cell opens
         // with "abc" selected, so the first Left drops the selection and stays in the cell.
         h.g.SetObjToArray({QString(), QStringLiteral("T"), QStringLiteral("T")});
         h.g.setGrd(1, 2, QStringLiteral("abc"));
     },
     1, 2, "Left", 1, 2, "", "", true},
    {"SecondLeftMovesToThePreviousMoveColumn",
     [](Harness &h) {
         // After the first Left the caret stands at 0 with nothing selected, so the second one has
         // no room in the text and goes to column 1.
         h.g.SetObjToArray({QString(), QStringLiteral("T"), QStringLiteral("T")});
         h.g.setGrd(1, 2, QStringLiteral("abc"));
     },
     1, 2, "Left Left", 1, 1, "1.2=abc", nullptr, true},
    {"RightAtTheEndMovesOn", nullptr, 1, 1, "T:j Right", 1, 2, "1.1=J", nullptr, true},
    {"UpOnRowOneDoesNothing", nullptr, 1, 1, "Up", 1, 1, "", "", true},
    {"DownOnTheLastRowAddsNoRow", nullptr, 3, 1, "Down", 3, 1, "", "", true, 4},
    {"DownMovesOneRowInTheSameColumn", nullptr, 1, 1, "T:a Down", 2, 1, "1.1=A", nullptr, true},
    {"DeleteOnReadOnlyColumnAsksAndRemovesAndRenumbers", classes, 2, 0, "Del", 2, 0,
     "1.0=1;1.1=A;2.0=2;2.1=C", nullptr, false, 3, "Do You Wish To Delete?"},
    {"CancelledDeleteKeepsTheRow", classes, 2, 0, "Del", 2, 0, "2.1=B;3.1=C", nullptr, false, 4,
     "Do You Wish To Delete?", Answer::Cancel},
    {"DeleteOnTheOnlyDataRowEmptiesIt",
     [](Harness &h) {
         // Two rows are the heading and one data row. That row is emptied rather than removed, so
         // Rows() stays 2.
         h.g.cells().setRows(2);
         h.g.setGrd(1, 0, QStringLiteral("1"));
         h.g.setGrd(1, 1, QStringLiteral("A"));
     },
     1, 0, "Del", 1, 0, "1.0=;1.1=", nullptr, false, 2, "Do You Wish To Delete?"},
    {"EscPutsTheCellBackAndClosesTheEditor",
     [](Harness &h) { h.g.setGrd(1, 1, QStringLiteral("F")); }, 1, 1, "T:zz Esc", 1, 1, "1.1=F",
     nullptr, false},
    {"TypingAfterEscReplacesTheCell", [](Harness &h) { h.g.setGrd(1, 1, QStringLiteral("F")); }, 1,
     1, "T:zz Esc Key:q Enter", 1, 2, "1.1=Q", nullptr, true},
    {"CheckBoxTextsByDefault",
     [](Harness &h) {
         // The stored text must match exactly to count as ticked: "Yes" is written back as it was,
         // while "yes" is taken as not ticked and becomes "No". With column 1 alone in the move
         // list, each Enter goes one row down.
         h.g.SetObjToArray({QString(), QStringLiteral("H")});
         h.g.SetMoveCols({1, -1});
         h.g.setGrd(1, 1, QStringLiteral("Yes"));
         h.g.setGrd(2, 1, QStringLiteral("yes"));
     },
     1, 1, "Enter Enter", 3, 1, "1.1=Yes;2.1=No", nullptr, true},
    {"CheckBoxSpaceTogglesOnTheGrid",
     [](Harness &h) {
         // With an empty text for "not ticked", the empty cell starts unticked and one Space
         // writes "Y". A check box doesn't take the focus in press(), so the key arrives through
         // gridKey().
         h.g.SetObjToArray({QString(), QStringLiteral("H")});
         h.g.column(1).checkTrue = QStringLiteral("Y");
         h.g.column(1).checkFalse = QString();
     },
     1, 1, "Space", 1, 1, "1.1=Y", "WE:H1.1", true},
    {"ListComboLeavesEmptyForATextNotInItsList",
     [](Harness &h) {
         // Leaving row 1 empties "VISA", which is not among the items, while "CARD" in row 2
         // stays. The script needs C:2.2 in between because Enter from column 2 goes to column 1
         // of the next row.
         h.g.column(2).comboIsList = true;
         h.g.column(2).items = {QStringLiteral("OD"), QStringLiteral("CARD")};
         h.g.setGrd(1, 2, QStringLiteral("VISA"));
         h.g.setGrd(2, 2, QStringLiteral("CARD"));
     },
     1, 2, "Enter C:2.2 Enter", 3, 1, "1.2=;2.2=CARD", nullptr, true},
    {"TypingOnTheGridOpensTheTextBox", [](Harness &h) { h.g.setGrd(1, 1, QStringLiteral("Q")); }, 1,
     1, "Scroll Key:m", 1, 1, "1.1=m", nullptr, true},
    {"ButtonEditorActsThenMovesOn",
     [](Harness &h) {
         // The press asks BS again before it acts, then finishes the cell with BF and WF and moves
         // on to the combo box in column 2.
         h.g.SetObjToArray({QString(), QStringLiteral("B"), QStringLiteral("L")});
     },
     1, 1, "Btn", 1, 2, "", "BS:B1.1 WA:B1.1 BF:B1.1 WF:B1.1 BS:L1.2 WS:L1.2", true},
    {"FrozenButtonIsIgnored",
     [](Harness &h) {
         // The log ends after BS: a freeze stops the press before WA, and the cursor stays where
         // it was.
         h.g.SetObjToArray({QString(), QStringLiteral("B"), QStringLiteral("L")});
         h.freezeStart = true;
     },
     1, 1, "Btn", 1, 1, "", "BS:B1.1", false},
    {"KeepRowCountDeleteAsksWhenTheTestCellIsFilled",
     [](Harness &h) {
         // The test cell of row 2 holds B, so the question comes up. After Yes, C moves up into
         // row 2 and row 3 is left empty, which keeps Rows() at 4; the cursor goes to column 1.
         classes(h);
         h.g.Delete = STDGRID::DeletePolicy::KeepRowCount;
         h.g.DeleteTestColumn = 1;
         h.g.DeleteMovesTo = 1;
     },
     2, 0, "Del", 2, 1, "1.1=A;2.1=C;3.1=", nullptr, false, 4,
     "Do you want to Delete the Current Row", Answer::Yes},
    {"KeepRowCountDeleteOnAnEmptyRowOnlyMoves",
     [](Harness &h) {
         // The test cell of row 2 is empty, so nothing is asked or removed; the cursor just goes
         // to column 1, where the editor opens.
         h.g.Delete = STDGRID::DeletePolicy::KeepRowCount;
         h.g.DeleteTestColumn = 1;
         h.g.DeleteMovesTo = 1;
     },
     2, 0, "Del", 2, 1, "", nullptr, true, 4},
    {"AdjacentArrowsGoColumnByColumn",
     [](Harness &h) { h.g.ArrowRule = STDGRID::Arrows::Adjacent; }, 1, 1, "Right Right Left", 1, 1,
     "", nullptr, true},
    {"CommitOnLeaveWithFormatAndNumericFilter",
     [](Harness &h) {
         // Without a commit at each keystroke the text goes into the cell on leaving, which is
         // when formatNumber(2) turns 12.5 into 12.50. The log has a single WE here.
         h.g.column(1).commitEachKeystroke = false;
         h.g.column(1).formatOnLeave = core::formatNumber(2);
         h.g.column(1).keyFilter = core::GridKeyFilter::Numeric;
     },
     1, 1, "T:12.5 Enter", 1, 2, "1.1=12.50", "WE:T1.1 BF:T1.1 WF:T1.1 BS:L1.2 WS:L1.2", true},
    // More decimals than the cell shows stay as typed, for the save to refuse by name.
    {"CommitOnLeaveKeepsDecimalsTheFormatWouldHide",
     [](Harness &h) {
         h.g.column(1).commitEachKeystroke = false;
         h.g.column(1).formatOnLeave = core::formatNumber(2);
         h.g.column(1).keyFilter = core::GridKeyFilter::Numeric;
     },
     1, 1, "T:12.005 Enter", 1, 2, "1.1=12.005", "WE:T1.1 BF:T1.1 WF:T1.1 BS:L1.2 WS:L1.2", true},
    {"EnterPressesThePickerOfAnEmptyCell",
     [](Harness &h) {
         // The first Enter finds the cell empty, presses the picker and stays. Once "k" is typed
         // the cell is filled, so the second Enter finishes it and moves on.
         h.g.column(1).picker = core::GridPicker::Lookup;
         h.g.column(1).enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
     },
     1, 1, "Enter T:k Enter", 1, 2, "1.1=K",
     "PK:1.1 WE:T1.1 BF:T1.1 WE:T1.1 WF:T1.1 BS:L1.2 WS:L1.2", true},
};

class STDGRIDKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(STDGRIDKeys, KeySequenceGivesCellsCursorAndHooks) {
    const KeyCase &c = GetParam();
    SCOPED_TRACE(c.name);
    platform::ScriptedResponder messages;
    // The answer applies to every box the keys bring up, so one script can't say Yes to one
    // question and Cancel to the next.
    messages.setDefault(c.answer);
    Harness h;
    // The set-up must come before StartEdit, which already opens the start cell by the column
    // kinds, freezes and texts it finds.
    if (c.setup)
        c.setup(h);
    h.g.StartEdit(c.startRow, c.startCol);
    // StartEdit raises hooks of its own; clearing the log leaves only those the keys raise.
    h.log.clear();

    h.run(QString::fromLatin1(c.keys));

    EXPECT_EQ(h.g.Row(), c.row);
    EXPECT_EQ(h.g.Col(), c.col);
    // "1.2=;2.2=CARD" claims that row 1, column 2 is empty and row 2, column 2 holds CARD. An
    // empty list checks no cell at all.
    for (const QString &cell : QString::fromLatin1(c.cells).split(u';', Qt::SkipEmptyParts)) {
        const QString at = cell.section(u'=', 0, 0);
        EXPECT_EQ(h.g.Grd(at.section(u'.', 0, 0).toInt(), at.section(u'.', 1).toInt()),
                  cell.section(u'=', 1))
            << "cell " << at.toStdString();
    }
    if (c.hooks) {
        EXPECT_EQ(h.log.join(u' '), QString::fromLatin1(c.hooks));
    }
    EXPECT_EQ(h.g.editor().visible, c.editorOpen);
    if (c.rows) {
        EXPECT_EQ(h.g.Rows(), c.rows);
    }
    // A box too many adds a "|" and its text, so the comparison also limits the number of boxes to
    // one.
    EXPECT_EQ(messages.texts().join(u'|'), QString::fromLatin1(c.message));
}

// The cases get numbers as test names, so the name in a failure comes from the SCOPED_TRACE above.
INSTANTIATE_TEST_SUITE_P(Cases, STDGRIDKeys, ::testing::ValuesIn(keyCases));

// A filled cell opens with its text selected, so typing replaces it; Esc in the edited cell puts
// the text back and closes the editor, leaving the cell current; a second Esc goes to the window.
// F2 opens the editor again at the end of the text, typing opens it with the text replaced.
TEST(STDGRIDTest, EscTakesBackTheEditedCellBeforeTheWindowGetsIt) {
    Harness h;
    h.g.setGrd(1, 1, QStringLiteral("F"));
    h.g.StartEdit(1, 1);
    ASSERT_TRUE(h.editorHasFocus());
    EXPECT_EQ(h.g.editor().selLength, 1);
    h.type(QStringLiteral("Y"));
    EXPECT_EQ(h.g.editor().text, QStringLiteral("Y"));
    EXPECT_TRUE(h.g.editorKey(Qt::Key_Escape));
    EXPECT_EQ(h.g.Grd(1, 1), QStringLiteral("F"));
    EXPECT_FALSE(h.g.editor().visible);
    EXPECT_EQ(h.g.Row(), 1);
    EXPECT_EQ(h.g.Col(), 1);
    // False means the key was not taken. Both the editor and the grid must give it up, or the
    // window would never see the second Esc.
    EXPECT_FALSE(h.g.editorKey(Qt::Key_Escape));
    EXPECT_FALSE(h.g.gridKey(Qt::Key_Escape));

    EXPECT_TRUE(h.g.gridKey(Qt::Key_F2));
    ASSERT_TRUE(h.g.editor().visible);
    EXPECT_EQ(h.g.editor().selLength, 0);
    EXPECT_EQ(h.g.editor().caret, 1);
    EXPECT_TRUE(h.g.editorKey(Qt::Key_Escape));
    EXPECT_TRUE(h.g.gridKey(Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z")));
    EXPECT_EQ(h.g.editor().text, QStringLiteral("Z"));
    // The cell has the new text before any Enter, because this column commits at each keystroke.
    EXPECT_EQ(h.g.Grd(1, 1), QStringLiteral("Z"));
}

TEST(STDGRIDTest, SerialNumbersSkipRowsEmptiedInTheIdColumn) {
    Harness h;
    h.g.cells().setRows(6);
    for (int r = 1; r <= 5; ++r) {
        h.g.setGrd(r, 0, QStringLiteral("old"));
        h.g.setGrd(r, 1, QStringLiteral("X"));
    }
    // Rows 2 and 4 lose their text in column 1, the ID column, so they no longer count, although
    // column 0 still holds "old".
    h.g.setGrd(2, 1, QString());
    h.g.setGrd(4, 1, QString());

    h.g.DoSLNO();

    // Numbers run on over the skipped rows: rows 1, 3 and 5 get 1, 2 and 3, and the skipped rows
    // keep what they had.
    const char *expected[] = {"1", "old", "2", "old", "3"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(h.g.Grd(r, 0), QString::fromLatin1(expected[r - 1])) << "row " << r;
    EXPECT_EQ(h.g.iCount(), 3);
    const auto rows = h.g.ToCollection(1);
    ASSERT_EQ(rows.size(), 3u);
    // Each entry starts with its grid row, so the second filled row is row 3, not serial number 2.
    EXPECT_EQ(rows[1].first, 3);
}

TEST(STDGRIDTest, ResizeSharesTheWidthLessTheReservedPart) {
    // 6360 less the reserved 360 leaves 6000, of which 15, 35 and 50 per cent are 900, 2100 and
    // 3000. In the next check 300 is less than the reserved part, and the width stops at 0 instead
    // of going negative.
    EXPECT_EQ(core::ResizeColumns(6360, 360, {15, 35, 50}), (QList<qint64>{900, 2100, 3000}));
    EXPECT_EQ(core::ResizeColumns(300, 360, {50}), (QList<qint64>{0}));
}

TEST(STDGRIDTest, SumsInMoneyOverValidRowsOnly) {
    Harness h;
    h.g.cells().setRows(5);
    const char *amounts[] = {"10.10", "20.20abc", "x", "99"};
    for (int r = 1; r <= 4; ++r) {
        h.g.setGrd(r, 1, r == 4 ? QString() : QStringLiteral("C"));
        h.g.setGrd(r, 2, QString::fromLatin1(amounts[r - 1]));
    }
    // "20.20abc" counts with its leading number and "x" adds nothing. The 99 is left out because
    // row 4 has no ID, so 10.10 + 20.20 = 30.30.
    EXPECT_EQ(h.g.CalcSum(2), platform::Money::parse("30.30"));
    h.g.TheIDRow = -1;
    // Without an ID column CalcSum gives no value at all, which a caller must tell apart from a
    // sum of zero.
    EXPECT_FALSE(h.g.CalcSum(2).has_value());
    EXPECT_EQ(h.g.iCount(), 0);
    EXPECT_TRUE(h.g.IsValiedRow(4)); // without an ID column any filled cell counts
}

TEST(STDGRIDTest, LastColumnNeverSetIsTheLastColumn) {
    Harness h;
    // Three headings make columns 0 to 2, so the last column follows from the format string until
    // setLastColumn() overrides it.
    EXPECT_EQ(h.g.LastColumn(), 2);
    h.g.StartEdit(1, 1);
    h.g.MoveNextCol();
    EXPECT_EQ(h.g.Col(), 2);
    h.g.MoveNextCol(); // wraps to FirstColumn of the next row
    EXPECT_EQ(h.g.Row(), 2);
    EXPECT_EQ(h.g.Col(), 0);
    h.g.setLastColumn(1);
    EXPECT_EQ(h.g.LastColumn(), 1);
}

TEST(STDGRIDTest, NumericColumnRefusesLettersAndUpperCaseColumnRaisesThem) {
    Harness h;
    h.g.column(1).keyFilter = core::GridKeyFilter::Numeric;
    h.g.column(2).keyFilter = core::GridKeyFilter::UpperCase;
    h.g.StartEdit(1, 1);
    // The filter belongs to the current column, so StartEdit has to go to the column before a
    // character is tried. A refused character comes back as 0.
    EXPECT_EQ(h.g.filterEditorChar('a'), 0);
    EXPECT_EQ(h.g.filterEditorChar('7'), '7');
    h.g.StartEdit(1, 2);
    EXPECT_EQ(h.g.filterEditorChar('d'), 'D');
}

// An amount column shows its numbers with two decimals; the cell keeps the text as written.
TEST(STDGRIDTest, AmountColumnsShowTwoDecimalsAndKeepTheirText) {
    STDGRID g;
    g.TheFormatString = QStringLiteral("<Name|>Amount|>Rate");
    g.InitialRows = 3;
    g.Clear();
    // Only column 1 is an amount column; Rate holds the same 250 to show that other columns are
    // left as they are.
    g.cells().setAmountColumns({1});
    g.setGrd(1, 0, QStringLiteral("5"));
    g.setGrd(1, 1, QStringLiteral("250"));
    g.setGrd(1, 2, QStringLiteral("250"));
    g.setGrd(2, 1, QStringLiteral("12.3456"));
    const auto shown = [&](int row, int col) {
        // The model has no heading row, so grid row 1 is model row 0.
        return g.cells().data(g.cells().index(row - 1, col)).toString();
    };
    EXPECT_EQ(shown(1, 0), "5");
    EXPECT_EQ(shown(1, 1), "250.00");
    EXPECT_EQ(shown(1, 2), "250");
    // Four decimals are more than the two it would show, so the text appears in full rather than
    // rounded.
    EXPECT_EQ(shown(2, 1), "12.3456");
    EXPECT_EQ(g.Grd(1, 1), "250");
}

} // namespace
