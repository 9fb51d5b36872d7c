#pragma once

#include "core/grid/GridCells.h"
#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::core::inline grid {

// STDGRID: the editable-grid controller, without widgets. It holds the grid's texts (GridCells:
// row 0 the heading, data rows from 1), the current cell, the state of the floating editor over
// it and the stay flag, and is driven by input calls (keys on the grid or in the editor, text
// typed, clicks, cell changes). The forms' binding (core/forms/GridBinding.h) shows the editors
// over a QTableView and forwards the widgets' input here; a test drives the same calls alone.
//
//     STDGRID Gx;
//     Gx.SetObjToArray({"", "T", "L"});       // per column: text box, combo box, no editor
//     Gx.SetMoveCols({1, 2, -1});              // Enter visits 1, 2, then 1 of the next row
//     Gx.TheFormatString = "<No|<Class|<Name";
//     Gx.TheIDRow = 1;                         // a row counts when its column 1 is not empty
//     Gx.BeforeFinish = [](GridEditor, int, int col, QVariant &value, bool &freeze) { ... };
//     Gx.Clear();
//
// Six hooks tell the owner what happens and let it veto or correct: BeforeStart (Freeze keeps the
// cell closed), WhenStart, WhenEditing, BeforeFinish (Value is written back before the commit;
// Freeze keeps the cursor on the cell at the next move), WhenFinish (its Freeze becomes the stay
// flag) and WhenAction (the button editor pressed). A hook may be raised more than once for one
// user move (the owner's <grid>_LeaveCell and <grid>_EnterCell, run again by the pop-ups, repeat
// the steps); handlers must give the same answer each time.
//
// Every column can take its own options (GridColumn): an editor, a picker button beside the text
// box, a key filter, commit on each keystroke or on leave, a format on leave, a read-only rule.
// The grid's options choose between the controller's own rules and those of the forms with one
// floating editor: delete policy, Esc, arrows by the move list or to the adjacent column.

enum class GridEditor { None, Text, Combo, Check, Button };
enum class GridPicker { None, Lookup, Calendar, Calculator, Browse };
enum class GridKeyFilter { None, Numeric, Digit, UpperCase };

struct GridColumn {
    GridEditor editor = GridEditor::None;
    // Combo: a drop-down list takes only its items; otherwise it is a typing field.
    bool comboIsList = true;
    QStringList items;
    // Check box: the texts written for ticked and unticked; unset: the grid's CheckValueTrue /
    // CheckValueFalse.
    std::optional<QString> checkTrue, checkFalse;
    // A picker button at the right end of the text box.
    GridPicker picker = GridPicker::None;
    enum class EnterClicks { Never, Always, WhenEmpty } enterClicksPicker = EnterClicks::Never;
    bool focusPickerWhenEmpty = false;
    GridKeyFilter keyFilter = GridKeyFilter::None;
    // Characters the text box never takes (a separator the owner stores between pieces).
    QString refusedChars;
    // The cell follows every keystroke (the controller's rule), or takes the text when left.
    bool commitEachKeystroke = true;
    // The text written into the cell when it is left (e.g. "0.00").
    std::function<QString(const QString &)> formatOnLeave;
    // A cell of this column that opens no editor on that row (a stored document's number).
    std::function<bool(int row)> readOnlyWhen;
    int maxLength = 0; // 0: no limit
    // No editor of the grid's: the owner shows a widget of its own over the cell (a date box, a
    // list), which keeps the keyboard when the cell is entered.
    bool ownerEditor = false;
};

// The text of the number a cell begins with to `decimals` places, for formatOnLeave; "" stays ""
// when asked; a text that begins with no number, or with more decimals than that ("12.005" to
// two), stays as typed, so the save can name it.
std::function<QString(const QString &)> formatNumber(int decimals, bool keepEmpty = false);
// The same for a typed amount (readTypedAmount): "1,000.5" -> "1000.50"; text that is no amount
// stays as typed, so the save can name it instead of taking another number.
std::function<QString(const QString &)> formatTypedAmount(int decimals);

// The column widths, in twips, that shares (percent of the width less the reserved part) give;
// negative widths become 0.
QList<qint64> ResizeColumns(qint64 widthTwips, qint64 reservedTwips, const QList<double> &shares);

// What the binding does with the controller's changes; a test may leave it out.
class GridSurface {
public:
    virtual ~GridSurface() = default;
    // After each outermost operation: the current cell, the editors and the focus may have
    // changed (STDGRID::focusRequest, STDGRID::caretChanged say what to apply).
    virtual void gridChanged() = 0;
    virtual qint64 gridWidthTwips() const = 0;
    virtual void setColumnWidths(const QList<qint64> &twips) = 0;
};

