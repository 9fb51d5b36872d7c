#pragma once

#include <QString>

class QLineEdit;

namespace tarvik::travel::reference::forms {

// Number boxes of the ticket register and the passenger profile windows.

// The box takes digits and Backspace only.
void installDigitFilter(QLineEdit *box);
// The whole number a box's text begins with; 0 when it begins with none.
qint64 leadingWholeNumber(const QString &text);

} // namespace tarvik::travel::reference::forms
