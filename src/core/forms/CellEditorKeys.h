#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QLineEdit;
class QPoint;
class QWidget;

namespace tarvik::core::forms {

// A text box floating over a grid cell, edited as a spreadsheet's cell: the cell's text comes in
// selected, so typing replaces it; F2 puts the caret after the text and a double-click where it
// lands, to edit the text in place; Ctrl+A selects the whole text; Esc takes back the cell's edit
// (the owner's `cancel`), typed or not, and never reaches the window.
//
//     keys_ = new CellEditorKeys(editor_, [this] { window_.cancelPricingCell(); });
//     keys_->cellEntered(); // the editor was loaded with a newly entered cell's text
//
// An event filter made after the owner's own sees these first (a numeric filter would refuse
// Ctrl+A); one made before leaves the owner its double-click. `cancel` may be empty where the
// owner's grid takes Esc itself (the grid binding).
// F2 asked of a grid or its editor before the shortcuts: a cell's key there, not the menu's.
bool isCellEditKey(const QEvent *event);

// A double-click at a point of the screen over the open text box: the box takes the keyboard with
// the caret where the click landed, nothing selected; false when the box does not lie there.
bool editAt(QLineEdit *editor, const QPoint &onScreen);

// Esc pressed in `widget` (a cell editor, or a grid beside its open editor) goes to `cancel`
// before any window's key handler sees it: the window gets it only when `cancel` answers false
// (no editor open). One application filter holds every registration, so the order in which a
// window and a grid install their own filters does not matter. The registration ends with the
// widget.
void keepEscInCell(QWidget *widget, std::function<bool()> cancel);

class CellEditorKeys : public QObject {
public:
    CellEditorKeys(QLineEdit *editor, std::function<void()> cancel);

    // The whole text selected, the caret at its end.
    void cellEntered();
    // Esc with the keyboard on another control of the cell (its pick button) takes back the cell
    // as in the editor.
    void keepEscFor(QWidget *cellControl);
    // The keyboard taken to another control of the same window by Tab or a click (not one of
    // the cell's own, `inCell`) leaves the cell: `leave` commits it and closes its editor, so no
    // editor stays open over a cell that is no longer the one being edited. A click on the grid
    // itself is the grid's own move and leaves the cell there.
    void leaveWhenFocusLeaves(QWidget *grid, std::function<bool(QWidget *)> inCell,
                              std::function<void()> leave);
    // Typing or F2 on the grid with no editor open opens the current cell's editor (`open`:
    // false for a cell without one): a typed key goes into it in place of the cell's text, F2
    // leaves the caret after the text, a double-click on the current cell puts it where it landed.
    void openFromGrid(QAbstractItemView *grid, std::function<bool()> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> editor_;
    std::function<void()> cancel_;
    QPointer<QAbstractItemView> grid_;
    std::function<bool()> open_;
    QPointer<QWidget> leaveGrid_;
    std::function<bool(QWidget *)> inCell_;
    std::function<void()> leave_;

    bool gridKey(QKeyEvent *key);
    bool gridDoubleClick(const QMouseEvent *mouse);
    void focusLeft(const QFocusEvent *event);
};

} // namespace tarvik::core::forms
