/*
 * Moves one editor from cell to cell over the texts in cells_ and decides when its value is
 * written back. Keys and clicks come in through handlers such as gridKey and editorKey. A normal
 * move runs leaveCell, changes row_ or col_, then runs enterCell: leaving commits and hides the
 * editor, entering loads and shows the one for the new cell, and the owner's hooks run inside
 * both. The steps share editor_, row_, col_, focus_ and stay_. Operation counts nested steps, so
 * the surface hears of the result once the outermost one ends.
 */
#include "core/grid/STDGRID.h"

#include "core/session/TextFormat.h"

#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "platform/Messages.h"

#include <QRegularExpression>
#include <cmath>

namespace tarvik::core::inline grid {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// Lets columnAt return a reference for any number, so callers read settings without a range test.
const GridColumn noGridColumn;

} // namespace

// The returned function holds copies of both settings, so it can be kept after this call, for
// example as a column's formatOnLeave. Blank text becomes empty or a zero amount, as keepEmpty
// says.
std::function<QString(const QString &)> formatNumber(int decimals, bool keepEmpty) {
    return [decimals, keepEmpty](const QString &text) {
        if (text.trimmed().isEmpty())
            return keepEmpty ? QString() : platform::Money().toString(decimals);
        // A cell that begins with no number, or with more decimals than it shows, keeps its text,
        // so the save can name it instead of taking another number.
        const auto amount = readLeadingAmount(text);
        return amount && !hasDecimalsBeyond(text, decimals) ? amount->toString(decimals) : text;
    };
}

// Text that does not read as an amount comes back unchanged, so the cell still shows what was
// typed.
std::function<QString(const QString &)> formatTypedAmount(int decimals) {
    return [decimals](const QString &text) {
        const TypedAmount typed = readTypedAmount(text, decimals);
        return typed.ok() ? typed.amount.toString(decimals) : text;
    };
}

// Each share is a percentage of the width left after the reserve: 10360 twips less 360, at a share
// of 25, gives 2500. A negative result becomes 0.
QList<qint64> ResizeColumns(qint64 widthTwips, qint64 reservedTwips, const QList<double> &shares) {
    QList<qint64> widths;
    for (double share : shares)
        widths << std::max<qint64>(
            0, qint64(std::llround(double(widthTwips - reservedTwips) * share / 100.0)));
    return widths;
}

