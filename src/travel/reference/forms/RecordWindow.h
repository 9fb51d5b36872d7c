#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvik::travel::reference::forms {

// Small pieces the ticket register and the passenger profile windows build their controls from.

// A text box carrying its given name.
QLineEdit *recordLineEdit(QWidget *parent, const char *name);
// A command button carrying its given name; never the default button, so Enter stays the
// window's own.
QPushButton *recordButton(QWidget *parent, const char *name, const QString &caption);
// The box takes digits and Backspace only.
void installDigitFilter(QLineEdit *box);
// The whole number a box's text begins with; 0 when it begins with none.
qint64 leadingWholeNumber(const QString &text);

} // namespace tarvik::travel::reference::forms
