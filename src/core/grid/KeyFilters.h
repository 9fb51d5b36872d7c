#pragma once

#include <QString>

namespace tarvik::core::inline grid {

// Key filters for the forms' key-press handlers and the grid's editors: the character code to
// keep, or 0 to refuse it.
// Amounts, quantities, rates: digits, "-", ">", one ".", Backspace, Enter, Ctrl+C/V/X/Z.
int NumericKeyFilter(int key, const QString &text);
// Whole-number codes: digits and Backspace.
int DigitKeyFilter(int key, const QString &text);
// Codes and names: everything but ? ' " , : ; [ ] { } | ` *.
int SpecialCharKeyFilter(int key, const QString &text);

} // namespace tarvik::core::inline grid
