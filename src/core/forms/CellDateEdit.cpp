#include "core/forms/CellDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvik::core::forms {

CellDateEdit::CellDateEdit(QWidget *parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    setCalendarPopup(true);
    connect(this, &QDateEdit::dateChanged, this, [this] { typed_.clear(); });
}

void CellDateEdit::cellEntered() {
    typed_.clear();
}

void CellDateEdit::showTyped() {
    // The box's own sections cannot hold a figure month: the typed text is shown as it stands;
    // with none left the box shows its date again.
    const QString shown = typed_.isEmpty() ? textFromDateTime(dateTime()) : typed_;
    lineEdit()->setText(shown);
    lineEdit()->setCursorPosition(int(shown.size()));
    if (onTyped)
        onTyped(shown);
}

void CellDateEdit::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    const bool printable = text.size() == 1 && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        typed_ += text;
        showTyped();
        return;
    }
    if (!typed_.isEmpty() && event->key() == Qt::Key_Backspace) {
        typed_.chop(1);
        showTyped();
        return;
    }
    if (!typed_.isEmpty() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // A step starts again from the date the box holds.
        typed_.clear();
        showTyped();
        setCurrentSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(event);
}

} // namespace tarvik::core::forms
