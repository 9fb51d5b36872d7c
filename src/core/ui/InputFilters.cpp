/*
 * Turns an arrow key into a Tab press for the focused widget, and empties a form's text boxes by
 * walking all its descendants. Both clearing calls share one walk and differ only in the predicate
 * that picks the boxes.
 */
#include "core/ui/InputFilters.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tarvik::core::inline ui {

namespace {
// The line edits inside combo boxes, spin boxes and date editors are not text boxes of the form.
bool isTextBox(const QWidget *w) {
    if (qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return true;
    if (!qobject_cast<const QLineEdit *>(w))
        return false;
    // Only the direct parent is tested: an editable combo box or a spin box is the parent of its
    // line edit, and clearing that edit would wipe the control's own entry.
    const QWidget *parent = w->parentWidget();
    return !qobject_cast<const QComboBox *>(parent) &&
           !qobject_cast<const QAbstractSpinBox *>(parent);
}

void clearTextBox(QWidget *w) {
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->clear();
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->clear();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->clear();
}

template <typename Pred> void clearTextBoxes(QWidget *form, Pred wanted) {
    if (!form)
        return;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (isTextBox(w) && wanted(w))
            clearTextBox(w);
    }
}
} // namespace

void ArrowKeyToTab(int keyCode) {
    int tabKey = 0;
    if (keyCode == Qt::Key_Up)
        tabKey = Qt::Key_Backtab;
    else if (keyCode == Qt::Key_Down)
        tabKey = Qt::Key_Tab;
    QWidget *focus = QApplication::focusWidget();
    if (!tabKey || !focus)
        return;
    // Backtab goes with Shift, as Qt reports a real Shift+Tab. sendEvent() delivers before it
    // returns, so the event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, tabKey,
                    tabKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
}

void ClearAllTextBoxes(QWidget *form) {
    clearTextBoxes(form, [](QWidget *) { return true; });
}

void ClearCrTextBoxes(QWidget *form) {
    clearTextBoxes(form,
                   [](QWidget *w) { return w->property("Tag").toString() == QLatin1String("CR"); });
}

} // namespace tarvik::core::inline ui
