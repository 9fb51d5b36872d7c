/*
 * Keeps a grid controller and its Qt widgets in step, in both directions. A change in the
 * controller arrives through gridChanged, which selects the current cell, fills, places and shows
 * the editors, and then hands out the focus. What the user does arrives through the event filter
 * and the connected signals and is passed on to the controller. Two guards run through both paths:
 * alive_ turns null when the controller's cells are destroyed, and applying_ is above zero while
 * widgets are being written, so that their signals are not taken for typing.
 */
#include "core/forms/GridBinding.h"

#include "core/forms/CellEditorKeys.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace tarvik::core::forms {

using core::GridEditor;
using core::GridPicker;

namespace {

// The controller measures in twips, the widgets in pixels; at 96 pixels to the inch, 1440 / 96
// gives 15.
constexpr int gridTwipsPerPixel = 15;
constexpr int gridPickerWidth = 20; // pixels: the 300 twips of the forms' pick buttons

bool isGridEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys an editor hands to the controller before its own handling.
bool isEditorCommandKey(int key) {
    return isGridEnterKey(key) || key == Qt::Key_Escape || key == Qt::Key_Left ||
           key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_Delete;
}

void placeIfMoved(QWidget *w, const QRect &r) {
    if (w->geometry() != r)
        w->setGeometry(r);
}

} // namespace

// The controller is held by plain reference, which cannot tell when it is gone, so alive_ watches
// its cell model instead. The widget pointers are still null when the surface is registered, which
// is why the methods called from the controller test them.
GridBinding::GridBinding(core::STDGRID &grid, QObject *parent)
    : QObject(parent), grid_(grid), alive_(&grid.cells()) {
    grid_.setSurface(this);
}

GridBinding::~GridBinding() {
    // Taking the surface back keeps the controller from calling a destroyed binding. When the
    // cells went first, grid_ must not be touched any more.
    if (alive_)
        grid_.setSurface(nullptr);
}

// Call this once for a set of widgets: each call adds filters and connections and removes none, so
// a second one would report the same click twice.
void GridBinding::SetAllObjects(QTableView *MM, QLineEdit *TT, QPushButton *BB, QComboBox *LL,
                                QCheckBox *CC) {
    view_ = MM;
    text_ = TT;
    button_ = BB;
    combo_ = LL;
    if (view_) {
        // The model goes in before the connection to selectionModel() below, because setModel
        // gives the view a new selection model and a connection to the old one would stay silent.
        view_->setModel(&grid_.cells());
        view_->verticalHeader()->hide();
        view_->setSelectionMode(QAbstractItemView::SingleSelection);
        view_->setSelectionBehavior(QAbstractItemView::SelectItems);
        // Qt's own cell editors stay closed; the floating widgets do the editing.
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->setTabKeyNavigation(false);
        view_->installEventFilter(this);
        // Mouse events of an item view go to its viewport, keys and focus to the view itself, so
        // both are filtered.
        view_->viewport()->installEventFilter(this);
        // Esc on the grid beside an open editor takes back that cell too.
        keepEscInCell(view_, [self = QPointer(this)] {
            return self && self->alive_ && self->grid_.gridKey(Qt::Key_Escape);
        });
        connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current) {
                    // The controller's row numbers run one higher than the model's: model row 0 is
                    // controller row 1. The applying_ test stops a selection made by syncCurrent
                    // from coming back as a move by the user.
                    if (alive_ && !applying_ && current.isValid())
                        grid_.gridCellChanged(current.row() + 1, current.column());
                });
        for (QScrollBar *bar : {view_->verticalScrollBar(), view_->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [this] {
                // syncCurrent may scroll the view as well; only scrolling outside an update is
                // reported.
                if (alive_ && !applying_)
                    grid_.gridScrolled();
            });
    }
    if (text_) {
        text_->hide();
        text_->installEventFilter(this);
        connect(text_, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (!alive_ || applying_)
                return;
            // The caret goes first, so that the controller knows its new position when it handles
            // the new text.
            pushCaret();
            grid_.editorTextChanged(t);
        });
        // After the binding's filter, so it runs first; Esc stays the controller's.
        auto *keys = new CellEditorKeys(text_, {});
        keys->leaveWhenFocusLeaves(view_, [this](QWidget *w) { return isCellControl(w); },
                                   [this] {
                                       if (alive_ && !applying_)
                                           grid_.leaveCell();
                                   });
        keepCellEscape(text_);
    }
    connectCombo(combo_);
    SetCheckBox(CC);
    if (button_) {
        button_->hide();
        button_->installEventFilter(this);
        keepCellEscape(button_);
        connect(button_, &QPushButton::clicked, this, [this] {
            if (alive_ && !applying_)
                grid_.buttonClicked();
        });
    }
    gridChanged();
}

