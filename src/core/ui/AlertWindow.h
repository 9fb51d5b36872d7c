#pragma once

#include "core/session/DueAlerts.h"

namespace tarvik::core::inline ui {

// Fills the alert window (a form registered as "FAlert" whose grid "GrdAlert" lists the rows,
// starting empty) and shows it modally. False when there is no such window to show.
bool showAlertRows(const std::vector<DueAlert> &alerts);
// Whether the alert window is on screen.
bool alertWindowVisible();
// The look at start-up and after a company choice: lists the alerts due now, unless none are due
// or the alert window is already showing. Errors are swallowed: the next look tries again.
void ShowTodaysAlerts();

} // namespace tarvik::core::inline ui
