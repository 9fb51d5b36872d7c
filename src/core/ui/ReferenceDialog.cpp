/*
 * Gives dialogs a shared frame: key handling, cancel and exit, and small builders for boxes,
 * buttons and rows. Esc and a window close both arrive at cancelRequested, where the derived
 * window decides what happens. It can call cancelRecord, which resets the window or asks to exit;
 * a confirmed exit runs closeForm, which hides the dialog and then resets it through startOver.
 * The free functions at the end serve single boxes.
 */
#include "core/ui/ReferenceDialog.h"

#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/InputFilters.h"
#include "core/ui/PickListPort.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

namespace tarvik::core::inline ui {

using platform::Icon;
using platform::Messages;

ReferenceDialog::ReferenceDialog(const QString &formName, const QString &caption, QWidget *parent)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
    // The main window may not exist yet; the dialog then keeps the icon Qt gives it.
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
}

void ReferenceDialog::reject() {
    cancelRequested();
}

void ReferenceDialog::closeForm() {
    // Calls the base class directly: the override above would run the window's cancel again
    // instead of closing.
    QDialog::reject();
    startOver();
}

bool ReferenceDialog::pickFromList(const QString &sql, const QString &heading, qint64 top,
                                   qint64 left, const QString &key) {
    return core::pickFromList({sql, {}, heading, 3255, 5625, top, left, objectName(), key});
}

bool ReferenceDialog::enterPressed(QWidget *) {
    return false;
}

void ReferenceDialog::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is kept from QDialog, which would click a default button with it.
        if (!enterPressed(focusWidget()))
            focusNextChild();
        return;
    case Qt::Key_Escape:
        cancelRequested();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QLineEdit *ReferenceDialog::textBox(const char *name, int maxLength) {
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QPushButton *ReferenceDialog::button(const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and such a button takes
    // Enter as a click.
    b->setAutoDefault(false);
    return b;
}

void ReferenceDialog::addShortcut(const QKeySequence &keys, const std::function<void()> &action) {
    auto *s = new QShortcut(keys, this);
    connect(s, &QShortcut::activated, this, action);
}

void ReferenceDialog::cancelRecord(bool recordShown) {
    if (recordShown)
        startOver();
    else
        askToExit();
}

// The layout has no parent yet; the caller must add it to the window's layout, which then owns it.
// withButton works the same way.
QLayout *ReferenceDialog::buttonRow(std::initializer_list<QPushButton *> buttons) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

QLayout *ReferenceDialog::withButton(QWidget *box, QPushButton *button) {
    auto *row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
}

void ReferenceDialog::askToExit(const QString &question, const QString &title, Icon icon) {
    if (Messages::yes(question, title.isEmpty() ? core::familyTitle() : title, this, icon))
        closeForm();
}

void upperCaseTyping(QLineEdit *box) {
    // textEdited reports typing but not setText, so the setText below does not call this again,
    // and text set by code keeps its case.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end. Restoring it lets the user go on typing in the
        // middle of a word.
        const int cursor = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(cursor);
    });
}

void NumericBox::keyPressEvent(QKeyEvent *event) {
    const QString typed = event->text();
    // The filter sees printable characters only. Backspace and Ctrl+V carry control characters or
    // no text, so they reach QLineEdit and keep working.
    if (typed.size() == 1 && typed.at(0).isPrint() &&
        core::NumericKeyFilter(typed.at(0).unicode(), text()) == 0)
        return;
    QLineEdit::keyPressEvent(event);
}

QString numberIn(const QLineEdit *box) {
    return core::valueText(box->text());
}

// Longer text is not cut: "Code" at width 6 gains two blanks, at width 3 it stays "Code".
QString padded(const char *text, int width) {
    return QString::fromLatin1(text).leftJustified(width);
}

QString tagText(const QWidget *box) {
    return box->property("Tag").toString();
}

} // namespace tarvik::core::inline ui