void GridBinding::SetPickerButton(QPushButton *picker) {
    picker_ = picker;
    connectPicker(picker);
}

// A button serving several columns is handed over once with all of them: every call connects it
// again, and a doubly connected button would run pickerPressed twice for one click. A null button
// leaves its columns with the shared one.
void GridBinding::SetPickerButton(QPushButton *picker, const QList<int> &columns) {
    for (int col : columns)
        columnPickers_.insert(col, picker);
    connectPicker(picker);
}

// SetAllObjects passes its own CC through here, null included, so a box given before that call is
// replaced; give a separate one afterwards. It stays hidden until the next gridChanged.
void GridBinding::SetCheckBox(QCheckBox *CC) {
    check_ = CC;
    if (!check_)
        return;
    check_->hide();
    check_->installEventFilter(this);
    keepCellEscape(check_);
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        if (alive_ && !applying_)
            grid_.checkClicked(on);
    });
}

void GridBinding::SetColumnCombo(QComboBox *combo, const QList<int> &columns) {
    for (int col : columns)
        columnCombos_.insert(col, combo);
    connectCombo(combo);
}

void GridBinding::connectCombo(QComboBox *combo) {
    if (!combo)
        return;
    combo->hide();
    combo->installEventFilter(this);
    keepCellEscape(combo);
    // Only the combo of the current column speaks for the grid.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int i) {
        // Signals from a combo that belongs to another column would otherwise change the wrong
        // cell.
        if (alive_ && !applying_ && combo == currentCombo())
            grid_.comboClicked(i);
    });
    connect(combo, &QComboBox::editTextChanged, this, [this, combo](const QString &t) {
        if (alive_ && !applying_ && combo == currentCombo())
            grid_.comboTextChanged(t);
    });
}

// The editor may outlive this object, so the handler holds a guarded pointer and tests it, then
// alive_, before it reaches the controller.
void GridBinding::keepCellEscape(QWidget *editor) {
    keepEscInCell(editor, [self = QPointer(this)] {
        return self && self->alive_ && self->grid_.editorKey(Qt::Key_Escape);
    });
}

// With an own combo for columns 2 and 5, column 5 gives that combo and column 3 the shared one. An
// own combo that was null or has been destroyed also falls back to the shared one.
QComboBox *GridBinding::currentCombo() const {
    const auto it = columnCombos_.constFind(grid_.Col());
    return it != columnCombos_.constEnd() && *it ? it->data() : combo_.data();
}

bool GridBinding::isCellControl(const QWidget *w) const {
    // Null is turned away first, because an unbound control is null too and would compare equal to
    // it.
    if (!w)
        return false;
    if (w == text_ || w == check_ || w == button_ || w == picker_ || isCombo(w))
        return true;
    for (const QPointer<QPushButton> &p : columnPickers_)
        if (p == w)
            return true;
    // A typing list's own line box.
    return w->parentWidget() && isCombo(w->parentWidget());
}

bool GridBinding::isCombo(const QWidget *w) const {
    if (w && w == combo_)
        return true;
    for (const QPointer<QComboBox> &c : columnCombos_)
        if (w && c == w)
            return true;
    return false;
}

void GridBinding::connectPicker(QPushButton *picker) {
    if (!picker)
        return;
    picker->hide();
    // In a dialog Enter presses an auto-default button; switched off, a pick button does not open
    // its pop-up that way.
    picker->setAutoDefault(false);
    // Esc with the keyboard on the cell's pick button takes back the cell, as in its text box.
    keepCellEscape(picker);
    connect(picker, &QPushButton::clicked, this, [this] {
        if (alive_ && !applying_)
            pickerPressed();
    });
}