// One public step of the controller; the binding is told once the outermost step is done.
class STDGRID::Operation {
public:
    // MoveNext, for example, takes depth_ to 1, and leaveCell and enterCell each take it to 2 and
    // back. Just the end of MoveNext reaches 0 and calls gridChanged. The destructor does the
    // counting down, so early returns are covered too.
    explicit Operation(STDGRID &grid) : grid_(grid) { ++grid_.depth_; }
    ~Operation() {
        if (--grid_.depth_ == 0 && grid_.surface_)
            grid_.surface_->gridChanged();
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    STDGRID &grid_;
};

STDGRID::STDGRID() {
    // The heading and one empty data row, so that row 1 exists to be edited.
    cells_.setRows(2);
}

// ---- Columns and settings ----

void STDGRID::SetObjToArray(const QStringList &TheObjects) {
    // Editors are cleared first, so columns beyond the end of the list end up with none. Their
    // other settings stay.
    for (GridColumn &c : columns_)
        c.editor = GridEditor::None;
    for (int i = 0; i < TheObjects.size(); ++i) {
        // Case and outer spaces do not matter: " t " gives a text box. An unknown code gives no
        // editor.
        const QString code = TheObjects.at(i).trimmed().toUpper();
        GridEditor e = GridEditor::None;
        if (code == u"1" || code == u"T")
            e = GridEditor::Text;
        else if (code == u"2" || code == u"L")
            e = GridEditor::Combo;
        else if (code == u"3" || code == u"H")
            e = GridEditor::Check;
        else if (code == u"4" || code == u"B")
            e = GridEditor::Button;
        column(i).editor = e;
    }
}

void STDGRID::SetMoveCols(const QList<int> &cols) {
    moveCols_ = cols;
}

// Grows columns_ on demand, so a column can be set up before the grid has it. Growing may move the
// elements, so do not hold a returned reference across a call for a higher column. A negative
// number gives column 0.
GridColumn &STDGRID::column(int col) {
    if (col >= int(columns_.size()))
        columns_.resize(std::max(col + 1, 0));
    return columns_[std::max(col, 0)];
}

const GridColumn &STDGRID::columnAt(int col) const {
    return col >= 0 && col < int(columns_.size()) ? columns_[col] : noGridColumn;
}

QString STDGRID::CheckValueTrue() const {
    return checkTrue_.isEmpty() ? QStringLiteral("Yes") : checkTrue_;
}

QString STDGRID::CheckValueFalse() const {
    return checkFalse_.isEmpty() ? QStringLiteral("No") : checkFalse_;
}

int STDGRID::LastColumn() const {
    return lastColumn_.value_or(Cols() - 1);
}

// The heading and rows outside the grid have no editor. readOnlyWhen is asked with the current
// row, so one column can be open in one row and closed in the next.
GridEditor STDGRID::editorOf(int col) const {
    if (row_ < 1 || row_ >= Rows())
        return GridEditor::None;
    const GridColumn &c = columnAt(col);
    if (c.readOnlyWhen && c.readOnlyWhen(row_))
        return GridEditor::None;
    return c.editor;
}

bool STDGRID::commitsEachKeystroke() const {
    return columnAt(col_).commitEachKeystroke;
}

// Reading a request also clears it, so it is acted on once.
STDGRID::Focus STDGRID::takeFocusRequest() {
    return std::exchange(focus_, Focus::Unchanged);
}

bool STDGRID::takeCaretChanged() {
    return std::exchange(caretChanged_, false);
}

// ---- The editor's value ----

void STDGRID::raiseEditing() {
    if (WhenEditing)
        WhenEditing(editor_.kind, row_, col_);
}

void STDGRID::setEditorText(const QString &text) {
    QString t = text;
    // A limit of 0 or less means none. With 3, "ABCDE" becomes "ABC"; the comparison below uses
    // the shortened text.
    const int limit = columnAt(col_).maxLength;
    if (editor_.kind == GridEditor::Text && limit > 0)
        t.truncate(limit);
    if (t == editor_.text)
        return;
    editor_.text = t;
    editor_.caret = int(t.size());
    editor_.selStart = editor_.selLength = 0;
    caretChanged_ = true;
    // The cell is written before WhenEditing is raised, so the hook finds the new text in the
    // grid.
    if (editor_.kind == GridEditor::Text && commitsEachKeystroke())
        CommitEditor();
    raiseEditing();
}

void STDGRID::setListIndex(int index) {
    const GridColumn &c = columnAt(col_);
    // An index outside the list becomes -1, no choice.
    if (index < -1 || index >= c.items.size())
        index = -1;
    if (index == editor_.listIndex)
        return;
    editor_.listIndex = index;
    // With no choice a list combo shows empty text, while a typing field keeps the text it has.
    if (c.comboIsList)
        editor_.text = index >= 0 ? c.items.at(index) : QString();
    else if (index >= 0)
        editor_.text = c.items.at(index);
    CommitEditor();
    raiseEditing();
}

void STDGRID::setChecked(bool checked) {
    if (checked == editor_.checked)
        return;
    editor_.checked = checked;
    CommitEditor();
    raiseEditing();
}

// A list combo drops its choice and then looks the value up, so a value missing from the list
// leaves nothing chosen. A typing field takes the value as its text, and the cell gets it with the
// next commit.
void STDGRID::SetComboValue(const QString &value) {
    setListIndex(-1);
    const GridColumn &c = columnAt(col_);
    if (c.comboIsList) {
        setListIndex(int(c.items.indexOf(value)));
    } else if (value != editor_.text) {
        editor_.text = value;
        raiseEditing();
    }
}

void STDGRID::SetCheckValue(const QString &value) {
    const GridColumn &c = columnAt(col_);
    // The comparison is exact: with the default word "Yes" checks the box, while "yes" or an empty
    // cell clears it.
    setChecked(value == c.checkTrue.value_or(CheckValueTrue()));
}

// The form in which BeforeFinish sees the value and may replace it: the text, the list index of a
// list combo, or 1 and 0 for a check box. setEditorValue reads the same form back.
QVariant STDGRID::editorValue() const {
    switch (editor_.kind) {
    case GridEditor::Text:
        return editor_.text;
    case GridEditor::Combo:
        // A typing field has no list to point into: its owner sees the text.
        return columnAt(col_).comboIsList ? QVariant(editor_.listIndex) : QVariant(editor_.text);
    case GridEditor::Check:
        return editor_.checked ? 1 : 0;
    default:
        return {};
    }
}

void STDGRID::setEditorValue(const QVariant &value) {
    switch (editor_.kind) {
    case GridEditor::Text:
        // Goes through setEditorText, so maxLength also cuts a value that a hook made longer.
        setEditorText(value.toString());
        break;
    case GridEditor::Combo:
        if (columnAt(col_).comboIsList)
            setListIndex(value.toInt());
        else if (value.toString() != editor_.text) {
            editor_.text = value.toString();
            raiseEditing();
        }
        break;
    case GridEditor::Check:
        setChecked(value.toInt() != 0);
        break;
    default:
        break;
    }
}

void STDGRID::putIntoEditor(const QString &value) {
    switch (editor_.kind) {
    case GridEditor::Text:
        setEditorText(value);
        break;
    case GridEditor::Combo:
        SetComboValue(value);
        break;
    case GridEditor::Check:
        SetCheckValue(value);
        break;
    default:
        break;
    }
}

void STDGRID::loadEditor() {
    // The tag remembers the cell's text for RestoreEditor. It is set before the value goes in,
    // because with the editor already open a setter can write the cell.
    editor_.tag = Grd(row_, col_);
    putIntoEditor(editor_.tag);
}

void STDGRID::showEditor(bool selectAll) {
    editor_.visible = true;
    const GridColumn &c = columnAt(col_);
    if (editor_.kind == GridEditor::Text) {
        const int n = int(editor_.text.size());
        editor_.caret = n;
        editor_.selStart = 0;
        // Without selectAll the caret stands after the text with nothing selected, so typing adds
        // to it; with selectAll the next character replaces everything.
        editor_.selLength = selectAll ? n : 0;
        caretChanged_ = true;
        editor_.pickerVisible = c.picker != GridPicker::None;
    }
    // Check boxes and buttons leave the keyboard with the grid, so gridKey handles keys such as
    // Space for them.
    const bool takesFocus = editor_.kind == GridEditor::Text || editor_.kind == GridEditor::Combo;
    focus_ = takesFocus ? Focus::Editor : Focus::Grid;
    if (editor_.pickerVisible && c.focusPickerWhenEmpty && editor_.text.isEmpty())
        focus_ = Focus::Picker;
}

// Writes to the cell at row_ and col_, so it has to run before either changes. formatOnLeave
// applies just when leaving; otherwise half-typed text would be reformatted under the user's
// hands. A button has no value to write.
void STDGRID::CommitEditor(bool leaving) {
    // While the editor is hidden nothing is written, so filling a closed editor leaves the cell
    // untouched.
    if (!editor_.visible)
        return;
    const GridColumn &c = columnAt(col_);
    switch (editor_.kind) {
    case GridEditor::Text:
    case GridEditor::Combo:
        setGrd(row_, col_,
               leaving && c.formatOnLeave ? c.formatOnLeave(editor_.text) : editor_.text);
        break;
    case GridEditor::Check:
        setGrd(row_, col_,
               editor_.checked ? c.checkTrue.value_or(CheckValueTrue())
                               : c.checkFalse.value_or(CheckValueFalse()));
        break;
    default:
        break;
    }
}

void STDGRID::HideEditor() {
    if (!editor_.visible)
        return;
    // Hidden first, so that the resets below write nothing into the cell.
    editor_.visible = false;
    editor_.pickerVisible = false;
    if (editor_.kind == GridEditor::Combo) {
        editor_.listIndex = -1;
        // A list combo's text belongs to the choice just dropped. A typing field keeps its own.
        if (columnAt(col_).comboIsList)
            editor_.text.clear();
    } else if (editor_.kind == GridEditor::Check) {
        editor_.checked = false;
    }
    // Hiding a button makes no focus request, so an earlier one stands.
    if (editor_.kind != GridEditor::Button)
        focus_ = Focus::Grid;
}

// Hides without committing and without the finish hooks. A caller that needs the typed text
// commits first, as gridScrolled does.
void STDGRID::HideAll() {
    Operation op(*this);
    if (editor_.visible && editor_.kind != GridEditor::Button)
        focus_ = Focus::Grid;
    editor_.visible = false;
    editor_.pickerVisible = false;
}

// A button's editor holds no text, so its remembered text goes straight to the cell. Other kinds
// are restored through their setters.
void STDGRID::RestoreEditor() {
    if (editor_.kind == GridEditor::Button)
        setGrd(row_, col_, editor_.tag);
    else
        putIntoEditor(editor_.tag);
}

bool STDGRID::cancelEditor() {
    if (!editor_.visible || editor_.kind == GridEditor::None)
        return false;
    // Restoring comes before hiding, because the setters write just while the editor is visible.
    // In the other order a check box or list choice already in the cell would stay there.
    RestoreEditor();
    HideEditor();
    // HideEditor asks for no focus after a button, so the request is made here for all kinds.
    focus_ = Focus::Grid;
    return true;
}

// ---- The enter and leave steps ----

void STDGRID::enterCell() {
    Operation op(*this);
    if (row_ < 1 || row_ >= Rows())
        return;
    const GridEditor kind = editorOf(col_);
    if (kind != editor_.kind) {
        // Each editor keeps its own last text, as separate controls would.
        stashedText_[int(editor_.kind)] = editor_.text;
        editor_.text = stashedText_[int(kind)];
        editor_.kind = kind;
    }
    bool freeze = false;
    // The kind is switched before this hook, so gridKey acts by the new cell's kind even when the
    // hook freezes it. A freeze skips loading, showing and WhenStart.
    if (BeforeStart)
        BeforeStart(editor_.kind, row_, col_, freeze);
    if (freeze)
        return;
    if (editor_.kind != GridEditor::None) {
        loadEditor();
        showEditor(true);
    } else if (columnAt(col_).ownerEditor) {
        focus_ = Focus::Unchanged; // the owner's widget over the cell takes the keyboard
    }
    // Raised for cells without an editor too, with kind None.
    if (WhenStart)
        WhenStart(editor_.kind, row_, col_);
}

void STDGRID::leaveCell() {
    Operation op(*this);
    // Copied first, so both hooks are told the cell being left even if one of them moves the
    // cursor.
    const GridEditor kind = editor_.kind;
    const int row = row_, col = col_;
    bool freeze = false;
    if (editor_.visible) {
        // BeforeFinish may change value; it goes back into the editor before the commit, so the
        // cell gets the hook's version. With a hidden editor this hook is skipped, but WhenFinish
        // still runs.
        QVariant value = editorValue();
        if (BeforeFinish)
            BeforeFinish(kind, row, col, value, freeze);
        setEditorValue(value);
    }
    CommitEditor(true);
    HideEditor();
    if (WhenFinish)
        WhenFinish(kind, row, col, freeze);
    // A freeze does not undo the commit above. MoveNext and MoveBack read stay_, clear it and
    // enter the same cell again.
    stay_ = freeze;
}

// Opens the editor in the current cell without leaving it. False means the owner froze the cell,
// and the caller must then put nothing into the editor. Unlike enterCell it raises no WhenStart.
bool STDGRID::StartTyping(bool selectAll) {
    bool freeze = false;
    if (BeforeStart)
        BeforeStart(editor_.kind, row_, col_, freeze);
    if (freeze)
        return false;
    loadEditor();
    showEditor(selectAll);
    return true;
}

void STDGRID::setCell(int row, int col) {
    // The current cell is left alone, so an open editor is not committed and reloaded. The range
    // is not tested here; callers do that.
    if (row == row_ && col == col_)
        return;
    leaveCell();
    row_ = row;
    col_ = col;
    enterCell();
}

void STDGRID::moveToColumn(int col) {
    if (col < 0 || col >= Cols())
        return;
    setCell(row_, col);
}

// ---- Moves ----

void STDGRID::MoveNext() {
    Operation op(*this);
    enum class Next { Column, EndOfRow, None } next = Next::None;
    int nextCol = -1;
    // The target is looked up before leaveCell, whose hooks may change col_. With moveCols_ 1, 3,
    // -1 column 1 leads to 3, and 3 to column 1 of the next row. A column not in the list has no
    // target, so the same cell is left and entered again.
    const qsizetype i = moveCols_.indexOf(col_);
    if (i >= 0) {
        if (i + 1 >= moveCols_.size() || moveCols_.at(i + 1) == -1) {
            next = Next::EndOfRow;
        } else {
            next = Next::Column;
            nextCol = moveCols_.at(i + 1);
        }
    }
    leaveCell();
    if (stay_) {
        stay_ = false;
    } else if (next == Next::Column) {
        col_ = nextCol;
    } else if (next == Next::EndOfRow) {
        toNextRow();
        if (!moveCols_.isEmpty() && moveCols_.first() >= 0)
            col_ = moveCols_.first();
    }
    enterCell();
}

void STDGRID::MoveBack() {
    Operation op(*this);
    const qsizetype i = moveCols_.indexOf(col_);
    // With moveCols_ 1, 3, -1 column 3 goes back to 1. From 1 there is nothing before, so that
    // cell is entered again; the row does not change.
    const int previous = i > 0 ? moveCols_.at(i - 1) : -1;
    leaveCell();
    if (stay_)
        stay_ = false;
    else if (previous >= 0)
        col_ = previous;
    enterCell();
}

void STDGRID::MoveFirst() {
    if (moveCols_.isEmpty() || moveCols_.first() < 0)
        return;
    // The surface is told even when the cursor is already there and setCell does nothing.
    Operation op(*this);
    moveToColumn(moveCols_.first());
}

void STDGRID::MoveLast() {
    // The end-of-row mark is no column.
    for (qsizetype i = moveCols_.size() - 1; i >= 0; --i)
        if (moveCols_.at(i) >= 0) {
            Operation op(*this);
            moveToColumn(moveCols_.at(i));
            return;
        }
}

void STDGRID::MoveNextCol() {
    Operation op(*this);
    // Steps by column number and ignores moveCols_.
    if (col_ < LastColumn()) {
        moveToColumn(col_ + 1);
        return;
    }
    // From the last column the cursor goes to FirstColumn of the next row. On the last row without
    // ForceNewRow it goes to FirstColumn of the same row.
    leaveCell();
    col_ = FirstColumn;
    toNextRow();
    enterCell();
}

void STDGRID::toNextRow() {
    // Past the last row the grid grows only when it is told to.
    if (row_ < Rows() - 1)
        ++row_;
    else if (ForceNewRow) {
        cells_.appendRow();
        ++row_;
    }
}

void STDGRID::MoveNextRow(bool aCreate, bool DoEnter, bool DoLeave) {
    const bool last = row_ >= Rows() - 1;
    if (last && !aCreate)
        return; // nothing below and no new row: the cursor stays as it is
    Operation op(*this);
    // Added before leaving, so hooks run by leaveCell already see the new row.
    if (last)
        cells_.appendRow();
    if (DoLeave)
        leaveCell();
    // Counted again, because a hook in leaveCell can have changed the number of rows.
    if (row_ + 1 < Rows())
        ++row_;
    if (DoEnter)
        enterCell();
}

void STDGRID::MoveBackRow() {
    if (row_ <= 1)
        return;
    Operation op(*this);
    leaveCell();
    --row_;
    enterCell();
}

void STDGRID::GoRow(int row) {
    if (row < 1 || row >= Rows())
        return;
    Operation op(*this);
    setCell(row, col_);
}

void STDGRID::StartEdit(int row, int col) {
    if (row < 1 || row >= Rows() || col < 0 || col >= Cols())
        return;
    Operation op(*this);
    // Unlike setCell, the current cell is entered again, so its editor opens even when it had been
    // hidden there.
    if (row != row_ || col != col_) {
        leaveCell();
        row_ = row;
        col_ = col;
    }
    enterCell();
}

// ---- Rows and values ----

void STDGRID::ClearRow(int row) {
    // A negative row means the current one.
    const int r = row < 0 ? row_ : row;
    for (int c = 0; c < Cols(); ++c)
        setGrd(r, c, QString());
}

void STDGRID::Clear() {
    Operation op(*this);
    // This empties the headings as well, so DoFString must follow to put them back. Without a
    // format string they stay empty.
    cells_.clearTexts();
    if (InitialRows > 0)
        cells_.setRows(InitialRows);
    DoFString();
    DoResize();
    // Hides rather than leaves: a commit here would write the old editor text into the emptied
    // grid.
    HideAll();
    row_ = 1;
    stay_ = false;
}

void STDGRID::DoFString() {
    if (TheFormatString.isEmpty())
        return; // an owner that sizes the grid itself keeps its columns
    Operation op(*this);
    cells_.setFormatString(TheFormatString);
    // Fewer columns can strand the cursor: with col_ 4 and 3 columns left it becomes 2.
    if (col_ >= Cols())
        col_ = std::max(Cols() - 1, 0);
}

void STDGRID::DoResize() {
    if (surface_ && !TheResizes.isEmpty())
        surface_->setColumnWidths(ResizeColumns(surface_->gridWidthTwips(), 360, TheResizes));
}

void STDGRID::DoRemoveRow(int index) {
    if (index < 1 || index >= Rows())
        return;
    Operation op(*this);
    // Hidden before the removal, so the editor's text cannot land in the row that moves up.
    HideAll();
    // The last remaining data row is emptied instead of removed, so row 1 stays available.
    if (Rows() > 2)
        cells_.removeRowAt(index);
    else
        ClearRow(index);
    // With data rows 1 to 5 and the cursor on 5, removing a row leaves 4 as the last, and the
    // cursor follows.
    row_ = std::clamp(row_, 1, std::max(Rows() - 1, 1));
    focus_ = Focus::Grid;
    // Rows below have moved up, so the serial numbers are written again.
    DoSLNO();
}

void STDGRID::AddOptional(int row) {
    if (row >= Rows()) {
        Operation op(*this);
        // The count includes the heading: to have row 7 the grid needs 8 rows.
        cells_.setRows(row + 1);
    }
}

void STDGRID::InsertRow() {
    Operation op(*this);
    HideAll();
    // The former current row moves down by one and the cursor stands on the new empty row, with no
    // editor open.
    cells_.insertRowAt(row_);
}

bool STDGRID::IsValiedRow(int row) const {
    if (row < 1 || row >= Rows())
        return false;
    // TheIDRow holds a column number. When it is set, a row counts if that column has text; when
    // negative, text in any column is enough.
    if (TheIDRow < 0)
        return !cells_.isEmptyRow(row);
    return !Grd(row, TheIDRow).isEmpty();
}

int STDGRID::iCount() const {
    if (TheIDRow < 0)
        return 0;
    int n = 0;
    for (int r = 1; r < Rows(); ++r)
        n += IsValiedRow(r) ? 1 : 0;
    return n;
}

void STDGRID::DoSLNO() {
    if (TheSLNORow < 0)
        return;
    Operation op(*this);
    // Numbers run over the rows in use: with rows 1 and 3 filled they get 1 and 2. TheSLNORow is a
    // column number as well.
    int n = 0;
    for (int r = 1; r < Rows(); ++r)
        if (IsValiedRow(r))
            setGrd(r, TheSLNORow, QString::number(++n));
}

std::optional<platform::Money> STDGRID::CalcSum(int col) const {
    if (TheIDRow < 0)
        return std::nullopt;
    // Stays empty until a row counts, so the caller can tell "no rows" from a sum of zero.
    std::optional<platform::Money> sum;
    for (int r = 1; r < Rows(); ++r)
        if (IsValiedRow(r))
            sum = sum.value_or(platform::Money()) + leadingAmount(Grd(r, col));
    return sum;
}

std::vector<std::pair<int, QString>> STDGRID::ToCollection(int col) const {
    std::vector<std::pair<int, QString>> out;
    // The row number goes with each text, because unused rows are skipped and the position in the
    // list does not give it.
    for (int r = 1; r < Rows(); ++r)
        if (IsValiedRow(r))
            out.emplace_back(r, Grd(r, col));
    return out;
}

bool STDGRID::oTextABack() {
    if (editor_.kind != GridEditor::Text)
        return false;
    // Wholly selected text first drops its selection and puts the caret at the start, giving
    // false. So the first Left stays in the cell and a second one, with the caret at 0, leaves it.
    const int n = int(editor_.text.size());
    if (n > 0 && editor_.selStart == 0 && editor_.selLength == n) {
        editor_.caret = 0;
        editor_.selLength = 0;
        caretChanged_ = true;
        return false;
    }
    return (editor_.selLength > 0 ? editor_.selStart : editor_.caret) == 0;
}

bool STDGRID::textAtEnd() const {
    // With a selection its start counts: wholly selected "abc" has position 0, not 3, so Right
    // stays in the editor.
    const int position = editor_.selLength > 0 ? editor_.selStart : editor_.caret;
    return position == int(editor_.text.size());
}

// ---- Rows removed by Delete ----

void STDGRID::AskRemoveRow(int index, bool allowed) {
    if (!allowed)
        return;
    // A negative index means the current row. The question appears just when ConfirmDeleteRow is
    // set.
    const int row = index < 0 ? row_ : index;
    if (ConfirmDeleteRow && Messages::show(QStringLiteral("Do You Wish To Delete?"), programTitle(),
                                           Buttons::OkCancel, Icon::Question) != Answer::Ok)
        return;
    DoRemoveRow(row);
}

// Has no Operation of its own; gridKey and editorKey, which call it, hold one.
void STDGRID::removeKeepingCount(bool fromEditor) {
    Q_UNUSED(fromEditor);
    if (row_ < 1 || row_ >= Rows())
        return;
    // Moving to another column commits the open editor first, so the test below reads what was
    // just typed.
    if (DeleteMovesTo >= 0)
        moveToColumn(DeleteMovesTo);
    if (DeleteTestColumn >= 0 && Grd(row_, DeleteTestColumn).trimmed().isEmpty())
        return;
    if (!Messages::yes(QStringLiteral("Do you want to Delete the Current Row"), familyTitle()))
        return;
    // Removing one row and adding one at the end keeps the count: rows below move up and the last
    // is empty. The editor is hidden first, so its text is not written to the row that moves up.
    HideAll();
    cells_.removeRowAt(row_);
    cells_.appendRow();
    focus_ = Focus::Grid;
    // On row 1 no cell is entered; the cursor stays with the editor hidden.
    if (DeleteEntersRowAbove && row_ > 1) {
        --row_;
        enterCell();
    }
}

bool STDGRID::ownerTakesEnter() {
    bool handled = false;
    if (BeforeEnter)
        BeforeEnter(row_, col_, handled);
    return handled;
}

// ---- Input ----

int STDGRID::filterEditorChar(int keyAscii) const {
    // Tested before the column's filter, so a column can refuse more than its filter does, such as
    // "-" in a numeric one.
    const QString &refused = columnAt(col_).refusedChars;
    if (keyAscii > 0 && keyAscii <= 0xFFFF && refused.contains(QChar(keyAscii)))
        return 0;
    switch (columnAt(col_).keyFilter) {
    case GridKeyFilter::Numeric:
        return NumericKeyFilter(keyAscii, editor_.text);
    case GridKeyFilter::Digit:
        return DigitKeyFilter(keyAscii, editor_.text);
    case GridKeyFilter::UpperCase:
        // "a", code 97, becomes 65.
        return keyAscii > 0 && keyAscii <= 0xFFFF ? QChar(keyAscii).toUpper().unicode() : keyAscii;
    default:
        return keyAscii;
    }
}

// True means the key is used up; false leaves it to the caller.
bool STDGRID::gridKey(int key, Qt::KeyboardModifiers modifiers, const QString &text) {
    Operation op(*this);
    const GridEditor kind = editor_.kind;
    if (key == Qt::Key_Delete) {
        // KeepRowCount takes Delete for every kind of cell. Otherwise Delete clears the value in
        // text, combo and check cells, and offers to remove the row in the rest.
        if (Delete == DeletePolicy::KeepRowCount)
            removeKeepingCount(false);
        else if (kind == GridEditor::Text || kind == GridEditor::Combo)
            setGrd(row_, col_, QString());
        else if (kind == GridEditor::Check)
            setChecked(false);
        else
            AskRemoveRow(-1, AllowDeleteRow);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (ownerTakesEnter())
            return true;
        // Writes the box's word even if it was not toggled: an empty cell with an open check box
        // gets the false word.
        if (kind == GridEditor::Check)
            CommitEditor();
        if (kind == GridEditor::Button)
            buttonClicked();
        else
            MoveNext();
        return true;
    }
    if (key == Qt::Key_Escape)
        return cancelEditor();
    if (key == Qt::Key_F2) {
        // F2 edits the cell at the caret, keeping its text.
        if (kind == GridEditor::Text && !editor_.visible)
            StartTyping(false);
        // Used up on a text cell even when its editor is already open.
        return kind == GridEditor::Text;
    }
    if (kind == GridEditor::Check && key == Qt::Key_Space) {
        setChecked(!editor_.checked);
        return true;
    }
    if (kind == GridEditor::None && key == Qt::Key_N && (modifiers & Qt::ControlModifier)) {
        InsertRow();
        return true;
    }
    if (kind != GridEditor::Text)
        return false;
    // Typing on the grid opens the text box.
    if (key == Qt::Key_Space) {
        // Space just opens the editor on the existing text; no space is added.
        StartTyping(false);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        if (StartTyping(true))
            setEditorText(QString());
        return true;
    }
    // Printable ASCII without the space, which is handled above. Ctrl and Alt combinations are
    // left to the caller.
    if (text.size() == 1 && text.at(0).unicode() >= 33 && text.at(0).unicode() <= 126 &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        // Filtered before opening, so a refused character does not open the editor. An accepted
        // one replaces the cell's text: "7" typed on "125" leaves "7" in the editor.
        const int code = filterEditorChar(text.at(0).unicode());
        if (code != 0 && StartTyping(true))
            setEditorText(QString(QChar(code)));
        return true;
    }
    return false;
}

// Handles keys while the editor is open. False leaves the key to the editor itself, for example to
// move its caret.
bool STDGRID::editorKey(int key, Qt::KeyboardModifiers) {
    if (!editor_.visible)
        return false;
    Operation op(*this);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Adjacent arrows go by column number between FirstColumn and LastColumn; otherwise they
    // follow moveCols_ through MoveNext and MoveBack.
    const bool adjacent = ArrowRule == Arrows::Adjacent;
    const GridEditor kind = editor_.kind;
    if (Delete == DeletePolicy::KeepRowCount && key == Qt::Key_Delete &&
        (kind == GridEditor::Text || kind == GridEditor::Check)) {
        removeKeepingCount(true);
        return true;
    }
    if (enter) {
        if (ownerTakesEnter())
            return true;
        if (kind == GridEditor::Text && enterClicksPicker())
            pickerClicked();
        else
            MoveNext();
        return true;
    }
    if (key == Qt::Key_Escape)
        return cancelEditor();
    const bool left = key == Qt::Key_Left, right = key == Qt::Key_Right;
    switch (kind) {
    case GridEditor::Text:
        if ((left || right) && !AllowMoveCols)
            return false;
        if (left) {
            if (adjacent) {
                // Wholly selected text has its selection start at 0, so here Left moves to the
                // next cell at once, without the extra step of oTextABack.
                if ((editor_.selLength > 0 ? editor_.selStart : editor_.caret) != 0 ||
                    col_ <= FirstColumn)
                    return false;
                moveToColumn(col_ - 1);
                return true;
            }
            // Taken before oTextABack, which drops the selection.
            const bool wholeSelected =
                !editor_.text.isEmpty() && editor_.selLength == int(editor_.text.size());
            if (oTextABack()) {
                MoveBack();
                return true;
            }
            return wholeSelected; // the caret went to the start, nothing more
        }
        if (right) {
            if (!textAtEnd())
                return false;
            // In the last column under the adjacent rule nothing moves, but the key is still used
            // up.
            if (!adjacent)
                MoveNext();
            else if (col_ < LastColumn())
                moveToColumn(col_ + 1);
            return true;
        }
        if (key == Qt::Key_Up && AllowMoveRows) {
            MoveBackRow();
            return true;
        }
        if (key == Qt::Key_Down && AllowMoveRows) {
            // Down adds no row: on the last one the cursor and the open editor stay as they are.
            MoveNextRow(false, true, true);
            return true;
        }
        return false;
    case GridEditor::Combo:
        if ((left || right) && AllowMoveCols) {
            // Unlike in a text box, the arrows leave a combo wherever its caret is.
            if (!adjacent)
                left ? MoveBack() : MoveNext();
            else if (left && col_ > FirstColumn)
                moveToColumn(col_ - 1);
            else if (right && col_ < LastColumn())
                moveToColumn(col_ + 1);
            return true;
        }
        if (key == Qt::Key_Delete) {
            SetComboValue(QString());
            return true;
        }
        return false;
    case GridEditor::Check:
        if (key == Qt::Key_Delete) {
            setChecked(false);
            return true;
        }
        // Without the adjacent rule a check box does not handle the arrows, and false is returned.
        if ((left || right) && adjacent && AllowMoveCols) {
            if (left && col_ > FirstColumn)
                moveToColumn(col_ - 1);
            else if (right && col_ < LastColumn())
                moveToColumn(col_ + 1);
            return true;
        }
        return false;
    case GridEditor::Button:
        if (key == Qt::Key_Delete) {
            setGrd(row_, col_, QString());
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool STDGRID::enterClicksPicker() const {
    const GridColumn &c = columnAt(col_);
    if (!editor_.visible || !editor_.pickerVisible || c.picker == GridPicker::None)
        return false;
    // With WhenEmpty, Enter opens the picker on empty text and moves on when there is some.
    return c.enterClicksPicker == GridColumn::EnterClicks::Always ||
           (c.enterClicksPicker == GridColumn::EnterClicks::WhenEmpty && editor_.text.isEmpty());
}

void STDGRID::editorTextChanged(const QString &text) {
    // Text equal to what is held is ignored, so a report that merely repeats setEditorText raises
    // nothing.
    if (editor_.kind != GridEditor::Text || text == editor_.text)
        return;
    Operation op(*this);
    // The caret is left alone here; it is reported separately through editorCaret.
    editor_.text = text;
    if (commitsEachKeystroke())
        CommitEditor();
    raiseEditing();
}

void STDGRID::editorCaret(int caret, int selStart, int selLength) {
    editor_.caret = caret;
    // Without a selection selStart follows the caret.
    editor_.selStart = selLength > 0 ? selStart : caret;
    editor_.selLength = std::max(selLength, 0);
}

void STDGRID::comboTextChanged(const QString &text) {
    if (editor_.kind != GridEditor::Combo || columnAt(col_).comboIsList || text == editor_.text)
        return;
    Operation op(*this);
    editor_.text = text;
    // A typing field follows its keystrokes like the text box, so a name typed and saved
    // without leaving the cell is not lost.
    if (commitsEachKeystroke())
        CommitEditor();
    raiseEditing();
}

void STDGRID::comboClicked(int listIndex) {
    if (editor_.kind != GridEditor::Combo)
        return;
    Operation op(*this);
    setListIndex(listIndex);
}

void STDGRID::checkClicked(bool checked) {
    if (editor_.kind != GridEditor::Check)
        return;
    Operation op(*this);
    setChecked(checked);
}

void STDGRID::buttonClicked() {
    Operation op(*this);
    bool freeze = false;
    // Asked again at the click, besides the time the cell was entered. A freeze stops both the
    // action and the move to the next cell.
    if (BeforeStart)
        BeforeStart(GridEditor::Button, row_, col_, freeze);
    if (freeze)
        return;
    if (WhenAction)
        WhenAction(editor_.kind, row_, col_);
    MoveNext();
}

void STDGRID::pickerClicked(bool *handled) {
    Operation op(*this);
    bool h = false;
    if (WhenPick)
        WhenPick(columnAt(col_).picker, row_, col_, h);
    // Passes on whether the owner dealt with the pick; callers that do not care give no pointer.
    if (handled)
        *handled = h;
}

void STDGRID::gridCellChanged(int row, int col) {
    // The heading is no cell to enter, so row 0 is ignored like a position outside the grid.
    if (row < 1 || row >= Rows() || col < 0 || col >= Cols())
        return;
    Operation op(*this);
    setCell(row, col);
}

void STDGRID::gridGotFocus() {
    // An open editor keeps what was typed; only an idle grid opens the cell.
    if (editor_.visible)
        return;
    enterCell();
}

void STDGRID::gridScrolled() {
    // The commit writes the text as typed: the cursor stays in the cell, so formatOnLeave and the
    // finish hooks do not run.
    Operation op(*this);
    // A column that commits on leave would lose its text when hidden unseen.
    CommitEditor();
    HideAll();
}

} // namespace tarvik::core::inline grid
