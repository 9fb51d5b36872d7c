#pragma once

#include "core/ui/CallerKeyedReturn.h"

namespace tarvik::core::inline ui {

// Return tables of the calendar (MonthView) and the calculator, keyed by (vsPopupForm,
// vsPopupControl). They hold the program's rows from the start; a caller may add rows.
ReturnTable &monthViewReturnTable();
ReturnTable &calculatorReturnTable();

// Whether a date picked for this caller and key must lie inside the financial year.
bool fnIsFinancial(const QString &form, const QString &key);

// Runs the calendar's return with the picked date text ("dd/mmm/yyyy").
void returnPickedDate(const QString &form, const QString &key, const QString &dateText,
                      QWidget *popup = nullptr);
// Runs the calculator's return with the display text; the caller's box gets "0.00" text.
void returnCalculatorDisplay(const QString &form, const QString &key, const QString &display,
                             QWidget *popup = nullptr);

} // namespace tarvik::core::inline ui