QPushButton *GridBinding::currentPicker() const {
    const auto it = columnPickers_.constFind(grid_.Col());
    return it != columnPickers_.constEnd() && *it ? it->data() : picker_.data();
}

// The result is null for an editor the owner did not bind and for a kind without a widget, so
// callers test it.
QWidget *GridBinding::editorWidget(GridEditor kind) const {
    switch (kind) {
    case GridEditor::Text:
        return text_;
    case GridEditor::Combo:
        return currentCombo();
    case GridEditor::Check:
        return check_;
    case GridEditor::Button:
        return button_;
    default:
        return nullptr;
    }
}

void GridBinding::LeaveCell() {
    if (alive_)
        grid_.leaveCell();
}

void GridBinding::EnterCell() {
    if (alive_)
        grid_.enterCell();
}

// ---- From the controller to the widgets ----

void GridBinding::gridChanged() {
    if (!alive_)
        return;
    // A counter rather than a flag: should this method be entered again from within, input stays
    // shut out until the outermost call ends. The order matters too. The current cell is scrolled
    // into view before the editors are placed over it, and the focus comes last because
    // SetFocusIfAble passes over widgets that are still hidden.
    ++applying_;
    syncCurrent();
    syncEditors();
    applyFocus();
    --applying_;
}

qint64 GridBinding::gridWidthTwips() const {
    return view_ ? qint64(view_->width()) * gridTwipsPerPixel : 0;
}

void GridBinding::setColumnWidths(const QList<qint64> &twips) {
    if (!view_)
        return;
    // The division drops the fraction: 1000 twips become 66 pixels. Widths beyond the controller's
    // columns are ignored.
    for (int i = 0; i < twips.size() && i < grid_.Cols(); ++i)
        view_->setColumnWidth(i, int(twips.at(i) / gridTwipsPerPixel));
}

void GridBinding::syncCurrent() {
    if (!view_ || !view_->selectionModel())
        return;
    // Controller row 0 gives model row -1, which has no valid index; the view then keeps the cell
    // it has.
    const QModelIndex idx = grid_.cells().index(grid_.Row() - 1, grid_.Col());
    if (!idx.isValid())
        return;
    // Only a move brings the cell into view: a grid the user scrolled stays where it is.
    if (view_->currentIndex() != idx) {
        view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
        view_->scrollTo(idx);
    }
}

// The rectangle is in screen coordinates because the editors need not share one parent;
// placeEditors maps it into the parent of each. It is empty without a view or a valid cell.
QRect GridBinding::cellRect() const {
    const QModelIndex idx = grid_.cells().index(grid_.Row() - 1, grid_.Col());
    if (!view_ || !idx.isValid())
        return {};
    const QRect r = view_->visualRect(idx);
    return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
}