class STDGRID {
public:
    STDGRID();
    STDGRID(const STDGRID &) = delete;
    STDGRID &operator=(const STDGRID &) = delete;

    GridCells &cells() { return cells_; }
    const GridCells &cells() const { return cells_; }
    void setSurface(GridSurface *surface) { surface_ = surface; }

    // ---- The owner's settings ----
    int FirstColumn = 0;
    bool ForceNewRow = true;
    bool AllowDeleteRow = true;
    bool AllowMoveCols = true;
    bool AllowMoveRows = true;
    bool AllowShiftRows = true;  // kept for the owner
    bool AllowInsertRows = true; // kept for the owner (Ctrl+N inserts regardless)
    bool ConfirmDeleteRow = true;
    QString TheFormatString;
    QList<double> TheResizes;
    int TheIDRow = -1;
    int TheSLNORow = 0;

    // How Delete removes a row. StdGrid: on a button column or a column without editor,
    // "Do You Wish To Delete?" (OK/Cancel), the row removed (the last data row only emptied);
    // Delete on a text or combo cell empties it. KeepRowCount (the forms with one floating
    // editor): Delete on the grid or in the editor moves to DeleteMovesTo, asks "Do you want to
    // Delete the Current Row" (Yes/No, "Morvane") when the row's DeleteTestColumn is filled
    // (-1: always), removes the row and appends an empty one.
    enum class DeletePolicy { StdGrid, KeepRowCount } Delete = DeletePolicy::StdGrid;
    int DeleteTestColumn = -1;
    int DeleteMovesTo = -1; // -1: the cursor stays
    // KeepRowCount: after the removal the row above (if any) is entered.
    bool DeleteEntersRowAbove = false;
    // Left and Right: by the move list (MoveBack, MoveNext, wrapping at the row's end), or to
    // the adjacent column between FirstColumn and LastColumn.
    enum class Arrows { ByMoveList, Adjacent } ArrowRule = Arrows::ByMoveList;
    // Rows (heading included) that Clear gives the grid; 0: Clear keeps the row count.
    int InitialRows = 0;

    // ---- Hooks ----
    std::function<void(GridEditor Obj, int Row, int Col)> WhenEditing;
    std::function<void(GridEditor Obj, int Row, int Col, bool &Freeze)> WhenFinish;
    std::function<void(GridEditor Obj, int Row, int Col, QVariant &Value, bool &Freeze)>
        BeforeFinish;
    std::function<void(GridEditor Obj, int Row, int Col, bool &Freeze)> BeforeStart;
    std::function<void(GridEditor Obj, int Row, int Col)> WhenStart;
    std::function<void(GridEditor Obj, int Row, int Col)> WhenAction;
    // The picker button pressed (also by Enter when the column says so); set Handled to keep
    // the binding from opening the calendar, calculator or file chooser itself.
    std::function<void(GridPicker Picker, int Row, int Col, bool &Handled)> WhenPick;
    // Enter in an editor or on the grid, before the move; set Handled to do the owner's own step
    // instead (a code column that completes its row from a list).
    std::function<void(int Row, int Col, bool &Handled)> BeforeEnter;

    // ---- Columns ----
    // Codes per column: "1"/"T" text box, "2"/"L" combo box, "3"/"H" check box, "4"/"B" button,
    // anything else no editor. Columns past the list have none.
    void SetObjToArray(const QStringList &TheObjects);
    // The columns Enter visits in order; -1 stands for the end of the row.
    void SetMoveCols(const QList<int> &cols);
    GridColumn &column(int col);
    const GridColumn &columnAt(int col) const;

    QString CheckValueTrue() const;
    void setCheckValueTrue(const QString &text) { checkTrue_ = text; }
    QString CheckValueFalse() const;
    void setCheckValueFalse(const QString &text) { checkFalse_ = text; }
    // Never set: the last column.
    int LastColumn() const;
    void setLastColumn(int col) { lastColumn_ = col; }

    // ---- The cursor ----
    int Row() const { return row_; }
    int Col() const { return col_; }
    int Rows() const { return cells_.Rows(); }
    int Cols() const { return cells_.Cols(); }

    void MoveNext();
    void MoveBack();
    void MoveFirst();
    void MoveLast();
    void MoveNextCol();
    void MoveNextRow(bool aCreate, bool DoEnter, bool DoLeave);
    void MoveBackRow();
    void GoRow(int row);
    void StartEdit(int row, int col);
    // The enter-cell and leave-cell steps, run again by the owner's <grid>_EnterCell and
    // <grid>_LeaveCell.
    void enterCell();
    void leaveCell();

