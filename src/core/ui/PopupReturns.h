#pragma once

#include "core/ui/CallerKeyedReturn.h"

namespace tarvik::core::inline ui {

// Return tables of the calendar (MonthView) and the calculator, keyed by (vsPopupForm,
// vsPopupControl). Each subsystem adds the rows of its own forms in its forms/ReturnRows.cpp.
ReturnTable &monthViewReturnTable();
ReturnTable &calculatorReturnTable();

// Builders of calendar rows.
// The picked date into a control of the caller.
Step dateInto(const QString &control);
// One row per key, each key naming its own target ("" target: the control named as the key),
// followed by the steps `after`.
void dateRows(ReturnTable &t, const QStringList &forms,
              const std::vector<std::pair<QString, QString>> &keysToTargets,
              const std::vector<Step> &after = {});
// One row per key, each writing the control named as the key.
void sameNamedDateRows(ReturnTable &t, const QStringList &forms, const QStringList &keys,
                       const std::vector<Step> &after = {});

// Whether a date picked for this caller and key must lie inside the financial year.
bool fnIsFinancial(const QString &form, const QString &key);

// Runs the calendar's return with the picked date text ("dd/mmm/yyyy").
void returnPickedDate(const QString &form, const QString &key, const QString &dateText,
                      QWidget *popup = nullptr);
// Runs the calculator's return with the display text; the caller's box gets "0.00" text.
void returnCalculatorDisplay(const QString &form, const QString &key, const QString &display,
                             QWidget *popup = nullptr);

} // namespace tarvik::core::inline ui
