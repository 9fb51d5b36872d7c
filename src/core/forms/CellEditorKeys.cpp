/*
 * Lets a text box lying over a grid cell be edited as a cell, by filtering events at two levels.
 * One application-wide filter maps widgets to cancel handlers and gives a plain Esc to the handler
 * of the widget it was pressed in. Each CellEditorKeys object filters its editor and, after
 * openFromGrid, the grid and its viewport: keys and double-clicks there open the editor through
 * the owner's callback, and a FocusOut of the editor may call the owner's leave callback.
 */
#include "core/forms/CellEditorKeys.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace tarvik::core::forms {

bool isCellEditKey(const QEvent *event) {
    // Qt sends ShortcutOverride before it tries the shortcuts; accepting it makes the key arrive
    // as an ordinary KeyPress, which is why gridKey and eventFilter test F2 again.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier;
}

namespace {

// Application filters see an event before the receiver's own filters: a window that watches
// every child's keys never sees the Esc of an open cell editor.
class CellEscapeFilter : public QObject {
public:
    static CellEscapeFilter &instance() {
        static auto *filter = [] {
            auto *f = new CellEscapeFilter;
            QCoreApplication::instance()->installEventFilter(f);
            return f;
        }();
        return *filter;
    }
    void add(QWidget *widget, std::function<bool()> cancel) {
        // Registering a widget again replaces its handler without a second destroyed connection.
        // The removal matters because the key is a bare address, which a later widget may get
        // again.
        if (!cancels_.contains(widget))
            connect(widget, &QObject::destroyed, this,
                    [this](QObject *gone) { cancels_.remove(gone); });
        cancels_.insert(widget, std::move(cancel));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        const auto it = cancels_.constFind(watched);
        // A hidden editor stays registered but lets Esc through, so the window gets the key once
        // the cell's editor is closed.
        if (it == cancels_.constEnd() || !static_cast<QWidget *>(watched)->isVisible())
            return false;
        const std::function<bool()> cancel = it.value(); // the handler may unregister it
        return cancel();
    }

private:
    QHash<QObject *, std::function<bool()>> cancels_;
};

} // namespace

void keepEscInCell(QWidget *widget, std::function<bool()> cancel) {
    if (widget && QCoreApplication::instance())
        CellEscapeFilter::instance().add(widget, std::move(cancel));
}

CellEditorKeys::CellEditorKeys(QLineEdit *editor, std::function<void()> cancel)
    : QObject(editor), editor_(editor), cancel_(std::move(cancel)) {
    editor->installEventFilter(this);
    if (cancel_)
        keepEscInCell(editor, [this] {
            cancel_();
            return true;
        });
}

void CellEditorKeys::keepEscFor(QWidget *cellControl) {
    if (cancel_)
        keepEscInCell(cellControl, [this] {
            cancel_();
            return true;
        });
}

namespace {
// The window a control belongs to: its sub-window in the main window's area, else its own.
const QWidget *formOf(const QWidget *w) {
    // Without the sub-window test two forms open in the same main window would both resolve to
    // that window, and moving from one to the other would count as leaving the cell.
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}
} // namespace

void CellEditorKeys::leaveWhenFocusLeaves(QWidget *grid, std::function<bool(QWidget *)> inCell,
                                          std::function<void()> leave) {
    leaveGrid_ = grid;
    inCell_ = std::move(inCell);
    leave_ = std::move(leave);
}

void CellEditorKeys::focusLeft(const QFocusEvent *event) {
    // Only a person's move; a pop-up, another window or the program's own focus keep the cell.
    const Qt::FocusReason reason = event->reason();
    if (!leave_ || !editor_ || !editor_->isVisible() ||
        (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
         reason != Qt::MouseFocusReason && reason != Qt::ShortcutFocusReason))
        return;
    // By the time FocusOut arrives Qt already reports the new focus holder, so it can be compared
    // with the cell's own controls, the form and the grid. Null means that no widget of the
    // program took the focus, and the cell stays open.
    QWidget *now = QApplication::focusWidget();
    if (!now || now == editor_ || (inCell_ && inCell_(now)) || formOf(now) != formOf(editor_) ||
        (reason == Qt::MouseFocusReason && now == leaveGrid_))
        return;
    leave_();
}

void CellEditorKeys::cellEntered() {
    if (editor_)
        editor_->selectAll();
}

bool editAt(QLineEdit *editor, const QPoint &onScreen) {
    const QPoint at = editor ? editor->mapFromGlobal(onScreen) : QPoint();
    if (!editor || !editor->isVisible() || !editor->rect().contains(at))
        return false;
    // QLineEdit selects its whole text when the focus comes by Tab or a shortcut; the mouse reason
    // avoids that.
    editor->setFocus(Qt::MouseFocusReason);
    editor->deselect();
    editor->setCursorPosition(editor->cursorPositionAt(at));
    return true;
}

void CellEditorKeys::openFromGrid(QAbstractItemView *grid, std::function<bool()> open) {
    grid_ = grid;
    open_ = std::move(open);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

bool CellEditorKeys::gridDoubleClick(const QMouseEvent *mouse) {
    // The event comes from the viewport, so its position suits indexAt; a double-click on a cell
    // other than the current one is left to the grid.
    if (!grid_ || !editor_ || grid_->indexAt(mouse->position().toPoint()) != grid_->currentIndex())
        return false;
    // The current cell with its editor closed (after Esc) opens as F2 opens it.
    if (!editor_->isVisible() && !(open_ && open_()))
        return false;
    return editAt(editor_, mouse->globalPosition().toPoint());
}

bool CellEditorKeys::gridKey(QKeyEvent *key) {
    const bool f2 = key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier;
    const QString typed = key->text();
    const bool typing = typed.size() == 1 && typed.at(0).isPrint() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // The order matters: open_ runs only for a usable key with the editor hidden, and visibility
    // is tested again afterwards because open_ may answer true without showing the box. On false
    // the grid handles the key itself.
    if (!(f2 || typing) || !editor_ || editor_->isVisible() || !open_ || !open_() ||
        !editor_->isVisible())
        return false;
    editor_->setFocus();
    if (f2) {
        editor_->deselect();
        editor_->end(false);
        return true;
    }
    // With everything selected the repeated key replaces the text: 7 typed on a cell holding 125
    // leaves 7 in a plain box. The new event passes through eventFilter as an editor key, matches
    // neither F2 nor Ctrl+A and goes on to the box.
    editor_->selectAll();
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), typed);
    QCoreApplication::sendEvent(editor_, &again);
    return true;
}

bool CellEditorKeys::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == grid_ || watched == editor_) && isCellEditKey(event)) {
        event->accept(); // F2 edits the cell here; the menu's F2 waits for another place
        return true;
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress)
        return gridKey(static_cast<QKeyEvent *>(event));
    if (grid_ && watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick)
        return gridDoubleClick(static_cast<QMouseEvent *>(event));
    if (watched != editor_)
        return false;
    if (event->type() == QEvent::FocusOut) {
        focusLeft(static_cast<QFocusEvent *>(event));
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // In place, not the word under the mouse: the next key edits where the caret is.
        editAt(editor_, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
        editor_->deselect();
        editor_->end(false);
        return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
        editor_->selectAll();
        return true;
    }
    return false;
}

} // namespace tarvik::core::forms