    // ---- Rows and values ----
    QString Grd(int row, int col) const { return cells_.text(row, col); }
    void setGrd(int row, int col, const QString &value) { cells_.setText(row, col, value); }
    void ClearRow(int row = -1);
    void Clear();
    void DoFString();
    void DoResize();
    void DoRemoveRow(int index);
    void AddOptional(int row);
    void InsertRow();
    int iCount() const;
    void DoSLNO();
    // Sum of the leading numbers of the column over the valid rows; none without an ID column or
    // valid row.
    std::optional<platform::Money> CalcSum(int col) const;
    // The row's ID cell is not empty; without an ID column, any cell of the row.
    bool IsValiedRow(int row) const;
    // The column's texts of the valid rows, in row order, with their row numbers.
    std::vector<std::pair<int, QString>> ToCollection(int col) const;
    void HideAll();
    bool oTextABack();

    // ---- The editor ----
    struct Editor {
        GridEditor kind = GridEditor::None; // of the cell last entered, also while frozen
        bool visible = false;
        QString text;     // text box, combo's text
        int caret = 0;    // text box: cursor position
        int selStart = 0; // text box: selection
        int selLength = 0;
        int listIndex = -1; // combo
        bool checked = false;
        QString tag; // the cell's text when the editor was loaded (what Esc restores)
        bool pickerVisible = false;
    };
    const Editor &editor() const { return editor_; }
    enum class Focus { Unchanged, Grid, Editor, Picker };
    // What the binding should focus after the last operation; taken once.
    Focus takeFocusRequest();
    bool takeCaretChanged();

    // ---- Input ----
    // Esc, in an open editor or on the grid beside one, puts the cell's text back and closes the
    // editor, leaving the cell current; only Esc with no editor open goes on to the window. F2 on
    // the grid opens the text box with the caret after the cell's text; typing opens it with the
    // text replaced.
    // A key on the grid itself (the focus is on the grid); true when it was taken.
    bool gridKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 const QString &text = {});
    // A key in the visible editor; true when it was taken (false: the editor's own handling).
    bool editorKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The character code to put into the text box for a typed character; 0 refuses it.
    int filterEditorChar(int keyAscii) const;
    // The text box's text and caret as the user left them.
    void editorTextChanged(const QString &text);
    void editorCaret(int caret, int selStart, int selLength);
    void comboTextChanged(const QString &text);
    void comboClicked(int listIndex);
    void checkClicked(bool checked);
    void buttonClicked();
    void pickerClicked(bool *handled = nullptr);
    // Enter in the text box presses the column's picker instead of moving on.
    bool enterClicksPicker() const;
    // The grid's current cell changed under the user's hand (click, arrows, a pop-up's move).
    void gridCellChanged(int row, int col);
    void gridGotFocus();
    void gridScrolled();

private:
    class Operation;
    friend class Operation;

    GridEditor editorOf(int col) const;
    QVariant editorValue() const;
    void setEditorValue(const QVariant &value);
    void setEditorText(const QString &text);
    void setListIndex(int index);
    void setChecked(bool checked);
    void SetComboValue(const QString &value);
    void SetCheckValue(const QString &value);
    void putIntoEditor(const QString &value);
    void loadEditor();
    void showEditor(bool selectAll);
    void CommitEditor(bool leaving = false);
    void HideEditor();
    void RestoreEditor();
    // The open editor's edit taken back and the editor closed; false when none is open.
    bool cancelEditor();
    bool StartTyping(bool selectAll);
    void AskRemoveRow(int index, bool allowed);
    void removeKeepingCount(bool fromEditor);
    bool ownerTakesEnter();
    void moveToColumn(int col);
    void toNextRow();
    void setCell(int row, int col);
    bool commitsEachKeystroke() const;
    void raiseEditing();
    bool textAtEnd() const;

    GridCells cells_;
    GridSurface *surface_ = nullptr;
    std::vector<GridColumn> columns_;
    QList<int> moveCols_;
    std::optional<int> lastColumn_;
    QString checkTrue_, checkFalse_;
    int row_ = 1;
    int col_ = 0;
    bool stay_ = false;
    Editor editor_;
    std::array<QString, 5> stashedText_;
    Focus focus_ = Focus::Unchanged;
    bool caretChanged_ = false;
    int depth_ = 0;
};

} // namespace tarvik::core::inline grid