void GridBinding::syncEditors() {
    const core::STDGRID::Editor &e = grid_.editor();
    const core::GridColumn &column = grid_.columnAt(grid_.Col());
    const bool caretChanged = grid_.takeCaretChanged();
    auto shows = [&](GridEditor kind) { return e.visible && e.kind == kind; };

    if (text_) {
        // setText moves the caret to the end and drops the selection, so a text that already
        // matches, as after the user's own typing, is left alone.
        if (text_->text() != e.text && e.kind == GridEditor::Text)
            text_->setText(e.text);
        if (shows(GridEditor::Text)) {
            // One box serves many columns, so a column without a limit puts back QLineEdit's
            // default of 32767 instead of keeping the last column's limit.
            text_->setMaxLength(column.maxLength > 0 ? column.maxLength : 32767);
            text_->setAlignment(grid_.cells().alignment(grid_.Col()));
            if (caretChanged) {
                if (e.selLength > 0)
                    text_->setSelection(e.selStart, e.selLength);
                else
                    text_->setCursorPosition(e.caret);
            }
        }
    }
    if (QComboBox *combo = currentCombo(); combo && e.kind == GridEditor::Combo) {
        combo->setEditable(!column.comboIsList);
        QStringList now;
        for (int i = 0; i < combo->count(); ++i)
            now << combo->itemText(i);
        // Refilling would lose the selection and the typed text, so the list is rebuilt only when
        // its items differ.
        if (now != column.items) {
            combo->clear();
            combo->addItems(column.items);
        }
        // A typing field's text is left alone while it already reads as the controller's, so the
        // completion the user is typing through keeps its selection ("M" completes to "MR").
        if (column.comboIsList) {
            combo->setCurrentIndex(e.listIndex);
        } else if (combo->currentText() != e.text) {
            // Choosing an index writes that item's text into the box; the controller's text, which
            // need not be in the list, is therefore written after it.
            combo->setCurrentIndex(e.listIndex);
            combo->setEditText(e.text);
        }
    }
    // The loop further down reaches only the current column's combo, so those of other columns are
    // hidden here.
    if (combo_ && combo_ != currentCombo())
        combo_->hide();
    for (const QPointer<QComboBox> &other : std::as_const(columnCombos_))
        if (other && other != currentCombo())
            other->hide();
    if (check_ && e.kind == GridEditor::Check)
        check_->setChecked(e.checked);

    // Placed before they are shown, the editors do not flash up over the cell they were on last.
    placeEditors();
    for (GridEditor kind :
         {GridEditor::Text, GridEditor::Combo, GridEditor::Check, GridEditor::Button})
        if (QWidget *w = editorWidget(kind)) {
            w->setVisible(shows(kind));
            if (shows(kind))
                w->raise();
        }
    QPushButton *shown = currentPicker();
    QList<QPushButton *> pickers{picker_.data()};
    for (const QPointer<QPushButton> &p : std::as_const(columnPickers_))
        pickers << p.data();
    for (QPushButton *p : std::as_const(pickers))
        if (p && p != shown)
            p->hide();
    if (shown) {
        shown->setVisible(e.visible && e.pickerVisible);
        if (shown->isVisible())
            shown->raise();
    }
}

void GridBinding::placeEditors() {
    const QRect cell = cellRect();
    if (cell.isEmpty())
        return;
    const core::STDGRID::Editor &e = grid_.editor();
    if (!e.visible)
        return;
    QWidget *w = editorWidget(e.kind);
    if (!w || !w->parentWidget())
        return;
    const QPoint at = w->parentWidget()->mapFromGlobal(cell.topLeft());
    const QSize size = cell.size();
    switch (e.kind) {
    case GridEditor::Text: {
        QPushButton *picker = currentPicker();
        // A cell of 100 by 20 pixels with a picker gives a text box of 79 by 19 and a button 20
        // wide that starts 80 pixels in; without a picker the box is 99 wide.
        const int reserve = e.pickerVisible && picker ? gridPickerWidth : 0;
        placeIfMoved(w, QRect(at, QSize(size.width() - 1 - reserve, size.height() - 1)));
        if (reserve && picker->parentWidget()) {
            const QPoint p = picker->parentWidget()->mapFromGlobal(cell.topLeft());
            placeIfMoved(picker, QRect(p.x() + size.width() - gridPickerWidth, p.y(),
                                       gridPickerWidth, size.height()));
        }
        break;
    }
    case GridEditor::Combo:
        // A combo may be taller than its row: a size hint of 24 in a row of 20 gives height 24,
        // starting 2 pixels above the cell.
        placeIfMoved(w, QRect(at.x(), at.y() - 2, size.width(),
                              std::max(w->sizeHint().height(), size.height())));
        break;
    case GridEditor::Check:
        placeIfMoved(w, QRect(at - QPoint(1, 1), size));
        break;
    case GridEditor::Button:
        // The button keeps its own width and ends at the cell's right edge: 30 wide in a cell of
        // 100, it starts 70 pixels in.
        placeIfMoved(
            w, QRect(at.x() + size.width() - w->width(), at.y() - 1, w->width(), size.height()));
        break;
    default:
        break;
    }
}

