#pragma once

#include "reports/engine/TemplatePrint.h"

#include <QDate>
#include <QString>

namespace tarvik::reports::final {

// What the hub hands the report control for its two closing trial balance prints (display
// switches 0 to 2 on).
// The closing trial balance of a period: the year's nominal lines dated from..to (both checked
// dates, bound) with their accounts, by account code; "Frm; dd/MMM/yyyy;true" and
// "To; dd/MMM/yyyy;true"; "crptClsTrial.rpt" for the year 2005, else "crptClsTrial_<year>.rpt".
engine::TemplatePrint closingTrialPrint(const QString &yearId, const QDate &from, const QDate &to);
// The instant closing trial balance: parameter 2 "Date; " + the year end + ";true".
engine::TemplatePrint instantClosingTrialPrint(const QDate &yearEnd);

} // namespace tarvik::reports::final
