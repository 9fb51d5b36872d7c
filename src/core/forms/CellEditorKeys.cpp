#include "core/forms/CellEditorKeys.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tarvik::core::forms {

bool isCellEditKey(const QEvent *event) {
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier;
}

CellEditorKeys::CellEditorKeys(QLineEdit *editor, std::function<void()> cancel)
    : QObject(editor), editor_(editor), cancel_(std::move(cancel)) {
    editor->installEventFilter(this);
}

void CellEditorKeys::cellEntered() {
    if (editor_)
        editor_->selectAll();
}

void CellEditorKeys::openFromGrid(QAbstractItemView *grid, std::function<bool()> open) {
    grid_ = grid;
    open_ = std::move(open);
    grid->installEventFilter(this);
}

bool CellEditorKeys::gridKey(QKeyEvent *key) {
    const bool f2 = key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier;
    const QString typed = key->text();
    const bool typing = typed.size() == 1 && typed.at(0).isPrint() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!(f2 || typing) || !editor_ || editor_->isVisible() || !open_ || !open_() ||
        !editor_->isVisible())
        return false;
    editor_->setFocus();
    if (f2) {
        editor_->deselect();
        editor_->end(false);
        return true;
    }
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
    if (watched != editor_)
        return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        // In place, not the word under the mouse: the next key edits where the caret is.
        auto *mouse = static_cast<QMouseEvent *>(event);
        editor_->deselect();
        editor_->setCursorPosition(editor_->cursorPositionAt(mouse->position().toPoint()));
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
    if (key->key() == Qt::Key_Escape && cancel_) {
        cancel_();
        return true;
    }
    return false;
}

} // namespace tarvik::core::forms