void GridBinding::applyFocus() {
    switch (grid_.takeFocusRequest()) {
    case core::STDGRID::Focus::Editor:
        SetFocusIfAble(editorWidget(grid_.editor().kind), view_);
        break;
    case core::STDGRID::Focus::Picker:
        SetFocusIfAble(currentPicker(), editorWidget(grid_.editor().kind));
        break;
    case core::STDGRID::Focus::Grid:
        SetFocusIfAble(view_);
        break;
    default:
        break;
    }
}

// selectionStart() is -1 without a selection, so 0 is sent instead. With "ris" selected in "Paris"
// and the caret at the end, the controller gets caret 5, start 2, length 3.
void GridBinding::pushCaret() {
    if (!text_)
        return;
    const int selLength = int(text_->selectedText().size());
    grid_.editorCaret(text_->cursorPosition(), selLength > 0 ? text_->selectionStart() : 0,
                      selLength);
}

// ---- From the widgets to the controller ----

bool GridBinding::eventFilter(QObject *watched, QEvent *event) {
    // Only these are read; the others come also from widgets being destroyed, where even
    // comparing with a guarded pointer to a half-destroyed view is not allowed.
    const QEvent::Type type = event->type();
    // The applying_ test also drops the FocusIn that applyFocus causes on the grid, so
    // gridGotFocus is not told of a focus the controller asked for itself.
    if (!alive_ || applying_ ||
        (type != QEvent::FocusIn && type != QEvent::Resize && type != QEvent::KeyPress &&
         type != QEvent::ShortcutOverride && type != QEvent::MouseButtonRelease &&
         type != QEvent::MouseButtonDblClick))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The double-click is swallowed only when it fell on the current cell and its text box
        // opened; otherwise the view handles it as usual.
        return view_ && watched == view_->viewport() &&
               view_->indexAt(mouse->position().toPoint()) == view_->currentIndex() &&
               editInPlace(mouse->globalPosition().toPoint());
    }
    if (type == QEvent::MouseButtonRelease) {
        // The click that chose the cell leaves the keyboard with the editor it opened there.
        const core::STDGRID::Editor &e = grid_.editor();
        if (view_ && watched == view_->viewport() && e.visible &&
            (e.kind == GridEditor::Text || e.kind == GridEditor::Combo))
            SetFocusIfAble(editorWidget(e.kind));
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        if (watched == view_ && isCellEditKey(event) &&
            grid_.columnAt(grid_.Col()).editor == GridEditor::Text) {
            // Qt first offers a key that may be a shortcut to the focused widget. Accepting it
            // makes the key arrive as an ordinary key press, which goes on to gridKey, instead of
            // running a menu command.
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched == view_ && event->type() == QEvent::FocusIn) {
        grid_.gridGotFocus();
        return false;
    }
    if (watched == view_ && event->type() == QEvent::Resize) {
        // The shares are of the grid's width as shown; the open editor follows its cell.
        grid_.DoResize();
        gridChanged();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // A key its editor ignored (a Shift before a capital) climbs on to the grid, the editor's
    // parent: it is no key typed on the grid and must not reload the editor under the caret.
    if (watched == view_) {
        const QWidget *focus = QApplication::focusWidget();
        if (focus && focus != view_ && view_->isAncestorOf(focus))
            return false;
    }
    if (watched == view_) {
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
            key->key() == Qt::Key_Down || key->key() == Qt::Key_Tab)
            return false; // the grid's own moves come back as a cell change
        return grid_.gridKey(key->key(), key->modifiers(), key->text());
    }
    if (auto *w = qobject_cast<QWidget *>(watched);
        w && (w == text_ || isCombo(w) || w == check_ || w == button_))
        return editorKeyPress(w, key);
    return QObject::eventFilter(watched, event);
}

