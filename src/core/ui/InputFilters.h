#pragma once

#include <QString>

class QWidget;

namespace tarvik::core::inline ui {

// Key filters for the forms' key-press handlers: the character code to keep, or 0 to refuse it.
// Amounts, quantities, rates: digits, "-", ">", one ".", Backspace, Enter, Ctrl+C/V/X/Z.
int NumericKeyFilter(int key, const QString &text);
// Whole-number codes: digits and Backspace.
int DigitKeyFilter(int key, const QString &text);
// Codes and names: everything but ? ' " , : ; [ ] { } | ` *.
int SpecialCharKeyFilter(int key, const QString &text);

// Up arrow moves the focus to the previous control, Down arrow to the next (Qt key codes).
void ArrowKeyToTab(int keyCode);

// Empties every text box of the form.
void ClearAllTextBoxes(QWidget *form);
// Empties the text boxes whose "Tag" property is exactly "CR".
void ClearCrTextBoxes(QWidget *form);

} // namespace tarvik::core::inline ui