// True means the key is used up; false lets the widget act on it, so an arrow the controller
// declines moves the caret in the text box.
bool GridBinding::editorKeyPress(QWidget *editor, QKeyEvent *event) {
    const int key = event->key();
    if (editor == text_) {
        pushCaret();
        if (isGridEnterKey(key) && grid_.enterClicksPicker()) {
            pickerPressed();
            return true;
        }
        if (isEditorCommandKey(key))
            return grid_.editorKey(key, event->modifiers());
        const QString typed = event->text();
        // Only a single printable character is filtered; Backspace and combinations with Ctrl or
        // Alt pass by.
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // A code of 0 refuses the character. A different one replaces it: were 97 ("a")
            // answered with 65 ("A"), "A" is inserted here and the original key is stopped, or
            // both would appear. The insertion reaches the controller through textChanged like
            // typing.
            const int code = grid_.filterEditorChar(typed.at(0).unicode());
            if (code == 0)
                return true;
            if (code != typed.at(0).unicode()) {
                text_->insert(QString(QChar(code)));
                return true;
            }
        }
        return false;
    }
    // Up and Down are left to the widget, so they still walk through a combo's list.
    if (isGridEnterKey(key) || key == Qt::Key_Escape || key == Qt::Key_Delete ||
        key == Qt::Key_Left || key == Qt::Key_Right)
        return grid_.editorKey(key, event->modifiers());
    return false;
}

bool GridBinding::editInPlace(const QPoint &onScreen) {
    if (!text_ || grid_.columnAt(grid_.Col()).editor != GridEditor::Text)
        return false;
    // The current cell with its editor closed (after Esc) opens as F2 opens it.
    if (!grid_.editor().visible)
        grid_.gridKey(Qt::Key_F2);
    const core::STDGRID::Editor &e = grid_.editor();
    if (!e.visible || e.kind != GridEditor::Text || !editAt(text_, onScreen))
        return false;
    // The click has set the caret without any key or text change, so the controller is told of it
    // here.
    pushCaret();
    return true;
}

// The owner's handler goes first and may set handled; the column's built-in pop-up opens only when
// it does not.
void GridBinding::pickerPressed() {
    bool handled = false;
    grid_.pickerClicked(&handled);
    if (!handled)
        openDefaultPicker(grid_.columnAt(grid_.Col()).picker);
}

QWidget *GridBinding::ownerForm() const {
    return view_ ? view_->window() : nullptr;
}

// The calendar and the calculator are given the text box by its object name, so the box needs one.
// They open at the cell's bottom left, in twips: a bottom of 200 pixels is 3000.
void GridBinding::openDefaultPicker(GridPicker picker) {
    if (!text_ || !grid_.editor().visible)
        return;
    const QRect cell = cellRect();
    const qint64 top = qint64(cell.bottom()) * gridTwipsPerPixel;
    const qint64 left = qint64(cell.left()) * gridTwipsPerPixel;
    switch (picker) {
    case GridPicker::Calendar:
        ClassFormSeting::shared().SetMonthView(top, left, ownerForm(), text_->objectName());
        SetFocusIfAble(text_);
        break;
    case GridPicker::Calculator:
        core::rt().vsPopupControl = text_->objectName();
        ClassFormSeting::shared().SetCalculator(top, left, ownerForm(), text_->objectName());
        SetFocusIfAble(text_);
        break;
    case GridPicker::Browse: {
        const QString file = QFileDialog::getOpenFileName(ownerForm(), QString(), text_->text());
        // A cancelled dialog returns an empty name and leaves the cell as it was; a chosen file
        // reaches the controller through textChanged.
        if (!file.isEmpty())
            text_->setText(file);
        SetFocusIfAble(text_);
        break;
    }
    default:
        break;
    }
}

// isVisible() also needs every parent to be shown, so nothing takes the focus while the window is
// still hidden.
void SetFocusIfAble(QWidget *first, QWidget *second) {
    for (QWidget *w : {first, second})
        if (w && w->isVisible() && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

void ResizeColumns(QTableView *grid, qint64 reservedTwips, const QList<double> &shares) {
    if (!grid || shares.isEmpty())
        return;
    // For a view 600 pixels wide, 9000 twips less 300 reserved leave 8700; a share of 50 is 4350
    // twips, or 290 pixels.
    const QList<qint64> widths =
        core::ResizeColumns(qint64(grid->width()) * gridTwipsPerPixel, reservedTwips, shares);
    for (int i = 0; i < widths.size(); ++i)
        grid->setColumnWidth(i, int(widths.at(i) / gridTwipsPerPixel));
}

} // namespace tarvik::core::forms
